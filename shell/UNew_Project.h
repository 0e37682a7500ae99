#pragma once
// The new-project dialog: asks for a name, creates PROJECTS/<name> with its "bin" folder and
// makes it the open project.

#include "forms/plexar_form.h"

class QLineEdit;
class QPushButton;

class TFNew_Project : public TPlexarDialog {
    Q_OBJECT
public:
    explicit TFNew_Project(QWidget* parent = nullptr);

    // Until the first show builds the controls, Set_Lang gives only the title.
    void Set_Lang() override;

    QLabel* Label1 = nullptr;
    QLineEdit* E_New_Proj = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

public slots:
    // Creates the project named by the edit exactly as typed; stays open after an error.
    void Btn_OKClick();

protected:
    void Build_Controls() override;
    void FormShow() override;
};
