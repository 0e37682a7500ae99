/*
 * Asks for a new project's name and creates its folder. The constructor sets only the title.
 * Build_Controls creates the edit and the buttons and applies the captions, FormShow clears the
 * edit at each show, and Btn_OKClick creates the folder. Only when the folder is created does
 * Btn_OKClick set Project_Name, Project_Folder and the file paths before accepting.
 */
#include "shell/UNew_Project.h"
#include "forms/accessible_names.h"

#include "state/ULanguage.h"
#include "state/UComon.h"
#include "state/project_names.h"
#include "forms/message_box.h"

#include <QLineEdit>
#include <QPushButton>

TFNew_Project::TFNew_Project(QWidget* parent)
    : TPlexarDialog(parent)
{
    setObjectName(QStringLiteral("FNew_Project"));
    Set_Client_Size(331, 162);
    Set_Lang(); // the title; the build applies the other texts
}

void TFNew_Project::Build_Controls()
{
    Label1 = Make_Label(this, QStringLiteral("Label1"), 16, 74);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 92, 299, 22);
    Name_By_Label(Label1, E_New_Proj);

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(138, 124, 85, 28);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(230, 124, 85, 28);

    // OK and Enter in the edit both run Btn_OKClick.
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the name field does what OK does.
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);

    Set_Lang();
}

// Captions of the new configuration dialog.
const Caption New_Project_Captions[] = {
    {"Label1", T_Name_Of_The_New_Configuration},
    {"Btn_OK", T_OK_27},
    {"Btn_Cancel", T_Cancel_28},
};

void TFNew_Project::Set_Lang()
{
    setWindowTitle(LT(T_Create_New_Configuration_24));
    // Before the build only the title exists. The captions are applied by the Set_Lang call at the
    // end of Build_Controls.
    if (!Is_Built())
        return;
    // L_SW_Desc is checked because it may be null.
    if (L_SW_Desc) {
        L_SW_Desc->setText(LT(T_Create_New_Configuration_25));
        L_SW_Desc->adjustSize();
    }
    Set_Captions(this, New_Project_Captions);
}

void TFNew_Project::FormShow()
{
    // The title shows this dialog's own description, not the model's.
    if (L_SW_Desc) {
        L_SW_Desc->setText(LT(T_Create_New_Configuration_25));
        L_SW_Desc->adjustSize();
    }
    // Each show starts with an empty name, so an earlier entry is not offered again.
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    Ensure_Built();
    const QString name = E_New_Proj->text();
    // The name is passed exactly as typed. Any status other than Created shows its text in an
    // error box, and the dialog stays open for another try.
    const Create_Project_Status made = Create_Project_Folder(Projects_Folder, name);
    if (made != Create_Project_Status::Created) {
        Error_Box(this, Text_Or(Create_Project_Text(made)));
        return;
    }
    Project_Name = name;
    // The folder path must be set before Set_Files, which takes the file paths from the open
    // project.
    Project_Folder = Projects_Folder + QLatin1Char('/') + name;
    Set_Files();
    accept();
}
