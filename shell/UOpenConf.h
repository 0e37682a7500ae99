#pragma once
// The open-project dialog: lists the project folders under Projects_Folder; OK opens the
// selected one (the main window's Open_Project reads Name_Conf).

#include "forms/plexar_form.h"

#include <QStringList>

class QListWidget;
class QPushButton;

class TFOpenConf : public TPlexarDialog {
    Q_OBJECT
public:
    explicit TFOpenConf(QWidget* parent = nullptr);

    // Until the first show builds the controls, Set_Lang gives only the title.
    void Set_Lang() override;

    // Fills SL and ListBox1 with the subfolder names of Projects_Folder, in the order the file
    // system gives them.
    void Load_Existing_Configuration();
    // Position of snc in the list, case ignored; -1 when it is not listed.
    int Search_Open_Conf(const QString& snc) const;

    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    QStringList SL;   // folder names found at the last show
    QString Name_Conf; // the project that OK opens

public slots:
    void ListBox1Click();

protected:
    void Build_Controls() override;
    void FormShow() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The list fills the window below its title; the buttons keep to the bottom right corner.
    void Place_Controls();
};
