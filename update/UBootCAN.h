#pragma once
// USB-to-CAN update dialog (Pelmo, Vendra, Kalvo, Garvo, Sulvo, Quibbo): page 1 takes the
// serial port of the USB-to-CAN adapter and the bus bit rate, page 2 chooses what to write and
// read back, and the update button starts the model's CAN updater and waits for it.

#include "state/com_ports.h"
#include "forms/plexar_form.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;

class TFBootCAN : public TPlexarDialog {
    Q_OBJECT
public:
    explicit TFBootCAN(QWidget* parent = nullptr);

    // Texts of the dialog; refills the bit-rate list and selects its first item ("Search
    // Baudrate"). Runs at the build and at every language change after it; before the build
    // (the first show, or the first call below that uses controls) it gives only the title.
    void Set_Lang() override;

    // The serial ports (device paths) of the computer.
    QStringList EnumPorts() const;
    // Fills CB_Com with the ports and selects the first.
    void update_ComPort();

    // The updater program and its arguments for the configured model, port, bit rate and
    // boxes. An empty program for a model this dialog does not update.
    QString Update_Program() const;
    QStringList Update_Arguments() const;

    // Where EnumPorts looks (tests point it at a folder of their own).
    Com_Port_Folders Port_Folders;

    QLabel* L_COM_List = nullptr;
    QComboBox* CB_Com = nullptr;
    QToolButton* Btn_COM_List = nullptr;
    QLabel* L_Baud = nullptr;
    QComboBox* CB_CAN_Search = nullptr;
    QLabel* L_Options = nullptr;
    QCheckBox* CB_Firmware = nullptr;
    QCheckBox* CB_Read_Firm = nullptr;
    QCheckBox* CB_Conf = nullptr;
    QCheckBox* CB_Read_Conf = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Next = nullptr;
    QPushButton* Btn_Update = nullptr;

public slots:
    void Btn_COM_ListClick();
    void Btn_NextClick();
    void Btn_UpdateClick();

protected:
    void Build_Controls() override;
    void FormShow() override;

private:
    void Show_Page(int page);
};
