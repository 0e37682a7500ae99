#pragma once
// Serial update dialog (Luntar and Heskar of the older hardware variant): page 1 tells how to
// put the device in boot mode and picks the port, page 2 chooses what to write and read back,
// and the update button starts the serial updater and waits for it.

#include "state/com_ports.h"
#include "forms/plexar_form.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;

class TFBootSer : public TPlexarDialog {
    Q_OBJECT
public:
    explicit TFBootSer(QWidget* parent = nullptr);

    // The captions keep the language of the dialog's creation (program start). Until the first
    // show builds the controls, Set_Lang gives only the title; the calls below that use
    // controls build them first.
    void Set_Lang() override;

    // The serial ports (device paths) of the computer.
    QStringList EnumPorts() const;
    // Fills CB_Com with the ports and selects the first.
    void update_ComPort();

    // The updater program and its arguments for the configured model and the boxes.
    QString Update_Program() const;
    QStringList Update_Arguments() const;

    // Where EnumPorts looks (tests point it at a folder of their own).
    Com_Port_Folders Port_Folders;

    QLabel* L_Steps1 = nullptr;
    QLabel* L_Steps2 = nullptr;
    QLabel* L_Steps3 = nullptr;
    QLabel* L_Steps4 = nullptr;
    QLabel* L_Steps5 = nullptr;
    QComboBox* CB_Com = nullptr;
    QToolButton* Btn_COM_List = nullptr;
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
