/*
 * Builds the updater's fixed-size dialog and runs the automatic update sequence through the
 * Tarm_SER worker. When the arguments ask for FW or PW, a one-shot 300 ms timer starts
 * Auto_Update. It opens the worker, reads the protection word, then writes the firmware and the
 * two project bank files, optionally reading each back and comparing it. Each stage is shown in
 * three coloured status lines. Every worker operation is awaited by Wait_Worker, which pumps
 * events while the 100 ms T_Auto timer moves the progress bar until the worker is idle. Closing
 * sets FClosing and aborts the worker, and the sequence unwinds to End_Sequence.
 */
#include "updater/Unit1.h"
#include "forms/text_fit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QThread>
#include <QTimer>

// Points at the form's worker while it exists; the form's destructor clears it before destroying
// the worker.
Tarm_SER* Ser_Worker = nullptr;

namespace {

const char* const Caption = "SWLuntar Serial Update";

QFont Updater_Font(bool bold = false)
{
    QFont f(QStringLiteral("Verdana"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    f.setBold(bold);
    return f;
}

QLabel* Fixed_Label(QWidget* parent, const QString& text, int left, int top, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Updater_Font(bold));
    l->move(left, top);
    l->adjustSize();
    return l;
}

// The captions of the three status lines, which also name them to a screen reader.
const char* const Status_Captions[3] = {"INIT", "FIRMWARE", "PROJECT"};

} // namespace

// which_label only matters for File_Not_Found: 1 (the LFirm line in Show_Status) gives the
// firmware text, and any other value gives the project text. A value outside the enumeration gives
// an empty string.
QString Status_Text(Update_Status status, int which_label)
{
    switch (status) {
    case Update_Status::Waiting: return QStringLiteral("Waiting...");
    case Update_Status::Not_Used: return QStringLiteral("Not Used");
    case Update_Status::OK: return QStringLiteral("OK");
    case Update_Status::Writing: return QStringLiteral("Write in Progress...");
    case Update_Status::Reading: return QStringLiteral("Read in Progress...");
    case Update_Status::Error: return QStringLiteral("Error");
    case Update_Status::Error_After_Read: return QStringLiteral("Error After Read");
    case Update_Status::File_Not_Found:
        return which_label == 1 ? QStringLiteral("File Firmware not found") : QStringLiteral("File Project not found");
    case Update_Status::Device_Not_Found: return QStringLiteral("Device Not Found");
    case Update_Status::Protection: return QStringLiteral("PROTECTION");
    }
    return QString();
}

// Every status not listed, such as Error, Error_After_Read, File_Not_Found, Device_Not_Found and
// Protection, falls to the default and shows red.
QColor Status_Colour(Update_Status status)
{
    switch (status) {
    case Update_Status::Waiting: return QColor(0, 0, 0);
    case Update_Status::Not_Used: return QColor(128, 128, 128);
    case Update_Status::OK: return QColor(0, 255, 0);
    case Update_Status::Writing: return QColor(0, 128, 0);
    case Update_Status::Reading: return QColor(0, 0, 255);
    default: return QColor(255, 0, 0);
    }
}

TFUpdate::TFUpdate(const QStringList& args, QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    FormCreate(args);
}

TFUpdate::~TFUpdate()
{
    // Ends a running operation, closes the port and joins the worker.
    if (Ser_Worker == FWorker.get())
        Ser_Worker = nullptr;
    FWorker.reset();
}

// Three outcomes follow from the arguments. With none, only the developer panel shows, at 442x237.
// With FW or PW, the auto panel shows alone and its start timer runs. Otherwise an error box is
// shown, FExit_Requested is set, and no timer starts.
void TFUpdate::FormCreate(const QStringList& args)
{
    setWindowTitle(QString::fromLatin1(Caption));
    setFont(Updater_Font());

    Panel_Auto = new QWidget(this);
    Panel_Auto->setGeometry(0, 0, 402, 162);
    const auto caption = [](int i) { return QLatin1String(Status_Captions[i]) + QStringLiteral(" :"); };
    Fixed_Label(Panel_Auto, caption(0), 16, 16);
    LInit = Fixed_Label(Panel_Auto, QStringLiteral("Waiting..."), 56, 16, true);
    Fixed_Label(Panel_Auto, caption(1), 16, 48);
    LFirm = Fixed_Label(Panel_Auto, QStringLiteral("Waiting..."), 96, 48, true);
    Fixed_Label(Panel_Auto, caption(2), 16, 80);
    LProj = Fixed_Label(Panel_Auto, QStringLiteral("Waiting..."), 88, 80, true);
    LInit->setObjectName(QStringLiteral("LInit"));
    LFirm->setObjectName(QStringLiteral("LFirm"));
    LProj->setObjectName(QStringLiteral("LProj"));
    // Gives the lines accessible names before the first Show_Status call.
    Name_Status_Lines();
    GPB = new QProgressBar(Panel_Auto);
    GPB->setObjectName(QStringLiteral("GPB"));
    GPB->setAccessibleName(QStringLiteral("Update progress"));
    GPB->setGeometry(16, 120, 369, 16);
    GPB->setRange(0, 100);
    GPB->setValue(0);
    GPB->setTextVisible(false);
    Fixed_Label(Panel_Auto, QStringLiteral("Ver. 2.001"), 336, 8);

    // The developer panel: its controls stay hidden; two handlers serve the sequence.
    Panel_Button = new QWidget(this);
    Panel_Button->setGeometry(0, 0, 442, 237);
    Panel_Button->setAutoFillBackground(true);
    QPalette yellow = Panel_Button->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    Panel_Button->setPalette(yellow);
    Button2 = new QPushButton(QStringLiteral("Open"), Panel_Button);
    // The buttons stay hidden, yet their handlers still run: Auto_Update calls Button2Click and
    // Button12Click directly.
    Button2->hide();
    Button12 = new QPushButton(QStringLiteral("Protection"), Panel_Button);
    Button12->hide();
    connect(Button2, &QPushButton::clicked, this, &TFUpdate::Button2Click);
    connect(Button12, &QPushButton::clicked, this, &TFUpdate::Button12Click);

    T_Avvio_Auto = new QTimer(this);
    // Auto_Update runs inside this timer's slot, so the long sequence begins from the event loop
    // after construction has returned.
    T_Avvio_Auto->setInterval(300);
    connect(T_Avvio_Auto, &QTimer::timeout, this, &TFUpdate::T_Avvio_AutoTimer);
    T_Auto = new QTimer(this);
    T_Auto->setInterval(100);
    connect(T_Auto, &QTimer::timeout, this, &TFUpdate::T_AutoTimer);

    if (args.isEmpty()) {
        Panel_Auto->hide();
        setFixedSize(442, 237);
        return;
    }
    FArgs = Parse_Command_Line(args);
    if (FArgs.FW || FArgs.PW) {
        FAuto_Mode = true;
        Panel_Button->hide();
        setFixedSize(402, 162);
        GPB->setValue(0);
        T_Avvio_Auto->start();
        return;
    }
    const QString text = QStringLiteral("Error!!! No update must do into device.");
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(Caption), text, QMessageBox::Ok);
    box.exec();
    FExit_Requested = true;
}

