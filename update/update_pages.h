#pragma once
// The parts the update dialogs share: the options page (what to write to the device and what
// to read back) and the button panel along the bottom edge.

#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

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
