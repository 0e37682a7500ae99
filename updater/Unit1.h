#pragma once
// The updater's window: reads the command line, runs the automatic update sequence once through
// the download worker and shows the three stages (INIT, FIRMWARE, PROJECT) with a progress bar.
// Once the sequence has ended the window stays open until the user closes it.

#include "updater/arm_usb.h"
#include "updater/update_logic.h"

#include <QColor>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

enum class Update_Status {
    Waiting, Not_Used, OK, Writing, Reading, Error, Error_After_Read, File_Not_Found, Device_Not_Found, Protection
};

// Text and colour of a status; which_label is 0 (INIT), 1 (FIRMWARE) or 2 (PROJECT).
QString Status_Text(Update_Status status, int which_label);
QColor Status_Colour(Update_Status status);

// The worker of the running sequence (owned by the window).
extern Tarm_SER* Ser_Worker;

class TFUpdate : public QWidget {
    Q_OBJECT
public:
    // args: the command-line arguments without the program's name. FormCreate runs here.
    explicit TFUpdate(const QStringList& args, QWidget* parent = nullptr);
    ~TFUpdate() override;

    // True when FormCreate decided that the program ends (nothing to do).
    bool Exit_Requested() const { return FExit_Requested; }
    bool Sequence_Done() const { return FSequence_Done; }
    bool Auto_Mode() const { return FAuto_Mode; }
    const Serial_Update_Command_Line& Command_Line() const { return FArgs; }

    void Show_Status(Update_Status init, Update_Status firm, Update_Status proj);
    void Auto_Update();
    void Button2Click();  // creates the worker and lets it open the port
    void Button12Click(); // reads the protection word and waits for the worker

    Tarm_SER* Worker() const { return FWorker.get(); }

    QWidget* Panel_Auto = nullptr;
    QWidget* Panel_Button = nullptr;
    QLabel* LInit = nullptr;
    QLabel* LFirm = nullptr;
    QLabel* LProj = nullptr;
    QProgressBar* GPB = nullptr;
    QTimer* T_Avvio_Auto = nullptr;
    QTimer* T_Auto = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button12 = nullptr;

    Update_Status Init_Status = Update_Status::Waiting;
    Update_Status Firm_Status = Update_Status::Waiting;
    Update_Status Proj_Status = Update_Status::Waiting;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The window opens centred on the screen it opens on (with or without a window manager).
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(const QStringList& args);
    void T_Avvio_AutoTimer();
    void T_AutoTimer();
    enum class Transfer_Result { Ok, Error, Aborted };
    // Starts one transfer (write: area from file; read: area into file with the length) and
    // waits for it, the stage's label showing progress.
    Transfer_Result Run_Transfer(bool write, int area, const QString& file, qint64* size, Update_Status* stage);
    void Wait_Worker();
    void Fixed_Wait(int ms);
    void Show_Stages() { Show_Status(Init_Status, Firm_Status, Proj_Status); }
    // The status lines' names: their captions and what they show.
    void Name_Status_Lines();
    void End_Sequence();

    Serial_Update_Command_Line FArgs;
    std::unique_ptr<Tarm_SER> FWorker;
    bool FExit_Requested = false;
    bool FPlaced = false; // centred at its first show
    bool FAuto_Mode = false;
    bool FSequence_Running = false;
    bool FSequence_Done = false;
    bool FClosing = false;
};