void TFUpdate::showEvent(QShowEvent* event)
{
    // Only the first show that the program itself caused fits the texts and centres the window on
    // its screen's available area; FPlaced keeps later shows from moving it again.
    if (!FPlaced && !event->spontaneous()) {
        FPlaced = true;
        Fit_Texts(this);
        if (const QScreen* s = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

// Keeps the three statuses so later steps can change one line and redraw all three through
// Show_Stages.
void TFUpdate::Show_Status(Update_Status init, Update_Status firm, Update_Status proj)
{
    Init_Status = init;
    Firm_Status = firm;
    Proj_Status = proj;
    const Update_Status statuses[3] = {init, firm, proj};
    QLabel* labels[3] = {LInit, LFirm, LProj};
    for (int i = 0; i < 3; ++i) {
        labels[i]->setText(Status_Text(statuses[i], i));
        QPalette p = labels[i]->palette();
        p.setColor(QPalette::WindowText, Status_Colour(statuses[i]));
        labels[i]->setPalette(p);
        // Resized because each status text has a different length.
        labels[i]->adjustSize();
    }
    Name_Status_Lines();
    // Lets the labels repaint, since this is called from inside the blocking sequence.
    QApplication::processEvents();
}

void TFUpdate::Name_Status_Lines()
{
    // A screen reader reads each line as its caption and its state: "FIRMWARE: OK".
    QLabel* labels[3] = {LInit, LFirm, LProj};
    for (int i = 0; i < 3; ++i)
        labels[i]->setAccessibleName(QLatin1String(Status_Captions[i]) + QStringLiteral(": ") + labels[i]->text());
}

void TFUpdate::T_Avvio_AutoTimer()
{
    // Stopped first: Wait_Worker pumps events during Auto_Update, and a timer still running would
    // fire again and start the sequence a second time.
    T_Avvio_Auto->stop();
    Auto_Update();
}

// Maps the worker's current address into 0..100 percent. For example, start 0x1000, end 0x2000 and
// cur 0x1800 give 50. Doubles keep cur < start from wrapping as unsigned, and qBound clamps
// anything outside the range.
void TFUpdate::T_AutoTimer()
{
    Tarm_SER* w = FWorker.get();
    if (!w) {
        T_Auto->stop();
        return;
    }
    const std::uint32_t start = w->Start_Address.load();
    const std::uint32_t end = w->End_Address.load();
    const std::uint32_t cur = w->Cur_Address.load();
    int percent = 0;
    // cur equal to start shows 0, and end equal to start would divide by zero, so it also shows 0.
    if (cur != start && end != start)
        percent = static_cast<int>(100.0 * (double(cur) - double(start)) / (double(end) - double(start)));
    GPB->setValue(qBound(0, percent, 100));
    QApplication::processEvents();
    // Stopping the timer here is what ends Wait_Worker's loop.
    if (w->State.load() == Luntar::State_Idle)
        T_Auto->stop();
}

void TFUpdate::Button2Click()
{
    // Only one worker is ever made; later calls do nothing.
    if (FWorker)
        return;
    // The port name is passed in the local file-name encoding, and Resume is called right after
    // construction.
    FWorker = std::make_unique<Tarm_SER>(QFile::encodeName(FArgs.Port).toStdString());
    Ser_Worker = FWorker.get();
    FWorker->Resume();
}

void TFUpdate::Button12Click()
{
    // Waits only when the protection read was started; otherwise Op_Failed and Protection_Word
    // keep whatever they held.
    if (!FWorker || FWorker->Start_Read_Protection() != Luntar::Start_Code::Ok)
        return;
    Wait_Worker();
}

// Blocks until T_Auto stops, which T_AutoTimer does once the worker is idle or gone. Once closing,
// it calls Abort on every pass and stops the timer itself when the worker reports idle. The 10 ms
// sleep keeps the loop from spinning.
void TFUpdate::Wait_Worker()
{
    T_Auto->start();
    while (T_Auto->isActive()) {
        QApplication::processEvents();
        if (FClosing) {
            FWorker->Abort();
            if (FWorker->State.load() == Luntar::State_Idle)
                T_Auto->stop();
        }
        QThread::msleep(10);
    }
}

void TFUpdate::Fixed_Wait(int ms)
{
    // A plain sleep that pumps no events; it is skipped once closing has begun.
    if (!FClosing)
        QThread::msleep(static_cast<unsigned long>(ms));
}

// A write passes the area and gets the file size back. A read passes *size as the length, so a
// read-back asks for the byte count of the preceding write. On failure the stage becomes Error and
// is shown. When the window is closing it returns Aborted and leaves the stage untouched.
TFUpdate::Transfer_Result TFUpdate::Run_Transfer(bool write, int area, const QString& file, qint64* size, Update_Status* stage)
{
    FWorker->File_Name = QFile::encodeName(file).toStdString();
    std::int64_t file_size = 0;
    const Luntar::Start_Code started = write ? FWorker->Start_Write_Program(area, &file_size)
                                             : FWorker->Start_Read_Program(area, static_cast<std::uint32_t>(*size));
    if (started != Luntar::Start_Code::Ok) {
        *stage = Update_Status::Error;
        Show_Stages();
        return Transfer_Result::Error;
    }
    // For example, a firmware write of 65536 bytes stores 65536 here, and the read-back call then
    // reads 65536 bytes into the new file.
    if (write)
        *size = file_size;
    *stage = write ? Update_Status::Writing : Update_Status::Reading;
    Show_Stages();
    Wait_Worker();
    // Op_Failed is read only after Wait_Worker has seen the worker go idle.
    if (FWorker->Op_Failed) {
        // A read-back that did not finish is never compared: its file goes at once.
        if (!write)
            QFile::remove(file);
        if (FClosing)
            return Transfer_Result::Aborted;
        *stage = Update_Status::Error;
        Show_Stages();
        return Transfer_Result::Error;
    }
    return Transfer_Result::Ok;
}

void TFUpdate::Auto_Update()
{
    using S = Update_Status;
    FSequence_Running = true;
    // Stages that were not requested show Not Used from the start.
    Show_Status(S::Waiting, FArgs.FW ? S::Waiting : S::Not_Used, FArgs.PW ? S::Waiting : S::Not_Used);

    Button2Click();
    // The worker gets 1200 ms to open the port before Port_Opened must equal 1.
    Fixed_Wait(1200);
    if (FClosing)
        return End_Sequence();
    if (FWorker->Port_Opened.load() != 1) {
        Init_Status = S::Device_Not_Found;
        Show_Stages();
        return End_Sequence();
    }
    Button12Click();
    if (FClosing)
        return End_Sequence();
    if (FWorker->Op_Failed) {
        // No good reply to the protection read, even after its retries: no device answers.
        Init_Status = S::Device_Not_Found;
        Show_Stages();
        return End_Sequence();
    }
    const std::int32_t word = FWorker->Protection_Word;
    // Only protection words 0 and 2 let the update go on. Any other value marks all three lines
    // PROTECTION and ends without a reset.
    if (word != 0 && word != 2) {
        Show_Status(S::Protection, S::Protection, S::Protection);
        return End_Sequence();
    }
    Init_Status = S::OK;
    Show_Stages();
    Fixed_Wait(500);

    if (FArgs.FW) {
        if (!QFileInfo::exists(FArgs.Firmware)) {
            Firm_Status = S::File_Not_Found;
            Show_Stages();
        } else {
            qint64 size = 0;
            Transfer_Result r = Run_Transfer(true, 0, FArgs.Firmware, &size, &Firm_Status);
            if (r == Transfer_Result::Aborted)
                return End_Sequence();
            if (r == Transfer_Result::Ok) {
                Fixed_Wait(500);
                if (FArgs.FR) {
                    GPB->setValue(0);
                    // The read-back goes to a new file named from the firmware path and the
                    // current time, using the size the write returned.
                    const QString back = Firmware_Read_Back_Name(FArgs.Firmware, Read_Back_Stamp(QDateTime::currentDateTime()));
                    r = Run_Transfer(false, 0, back, &size, &Firm_Status);
                    if (r == Transfer_Result::Aborted)
                        return End_Sequence();
                    if (r == Transfer_Result::Ok) {
                        // A mismatch between the written file and the read-back is shown as Error
                        // After Read.
                        Firm_Status = Compare_Files(FArgs.Firmware, back) ? S::OK : S::Error_After_Read;
                        Show_Stages();
                    }
                } else {
                    Firm_Status = S::OK;
                    Show_Stages();
                }
            }
        }
    }
    Fixed_Wait(500);
    if (FClosing)
        return End_Sequence();
    // Any firmware end other than OK or Not Used (Error, Error After Read, File Not Found) skips
    // the project, resets the device and ends.
    if (Firm_Status != S::OK && Firm_Status != S::Not_Used) {
        Fixed_Wait(500);
        FWorker->Start_Reset();
        return End_Sequence();
    }

    if (FArgs.PW) {
        GPB->setValue(0);
        // Bank_Folder is joined without a separator, so it must already end with one.
        const QString pg = FArgs.Bank_Folder + QStringLiteral("bank_pg.bin");
        const QString data = FArgs.Bank_Folder + QStringLiteral("bank_data.bin");
        qint64 pg_size = 0;
        qint64 data_size = 0;
        // Each step below runs only while going is true; the first failure leaves its status on
        // the project line.
        bool going = true;
        // bank_pg.bin must exist even when PG is off; the data file is checked only after this.
        if (!QFileInfo::exists(pg)) {
            Proj_Status = S::File_Not_Found;
            Show_Stages();
            going = false;
        }
        if (going && FArgs.PG) {
            const Transfer_Result r = Run_Transfer(true, 1, pg, &pg_size, &Proj_Status);
            if (r == Transfer_Result::Aborted)
                return End_Sequence();
            going = r == Transfer_Result::Ok;
        }
        if (going) {
            Fixed_Wait(100);
            if (!QFileInfo::exists(data)) {
                Proj_Status = S::File_Not_Found;
                Show_Stages();
                going = false;
            }
        }
        if (going && FArgs.LP) {
            const Transfer_Result r = Run_Transfer(true, 2, data, &data_size, &Proj_Status);
            if (r == Transfer_Result::Aborted)
                return End_Sequence();
            going = r == Transfer_Result::Ok;
        }
        if (going) {
            Fixed_Wait(500);
            if (FArgs.PR) {
                GPB->setValue(0);
                if (FArgs.PG) {
                    const QString back = Project_Read_Back_Name(FArgs.Bank_Folder, 1, Read_Back_Stamp(QDateTime::currentDateTime()));
                    const Transfer_Result r = Run_Transfer(false, 1, back, &pg_size, &Proj_Status);
                    if (r == Transfer_Result::Aborted)
                        return End_Sequence();
                    going = r == Transfer_Result::Ok;
                    if (going) {
                        Proj_Status = Compare_Files(pg, back) ? S::OK : S::Error_After_Read;
                        Show_Stages();
                        // A program-bank mismatch stops before the data bank is read back.
                        going = Proj_Status == S::OK;
                    }
                }
                if (going && FArgs.LP) {
                    const QString back = Project_Read_Back_Name(FArgs.Bank_Folder, 2, Read_Back_Stamp(QDateTime::currentDateTime()));
                    const Transfer_Result r = Run_Transfer(false, 2, back, &data_size, &Proj_Status);
                    if (r == Transfer_Result::Aborted)
                        return End_Sequence();
                    if (r == Transfer_Result::Ok) {
                        Proj_Status = Compare_Files(data, back) ? S::OK : S::Error_After_Read;
                        Show_Stages();
                    }
                }
            } else {
                // Without PR the project counts as OK, even when neither PG nor LP wrote anything.
                Proj_Status = S::OK;
                Show_Stages();
            }
        }
    }
    if (FClosing)
        return End_Sequence();
    // The reset is started only when the project line ends OK or File Not Found; any other status,
    // including Not Used, ends without it.
    if (Proj_Status == S::OK || Proj_Status == S::File_Not_Found) {
        Fixed_Wait(500);
        FWorker->Start_Reset();
    }
    End_Sequence();
}

// Marks the sequence finished on every exit path, including aborts.
void TFUpdate::End_Sequence()
{
    FSequence_Running = false;
    FSequence_Done = true;
}

void TFUpdate::closeEvent(QCloseEvent* event)
{
    if (FSequence_Running) {
        // Closing during a transfer: the worker ends it (closing its file) and the sequence
        // unwinds, removing a partial read-back file; the window closes at once.
        FClosing = true;
        if (FWorker)
            FWorker->Abort();
    }
    // The close is accepted in every case, whether or not a sequence is running.
    event->accept();
}
