#pragma once
// The configurator's main window: a "steps" screen with a column of step labels and the
// buttons of the configured model, in the order a user works (project, communication
// parameters, tables, device update).

#include "ground/op_result.h"
#include "forms/standard_icons.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

class QFrame;
class QPushButton;
class QTimer;

// A label that acts as a web link (hand cursor, click signal). Tab reaches it, it shows the
// focus as a button does, and Return, Enter or Space on it clicks it.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(QWidget* parent = nullptr);
    QString Url; // address opened by a click
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// Commands of the device description writers, installed by their part of the program:
// the EDS button (Vendra), the GSD button (Sulvo), and the PROFIBUS module check in front of
// Sulvo's update (false stops the update; it has shown its own message). Until installed the
// EDS and GSD commands do nothing and the module check passes.
void Set_Create_EDS(std::function<void()> fn);
void Set_Check_Create_GSD(std::function<void()> fn);
void Set_Check_Modules_Creation(std::function<bool()> fn);

// The two steps of the update road before the update dialog: compile the open project, then
// write its bank files (default: Compile_Bank and Save_Bank_Files). Each fails with the message
// to show. Tests replace them; nullptr puts the defaults back.
using Bank_Step_Fn = std::function<Op_Result()>;
void Set_Bank_Steps(Bank_Step_Fn compile, Bank_Step_Fn save);

// The main window's caption for a model (Maker_Web_Name, " - Configurator ", the code, the
// network kind).
QString Main_Window_Caption(int model);

class TFPlexareFirmWare : public QWidget {
    Q_OBJECT
public:
    // Runs the start-up sequence. exe_folder is the program folder (default: the folder of the
    // running program).
    explicit TFPlexareFirmWare(const QString& exe_folder = QString(), QWidget* parent = nullptr);
    ~TFPlexareFirmWare() override;

    // Applies the interface texts to the window and its project labels.
    void Set_Lang();
    // The open project's files are Device_Model's files in Project_Folder (see Set_Files).
    void Set_Files();
    // Rewrites the settings file; false (and an error box) when it cannot be written.
    bool Save_Setting();

    // Commands.
    void Btn_Click(QObject* Sender);
    void Create_New_Project();
    void Open_Project();
    void Show_ParGen_Form();
    void Check_DM1_Enable();
    int Select_Type_Luntar();
    void Update_Device(int Type_Board);

    // The update-check timer is on only while internet access and the check are both allowed;
    // enabling it while it runs keeps its count.
    void Set_Timer_Update(bool enabled);
    void Timer_UpdateTimer();

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel* L_Name_Conf = nullptr;
    QLabel* L_Name_Conf_L2 = nullptr;
    QLabel* L_Begin = nullptr;
    QLabel* L_Step[9] = {}; // L_Step_1 .. L_Step_8 at [1] .. [8]
    TLinkLabel* L_Korvel = nullptr;
    TLinkLabel* LL_Update = nullptr;
    QFrame* Shape1 = nullptr;
    QTimer* Timer_Update = nullptr;

    QPushButton* Btn_Info = nullptr;
    QPushButton* Btn_Opz = nullptr;
    QPushButton* Btn_Close = nullptr;
    QPushButton* Btn_New = nullptr;
    QPushButton* Btn_Open = nullptr;
    QPushButton* Btn_Prm_Gen = nullptr;
    QPushButton* Btn_Receive_J1939 = nullptr;
    QPushButton* Btn_Transmit_J1939 = nullptr;
    QPushButton* Btn_Define_Receive_J1939 = nullptr;
    QPushButton* Btn_Define_Transmit_J1939 = nullptr;
    QPushButton* Btn_CreateBin = nullptr;
    QPushButton* Btn_Modbus_Write_Request = nullptr;
    QPushButton* Btn_Modbus_Read_Request = nullptr;
    QPushButton* Btn_Define_Receive_SDO = nullptr;
    QPushButton* Btn_Define_Transmit_SDO = nullptr;
    QPushButton* Btn_Define_Receive_TPDO = nullptr;
    QPushButton* Btn_Define_Transmit_RPDO = nullptr;
    QPushButton* Btn_Set_SDO_Client = nullptr;
    QPushButton* Btn_Set_NodeGuard = nullptr;
    QPushButton* Btn_CANopen_EDSFile = nullptr;
    QPushButton* Btn_Receive_CAN = nullptr;
    QPushButton* Btn_Transmit_CAN = nullptr;
    QPushButton* Btn_CreateBin_USB = nullptr;
    QPushButton* Btn_GSD_File = nullptr;
    QPushButton* Btn_Modbus_Read_DM1 = nullptr;
    QPushButton* Btn_Define_Alarms_DM1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Return and Enter press the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* Make_Step_Button(const char* name, const QString& caption);
    QPushButton* Make_Picture_Button(const char* name, int left, Window_Picture picture);
    void Lay_Out();
    // Tab goes through the buttons and links as they stand: row by row, left to right.
    void Order_Tab();
    void Set_Project_Labels();
};
