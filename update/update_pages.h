#pragma once
// The parts the update dialogs share: the options page (what to write to the device and what
// to read back) and the button panel along the bottom edge.

#include <QStringList>

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRect;
class QToolButton;
class QWidget;
class TPlexarDialog;

struct Update_Options_Page {
    QLabel* L_Options = nullptr;
    QCheckBox* CB_Firmware = nullptr;
    QCheckBox* CB_Read_Firm = nullptr;
    QCheckBox* CB_Conf = nullptr;
    QCheckBox* CB_Read_Conf = nullptr;
};

// Creates the options page's heading and its four boxes (all ticked) on parent.
Update_Options_Page Make_Update_Options(QWidget* parent);

// The four choices as the updaters take them: "FW" "FR" "PW" "PR", "NO" for a box not ticked.
QStringList Update_Option_Arguments(const QCheckBox* firmware, const QCheckBox* read_firm, const QCheckBox* conf,
                                    const QCheckBox* read_conf);

struct Update_Buttons {
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Next = nullptr;
    QPushButton* Btn_Update = nullptr;
};

// Creates the panel along the bottom edge of the 350-pixel-wide dialog: its line and the
// Cancel, Next and Update buttons.
Update_Buttons Make_Update_Buttons(QWidget* parent);

// Shows the controls of the page (1 or 2) and hides those of the other; the page's first field
// takes the focus.
void Show_Update_Page(TPlexarDialog* dialog, int page, std::initializer_list<QWidget*> first_page,
                      std::initializer_list<QWidget*> second_page);

// Creates the options page and the button panel on dialog and keeps their controls in the
// dialog's members of the same names.
template <class Dialog>
void Make_Update_Pages(Dialog* dialog)
{
    const Update_Options_Page options = Make_Update_Options(dialog);
    dialog->L_Options = options.L_Options;
    dialog->CB_Firmware = options.CB_Firmware;
    dialog->CB_Read_Firm = options.CB_Read_Firm;
    dialog->CB_Conf = options.CB_Conf;
    dialog->CB_Read_Conf = options.CB_Read_Conf;

    const Update_Buttons buttons = Make_Update_Buttons(dialog);
    dialog->Btn_Cancel = buttons.Btn_Cancel;
    dialog->Btn_Next = buttons.Btn_Next;
    dialog->Btn_Update = buttons.Btn_Update;
}

// The button beside a port list that reads the computer's serial ports again: "Btn_COM_List"
// with the reload icon, at geometry on parent.
QToolButton* Make_Port_Refresh_Button(QWidget* parent, const QRect& geometry);

// Puts ports into list and selects the first (nothing when there is no port).
void Fill_Port_List(QComboBox* list, const QStringList& ports);
