#pragma once
// The options dialog: the language page lists the language files of the LANGUAGE folder with
// their flags, six a page, and switches the interface language at once; the connection page
// holds the two internet options and asks the maker's server for a newer version.

#include "forms/plexar_form.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QTimer;

// The language files of a folder: the names (with ".lng") of the plain, writable files ending
// in ".lng", sorted ignoring case. Folders and read-only files are not listed.
QStringList List_Language_Files(const QString& folder);

// The flag picture of a language: folder/<name>.bmp when it exists, else folder/DefaultFlag.bmp
// when that exists, else an empty text.
QString Flag_Picture_Path(const QString& folder, const QString& language_name);

class TFSoftOptions : public TPlexarDialog {
    Q_OBJECT
public:
    explicit TFSoftOptions(QWidget* parent = nullptr);

    // Until the first show builds the controls, Set_Lang gives only the title; the calls below
    // that use controls build them first.
    void Set_Lang() override;

    // The language page shown (from 1), the language file names found at the last show, and the
    // language chosen in the dialog.
    int Show_Page = 1;
    QStringList SL_Languages;
    QString Language_In_Use;

    // The main window's update-check timer, switched by OK. When not set, OK looks for the
    // parent's child timer named "Timer_Update".
    QTimer* Timer_Update = nullptr;

    void FormShow() override;
    void Create_Lang_List();
    void Update_Lang_Page(int Num_Page);
    void Btn_NextClick(bool next);
    void LangClick(int slot); // slot 1..6
    void Update_CheckBox();
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick();
    void Btn_OKClick();

    // Number of language pages for the listed files ((files + 5) div 6).
    int Page_Count() const;

    QTabWidget* PC_Options = nullptr;
    QWidget* TS_Language = nullptr;
    QWidget* TS_Con_Options = nullptr;
    QLabel* L_Sel_Lang = nullptr;
    QLabel* L_Page_Lang = nullptr;
    QLabel* I_L[6] = {}; // I_L1 .. I_L6: flag pictures
    QLabel* L_L[6] = {}; // L_L1 .. L_L6: language names
    QPushButton* Btn_Prev = nullptr;
    QPushButton* Btn_Next = nullptr;
    QCheckBox* CB_En_Con = nullptr;
    QCheckBox* CB_Update = nullptr;
    QPushButton* Btn_Check_Update = nullptr;
    QLabel* LL_Check_Update = nullptr;
    QString LL_Check_Update_Link; // address of LL_Check_Update while it shows the link
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void Build_Controls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
