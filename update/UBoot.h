#pragma once
// Combined update dialog, one page for two update roads chosen by Form_Type before each show:
// 2, the USB update of Pelmo, Vendra, Kalvo and Garvo (the model's USB updater with a command
// line), and 1, Cobrin's Ethernet update (ping, "Ethernet_Update.xml", the Ethernet updater).
// A list of three update choices and one read-back box; the USB road remembers them
// (Update_Option_Index, Update_Read_Back) until the program ends.

#include "state/com_ports.h"
#include "ground/op_result.h"
#include "forms/plexar_form.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFBoot : public TPlexarDialog {
    Q_OBJECT
public:
    explicit TFBoot(QWidget* parent = nullptr);

    enum { Form_Ethernet = 1, Form_USB = 2 };

    // Caption and description by Form_Type, the texts and hints, the list refilled with its
    // first item selected. Runs at every show. The controls are built at the first show, or
    // before it by the first call below that uses them; until then Set_Lang gives the title.
    void Set_Lang() override;
    // The road of the next show (Form_Type), given by the main window.
    void Prepare(int arg) override { Form_Type = arg; }

    // s_opt followed by the four operation tokens of the list's choice and the read-back box.
    QStringList Update_Options(const QStringList& s_opt) const;
    static QStringList Option_Tokens(int option_index, bool read_back);

    // Pings the address of the four part edits; True when the device answered. Where the
    // system refuses ICMP sockets, Ping_Refused holds the message that says so.
    bool Send_Ping();
    const QString& Ping_Refused() const { return ping_refused; }
    bool Ping_Running() const { return pinging; }

    // The serial ports (device paths) of the computer; update_ComPort fills CB_COM_Port with
    // them and selects the first.
    QStringList EnumPorts() const;
    void update_ComPort();

    // Writes "Ethernet_Update.xml" for Cobrin; on failure the reason.
    Op_Result Compile_XML_Parameter();

    // The four part edits joined by ".".
    QString Address_Text() const;
    // The road's updater program and (USB) its arguments; an empty program where the road has
    // none for the configured model.
    QString Update_Program() const;
    QStringList Update_Arguments() const;

    // 1 Ethernet, 2 USB (0 until the main window sets it).
    int Form_Type = 0;
    // 0 no echo reply yet, 1 the last reply carried data, 2 it carried none.
    int ping_res = 0;

    // Where EnumPorts looks (tests point it at a folder of their own).
    Com_Port_Folders Port_Folders;

    QWidget* P_Title = nullptr;
    QWidget* P_IP_Address = nullptr;
    QWidget* P_Serial = nullptr;
    QWidget* P_Options = nullptr;
    QWidget* P_Button = nullptr;

    QLabel* L_IP_Address = nullptr;
    QLineEdit* E_IP1 = nullptr;
    QLineEdit* E_IP2 = nullptr;
    QLineEdit* E_IP3 = nullptr;
    QLineEdit* E_IP4 = nullptr;
    QLabel* L_COM_Port = nullptr;
    QComboBox* CB_COM_Port = nullptr;
    QToolButton* Btn_COM_List = nullptr;
    QLabel* L_Update_Option = nullptr;
    QComboBox* CB_Update_Options = nullptr;
    QCheckBox* CB_Update_Option_Read_Back = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Update = nullptr;

    void setVisible(bool visible) override;

public slots:
    void Btn_UpdateClick();
    void Btn_COM_ListClick();

protected:
    void Build_Controls() override;
    void Cancel_Requested() override;

private:
    // The show's work: texts, the road's panels stacked, remembered choices, focus.
    void Form_Show();

    bool pinging = false;
    QString ping_refused;
};
