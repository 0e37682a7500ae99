#pragma once
// Ethernet update dialog (Brelix, Daskel, Mirkel, and Luntar and Heskar of the newer hardware
// variant): page 1 takes the device's IP address and pings it, page 2 chooses what to write and
// read back; the update button writes "Ethernet_Update.xml" and starts the Ethernet updater
// (Daskel, Luntar) or starts the model's TCP updater with its arguments (Brelix, Mirkel,
// Heskar), and waits for it.

#include "ground/op_result.h"
#include "forms/plexar_form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFBootTCP : public TPlexarDialog {
    Q_OBJECT
public:
    explicit TFBootTCP(QWidget* parent = nullptr);

    // Until the first show builds the controls, Set_Lang gives only the title; the calls below
    // that use controls build them first.
    void Set_Lang() override;

    // The IP check of the update dialogs (Valid_IP_Address).
    bool Valid_IP(const QString& IP, QString& ip1, QString& ip2, QString& ip3, QString& ip4) const;

    // Writes the Ethernet updater's parameter file for the configured model; on failure the
    // reason.
    Op_Result Compile_XML_Parameter();

    // The four address edits joined by ".".
    QString Address_Text() const;
    // The updater program and its arguments for the configured model and the boxes.
    QString Update_Program() const;
    QStringList Update_Arguments() const;

    // 0 no reply yet, 1 the last echo reply carried data, 2 the last echo gave none.
    int ping_ = 0;
    // The device answered the last ping.
    bool Esegui_Ping = false;
    // True while the ping runs.
    bool Ping_Running() const { return pinging; }

    QLabel* L_IP_Address = nullptr;
    QLineEdit* E_IP1 = nullptr;
    QLineEdit* E_IP2 = nullptr;
    QLineEdit* E_IP3 = nullptr;
    QLineEdit* E_IP4 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* L_Ping = nullptr;
    QPushButton* Btn_Ping = nullptr;
    QLabel* LPing = nullptr;
    QLabel* L_Options = nullptr;
    QCheckBox* CB_Firmware = nullptr;
    QCheckBox* CB_Read_Firm = nullptr;
    QCheckBox* CB_Conf = nullptr;
    QCheckBox* CB_Read_Conf = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Next = nullptr;
    QPushButton* Btn_Update = nullptr;

public slots:
    void LbButton1Click(); // Ping
    void LbButton2Click(); // Next
    void LbButton4Click(); // Update

protected:
    void Build_Controls() override;
    void FormShow() override;
    void Cancel_Requested() override;

private:
    void Show_Page(int page);
    void Set_Ping_Text(const QString& text, bool found);

    bool pinging = false;
};
