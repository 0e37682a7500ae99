#pragma once
// The about box: product line, the configured model's description, software code, version and
// document code, the maker's picture and a link to the maker's web page. Its captions are fixed
// English; a language change does not touch it.

#include "forms/plexar_form.h"

class QPushButton;

// The maker's picture of the about box (81 x 81).
QPixmap Maker_Picture();

class TFAbout : public TPlexarDialog {
    Q_OBJECT
public:
    explicit TFAbout(QWidget* parent = nullptr);

    // The controls are built at the first show, or before it by FormShow.

    // Fills the model's fields from the model table for Device_Model and sets the client size.
    void FormShow() override;
    // Opens the maker's page for the model in the browser.
    void Label4Click();

    QLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* LbButton1 = nullptr;

protected:
    void Build_Controls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
