// The shell and update dialogs build their controls at their first show: a new dialog has its
// size and title, the first show builds it exactly as it looks, a language change before that
// show appears at the build (the serial update dialog keeps the texts of its creation), and every
// public call that uses controls works on a dialog never shown, as on a shown one. That a new
// dialog holds no control and builds once, for every dialog of the registry, is tested in
// test_dialogs_first_show.cpp.
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/USoftOptions.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "shell/version_check.h"
#include "forms/dialog_registry.h"
#include "forms/message_box.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_files.h"
#include "update/UBoot.h"
#include "update/UBootCAN.h"
#include "update/UBootSer.h"
#include "update/UBootTCP.h"
#include "tests/support/pictures.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// GoogleTest uses this PrintTo overload whenever an EXPECT_EQ on two QStrings fails, so the
// message shows both values as quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A control's place after the first show: its position, its size (when valid) and its caption
// (when not null).
struct Look {
    // The control's object name, found with Find among all of the dialog's descendants.
    const char* control;
    // Compared with QWidget::pos, so it is relative to the control's parent and not to the dialog.
    QPoint pos;
    QSize size = {}; // not valid: the size is not looked at
    // When null the caption is skipped; otherwise it is compared through Caption_Of, so the name
    // must be "title", a label, a button or a group box.
    const char* caption = nullptr;
};

// A caption that follows the interface texts: the control ("title" for the window title) and
// its text.
struct Lang_Caption {
    // The object name, or "title", resolved by Caption_Of as for Look.
    const char* control;
    // Used both as an index into Lang_Texts (the copy taken at creation) and as the argument of
    // LT, so both must give the same text for one id.
    Text_Id text;
};

// One road of one dialog. The combined update dialog appears twice, once for each Form_Type passed
// as arg, because its controls and title depend on the road.
struct Dialog_Case {
    // Used only in failure messages and in the picture's file name.
    const char* name;
    // The registry slot that Show_Dialog looks up; Show_And_Check fills it with the case's dialog.
    Dialog_Id id;
    // Returns a new dialog that the caller owns; Make wraps it in a unique_ptr at once.
    std::function<TPlexarDialog*()> make;
    int arg;            // Show_Dialog's argument
    QSize size;         // the client size at creation
    const char* title;  // the window title at creation (English)
    // Checked after the first show, with Luntar as the model.
    std::vector<Look> look;
    // Captions that must follow a language change made before the first show.
    std::vector<Lang_Caption> lang;
    // Set only for the serial update dialog. Its captions are then expected as they were when the
    // dialog was made, not in the new language.
    bool keeps_creation_texts = false;
};

// QObject::findChild searches recursively by default, so controls inside panels and pages are
// found too. It gives nullptr when no descendant has the name.
QWidget* Find(TPlexarDialog* d, const char* name) { return d->findChild<QWidget*>(QLatin1String(name)); }

// Checks "title" first, then QLabel, QAbstractButton (which covers push buttons and check boxes)
// and QGroupBox. qobject_cast of nullptr gives nullptr, so a missing control falls through to the
// marker text. That text cannot equal an expected caption, so the comparison fails and names the
// control.
QString Caption_Of(TPlexarDialog* d, const char* control)
{
    if (QLatin1String(control) == QLatin1String("title"))
        return d->windowTitle();
    QWidget* w = Find(d, control);
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return QStringLiteral("<no control %1>").arg(QLatin1String(control));
}

// A function-local static, built on the first call and shared by every test in this file. The make
// lambdas create new dialogs on each call.
const std::vector<Dialog_Case>& Cases()
{
    static const std::vector<Dialog_Case> cases = {
        {"FAbout", Dialog_Id::FAbout, [] { return new TFAbout; }, 0, QSize(406, 148), "About...",
         {{"Image2", {32, 24}, {81, 81}}, {"Label6", {128, 62}, {}, "Software Code : "}, {"Label9", {240, 62}, {}, "SWLuntar"},
          {"LbButton1", {32, 115}, {81, 25}, "OK"}},
         {}},
        {"FNew_Project", Dialog_Id::FNew_Project, [] { return new TFNew_Project; }, 0, QSize(331, 162), "Create New Configuration",
         {{"L_SW_Code", {16, 8}, {}, "SWLuntar"}, {"Label1", {16, 74}, {}, "Name of the new Configuration"},
          {"E_New_Proj", {16, 92}, {299, 22}}, {"Btn_OK", {138, 124}, {85, 28}, "OK"}, {"Btn_Cancel", {230, 124}, {85, 28}, "Cancel"}},
         {{"title", T_Create_New_Configuration_24}, {"L_SW_Desc", T_Create_New_Configuration_25},
          {"Label1", T_Name_Of_The_New_Configuration}, {"Btn_OK", T_OK_27}}},
        {"FOpenConf", Dialog_Id::FOpenConf, [] { return new TFOpenConf; }, 0, QSize(377, 351), "Open Configuration",
         {{"Label1", {16, 74}, {}, "List of Avaliable Configurations"}, {"ListBox1", {16, 92}, {345, 207}},
          {"Btn_OK", {183, 309}, {85, 28}, "OK"}, {"Btn_Cancel", {276, 309}, {85, 28}, "Cancel"}},
         {{"title", T_Open_Configuration_32}, {"L_SW_Desc", T_Open_An_Existing_Configuration},
          {"Label1", T_List_Of_Avaliable_Configurations}, {"Btn_Cancel", T_Cancel_36}}},
        {"FSoftOptions", Dialog_Id::FSoftOptions, [] { return new TFSoftOptions; }, 0, QSize(509, 373), "Software Options",
         {{"PC_Options", {8, 68}, {493, 262}}, {"Btn_Check_Update", {24, 96}, {200, 28}, "Check Available Update"},
          {"CB_En_Con", {24, 24}, {440, 20}, "Enable Internet Connection"}, {"Btn_OK", {318, 338}, {85, 28}, "OK"}},
         {{"title", T_Software_Options_189}, {"L_SW_Desc", T_Software_Options_190}, {"CB_En_Con", T_Enable_Internet_Connection},
          {"Btn_Next", T_Next_197}}},
        {"FBoot USB", Dialog_Id::FBoot, [] { return new TFBoot; }, TFBoot::Form_USB, QSize(449, 232), "",
         {{"P_Serial", {0, 69}, {449, 51}}, {"P_Options", {0, 120}, {449, 72}}, {"P_Button", {0, 192}, {449, 40}},
          {"CB_COM_Port", {35, 23}, {342, 21}}, {"Btn_Update", {132, 6}, {228, 28}, "Execute Update Firmware"}},
         {{"title", T_Update_Device_By_USB}, {"L_SW_Desc", T_Update_Device_Using_The_USB_Port},
          {"L_COM_Port", T_Select_The_COM_Port_USB_To_Use_For_The_Update}, {"CB_Update_Option_Read_Back", T_Read_Back}}},
        {"FBoot Ethernet", Dialog_Id::FBoot, [] { return new TFBoot; }, TFBoot::Form_Ethernet, QSize(449, 232), "",
         {{"P_IP_Address", {0, 69}, {449, 49}}, {"P_Options", {0, 118}, {449, 72}}, {"E_IP1", {35, 23}, {41, 21}},
          {"Btn_Cancel", {16, 6}, {110, 28}, "Cancel"}},
         {{"title", T_Update_Device_By_Ethernet_UDP}, {"L_SW_Desc", T_Update_Device_Using_The_Ethernet_Port},
          {"L_IP_Address", T_Insert_The_IP_Address_Of_Device}}},
        {"FBootSer", Dialog_Id::FBootSer, [] { return new TFBootSer; }, 0, QSize(350, 233), "Update Device by Serial",
         {{"L_Steps1", {16, 75}, {}, "Follow these steps to update from RS232:"}, {"CB_Com", {54, 151}, {145, 21}},
          {"Btn_COM_List", {209, 148}, {27, 27}}, {"Btn_Next", {262, 200}, {80, 25}, "Next"}},
         {{"title", T_Update_Device_By_Serial_686}, {"L_Steps1", T_Follow_These_Steps_To_Update_From_RS232},
          {"Btn_Next", T_Next_700}, {"CB_Firmware", T_Firmware_695}},
         true},
        {"FBootCAN", Dialog_Id::FBootCAN, [] { return new TFBootCAN; }, 0, QSize(350, 233), "Update Device by CAN Bus",
         {{"L_COM_List", {16, 75}}, {"CB_Com", {36, 97}, {145, 21}}, {"CB_CAN_Search", {36, 158}, {145, 21}},
          {"Btn_COM_List", {191, 94}, {27, 27}}, {"Btn_Cancel", {176, 200}, {80, 25}, "Cancel"}},
         {{"title", T_Update_Device_By_CAN_Bus}, {"L_SW_Desc", T_Update_Device_Using_The_CAN_Bus},
          {"L_Baud", T_Select_The_BaudRate_Of_CAN}, {"Btn_Next", T_Next_186}}},
        {"FBootTCP", Dialog_Id::FBootTCP, [] { return new TFBootTCP; }, 0, QSize(350, 233), "Update Firmware from Etherner (UDP)",
         {{"E_IP1", {35, 97}, {41, 21}}, {"Label4", {195, 105}, {}, "."}, {"Btn_Ping", {35, 155}, {100, 25}, "Ping"},
          {"LPing", {151, 163}}},
         {{"title", T_Update_Firmware_From_Etherner_UDP}, {"L_Ping", T_Check_The_Connection_The_Device}, {"Btn_Ping", T_Ping}}},
    };
    return cases;
}

class First_Show : public ::testing::Test {
protected:
    // Holds the whole program folder tree. The directory is removed when the fixture is destroyed,
    // so runs leave no files behind.
    QTemporaryDir tmp;
    // Message boxes the code under test raised, as kind and text, in order. Record_Message_Boxes
    // appends to it instead of showing them.
    std::vector<std::pair<Box_Kind, QString>> boxes;
    // The reply that Record_Message_Boxes gives to questions. Left false, it is the No that the
    // LangClick case relies on.
    bool answer = false;

    void SetUp() override
    {
        // Fresh_State builds every folder inside tmp, so nothing can run without it.
        ASSERT_TRUE(tmp.isValid());
        Fresh_State();
        Record_Message_Boxes(boxes, &answer);
        // Any link the dialogs try to open goes to this empty hook, so no browser starts.
        Set_Open_Link_Hook([](const QUrl&) {});
    }
    void TearDown() override
    {
        // Every hook, the query timeout and the dialog registry are set back, so the next test
        // starts from the defaults. The timeout of 10000 is also the value the version-check
        // fixture restores.
        Set_Message_Hook(nullptr);
        Set_Open_Link_Hook(nullptr);
        Set_Version_Query_Timeout(10000);
        Clear_Dialogs();
        Reset_Shared_State();
    }

    // The shared state every run starts from: English texts, Luntar, a program folder with two
    // projects, an empty language folder and no serial port.
    void Fresh_State()
    {
        Reset_Shared_State();
        Build_English_Texts();
        Device_Model = MODEL_LUNTAR;
        SW_Code_Text = QStringLiteral("SWLuntar");
        Web_Host = QStringLiteral("127.0.0.1:9"); // refuses at once
        Exe_Folder = tmp.filePath(QStringLiteral("program"));
        Master_Folder = Exe_Folder + QStringLiteral("/MASTER");
        Projects_Folder = Exe_Folder + QStringLiteral("/PROJECTS");
        Project_Folder = Projects_Folder + QStringLiteral("/beta");
        Language_Folder = Exe_Folder + QStringLiteral("/LANGUAGE");
        // QDir::mkpath creates missing parents, so this gives MASTER, the projects alpha and beta
        // (beta with a bin folder), LANGUAGE and an empty dev folder. The sys folder that Make
        // points at is not created.
        for (const QString& f : {Master_Folder, Projects_Folder + QStringLiteral("/alpha"), Project_Folder + QStringLiteral("/bin"),
                                 Language_Folder, tmp.filePath(QStringLiteral("dev"))})
            QDir().mkpath(f);
        // Fresh_State runs again inside each test's loops, so each run counts only its own message
        // boxes.
        boxes.clear();
    }

    // A new dialog, its port search pointed at the test's empty folders.
    std::unique_ptr<TPlexarDialog> Make(const std::function<TPlexarDialog*()>& make)
    {
        // The dialog is only constructed here. Nothing builds or shows it, which is the state most
        // tests here start from.
        std::unique_ptr<TPlexarDialog> d(make());
        // dev is empty and sys does not exist, so any port search these dialogs run finds no port
        // on any machine.
        const Com_Port_Folders ports{tmp.filePath(QStringLiteral("dev")), tmp.filePath(QStringLiteral("sys"))};
        // Only the three update dialogs have Port_Folders. Each cast gives nullptr for the other
        // dialogs, so they are left as made.
        if (auto* b = qobject_cast<TFBoot*>(d.get()))
            b->Port_Folders = ports;
        if (auto* b = qobject_cast<TFBootSer*>(d.get()))
            b->Port_Folders = ports;
        if (auto* b = qobject_cast<TFBootCAN*>(d.get()))
            b->Port_Folders = ports;
        return d;
    }

    // Shows the case's dialog as the main window does (Show_Dialog) and runs check while it is
    // shown; then closes it.
    static void Show_And_Check(const Dialog_Case& c, TPlexarDialog* d, const std::function<void()>& check)
    {
        // Show_Dialog finds the dialog by id, so it must be registered before the call.
        Register_Dialog(c.id, d);
        bool ran = false;
        // A zero-delay timer runs only when the event loop turns, which is after Show_Dialog has
        // shown the dialog. Giving d as the context object drops the timer if d is destroyed
        // first.
        QTimer::singleShot(0, d, [&] {
            ran = true;
            check();
            // Closing from inside the check is what lets Show_Dialog return. Without it the test
            // would wait for input.
            d->reject();
        });
        Show_Dialog(c.id, c.arg);
        // ran stays false if Show_Dialog returned without the dialog ever being shown through an
        // event loop.
        EXPECT_TRUE(ran) << c.name;
        // Cleared because the unique_ptr in the caller deletes the dialog, and the registry must
        // not keep a pointer to it.
        Register_Dialog(c.id, nullptr);
    }

    static void Expect_Look(const Dialog_Case& c, TPlexarDialog* d)
    {
        for (const Look& l : c.look) {
            QWidget* w = Find(d, l.control);
            // An ASSERT inside this helper returns from Expect_Look only. The remaining controls
            // of the case are skipped, but the test goes on with the next case.
            ASSERT_NE(w, nullptr) << c.name << " " << l.control;
            EXPECT_EQ(w->pos(), l.pos) << c.name << " " << l.control;
            // A default QSize is (-1, -1) and so not valid. Entries written with {} (labels whose
            // width follows their text) skip the size check.
            if (l.size.isValid()) {
                EXPECT_EQ(w->size(), l.size) << c.name << " " << l.control;
            }
            if (l.caption) {
                EXPECT_EQ(Caption_Of(d, l.control), QString::fromUtf8(l.caption)) << c.name << " " << l.control;
            }
        }
    }
};

} // namespace

// Creation alone must set the client size and window title. For the combined update dialog the
// title is empty until a show picks its road.
TEST_F(First_Show, NewDialogKeepsItsCheapState)
{
    for (const Dialog_Case& c : Cases()) {
        auto d = Make(c.make);
        EXPECT_EQ(d->size(), c.size) << c.name;
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.title)) << c.name;
    }
}

TEST_F(First_Show, FirstShowBuildsTheDialogAsItLooked)
{
    // Each dialog is built under every model, to show that the first build under any model does
    // not break the look.
    for (int model : All_Models) {
        for (const Dialog_Case& c : Cases()) {
            // Fresh_State sets Luntar, so the model is set only after it.
            Fresh_State();
            Device_Model = model;
            auto d = Make(c.make);
            Show_And_Check(c, d.get(), [&] {
                // The dialog was already built under the loop's model. Setting Luntar and calling
                // FormShow again brings every model to the one look the table records.
                Device_Model = MODEL_LUNTAR; // the looks below are Luntar's where the model shows
                d->FormShow();
                Expect_Look(c, d.get());
                // Pictures are saved for Luntar only, so each dialog has one picture per road.
                if (model == MODEL_LUNTAR)
                    Save_Picture(*d, "first_show_" + QString::fromUtf8(c.name));
            });
        }
    }
}

TEST_F(First_Show, LanguageChangeBeforeTheFirstShowAppearsAtTheBuild)
{
    for (const Dialog_Case& c : Cases()) {
        Fresh_State();
        auto d = Make(c.make);
        // Copied before the change, so keeps_creation_texts cases can be compared with the texts
        // of creation.
        const QStringList creation = Lang_Texts;
        // Registered only while Change_Language runs, as a dialog of the running program would be,
        // and cleared before the show, which registers it again.
        Register_Dialog(c.id, d.get());
        // Another language: every text marked.
        for (QString& t : Lang_Texts)
            t.prepend(QStringLiteral("IT "));
        Change_Language();
        Register_Dialog(c.id, nullptr);
        // Set_Lang is called on a dialog that has never been built; the build at the show must
        // then use the new texts.
        d->Set_Lang();
        Show_And_Check(c, d.get(), [&] {
            for (const Lang_Caption& l : c.lang) {
                // For the serial update dialog with the title's id, the expected text is the entry
                // of creation, that is the one without "IT ". The other dialogs expect LT, which
                // now gives the "IT " form.
                const QString expected = c.keeps_creation_texts ? creation.at(static_cast<int>(l.text)) : LT(l.text);
                EXPECT_EQ(Caption_Of(d.get(), l.control), expected) << c.name << " " << l.control;
            }
            // The fixed English of the about box stays.
            if (c.id == Dialog_Id::FAbout)
                Expect_Look(c, d.get());
        });
        // Every dialog except the about box must list at least one language caption; otherwise the
        // loop above would check nothing for it.
        EXPECT_FALSE(c.lang.empty() && c.id != Dialog_Id::FAbout) << c.name;
    }
}

namespace {
// A public call of a dialog and what it gives: its return value and the state it leaves,
// as text.
struct Call_Case {
    // The dialog name and the call name are used only in failure messages.
    const char* dialog;
    const char* call;
    std::function<TPlexarDialog*()> make;
    // Runs the call and folds its return value and the state it leaves into one QString, so that
    // the never-built run and the built run can be compared with EXPECT_EQ.
    std::function<QString(TPlexarDialog*)> run;
};

template <class D>
std::function<TPlexarDialog*()> New() { return [] { return new D; }; }

// Wraps a call written for the concrete dialog type. It casts the TPlexarDialog back to the type
// that the same case's make creates.
template <class D>
std::function<QString(TPlexarDialog*)> On(std::function<QString(D&)> f)
{
    return [f](TPlexarDialog* d) { return f(*qobject_cast<D*>(d)); };
}

// The entry count and the current text, joined by '|'. An empty port list gives "0|".
QString Ports(const QComboBox* list) { return QString::number(list->count()) + QLatin1Char('|') + list->currentText(); }

// Each box as its kind number, ':' and its text, one box per line, so both the order and the
// content of the boxes are compared.
QString Boxes_Text(const std::vector<std::pair<Box_Kind, QString>>& boxes)
{
    QStringList texts;
    for (const auto& b : boxes)
        texts << QString::number(int(b.first)) + QLatin1Char(':') + b.second;
    return texts.join(QLatin1Char('\n'));
}

QString File_Text(const QString& path) { return QString::fromUtf8(Read_Test_File(path)); }

// Compile_XML_Parameter's outcome and the file it wrote.
template <class D>
std::function<QString(TPlexarDialog*)> Xml_Written(const QString& xml)
{
    // Gives "1" or "0" for the result's truth, then the error text, then the file contents, so a
    // different outcome or a different file changes the string.
    return On<D>([xml](D& d) {
        const Op_Result r = d.Compile_XML_Parameter();
        return QString::number(bool(r)) + r.error + File_Text(xml);
    });
}
} // namespace

TEST_F(First_Show, PublicCallsWorkOnADialogNeverShown)
{
    // Removed before each run, so one run cannot read the file the other run wrote.
    const QString xml = Exe_Folder + QStringLiteral("/Ethernet_Update.xml");
    const std::vector<Call_Case> calls = {
        {"FAbout", "FormShow", New<TFAbout>(), On<TFAbout>([](TFAbout& d) {
             d.FormShow();
             return d.Label2->text() + d.Label9->text() + d.Label10->text() + d.Label12->text() + d.Label4->text();
         })},
        {"FNew_Project", "Btn_OKClick", New<TFNew_Project>(), On<TFNew_Project>([](TFNew_Project& d) {
             d.Btn_OKClick(); // no name: an error, the dialog stays
             return QString::number(d.result()) + Project_Name;
         })},
        {"FOpenConf", "Load_Existing_Configuration", New<TFOpenConf>(), On<TFOpenConf>([](TFOpenConf& d) {
             d.Load_Existing_Configuration();
             // SL is sorted first, so the order of the folder listing cannot make the two runs
             // differ.
             QStringList sorted = d.SL;
             sorted.sort();
             return sorted.join(QLatin1Char(',')) + QString::number(d.ListBox1->count());
         })},
        {"FOpenConf", "ListBox1Click", New<TFOpenConf>(), On<TFOpenConf>([](TFOpenConf& d) {
             d.Name_Conf = QStringLiteral("kept");
             d.ListBox1Click(); // nothing selected
             return d.Name_Conf;
         })},
        {"FSoftOptions", "FormShow", New<TFSoftOptions>(), On<TFSoftOptions>([](TFSoftOptions& d) {
             d.FormShow();
             return d.L_Sel_Lang->text() + d.L_Page_Lang->text() + QString::number(d.CB_Update->isEnabled());
         })},
        {"FSoftOptions", "Create_Lang_List", New<TFSoftOptions>(), On<TFSoftOptions>([](TFSoftOptions& d) {
             d.Create_Lang_List();
             return d.L_Page_Lang->text() + QString::number(d.Btn_Next->isHidden());
         })},
        {"FSoftOptions", "Update_Lang_Page", New<TFSoftOptions>(), On<TFSoftOptions>([](TFSoftOptions& d) {
             d.Update_Lang_Page(1);
             return d.L_Page_Lang->text();
         })},
        {"FSoftOptions", "Btn_NextClick", New<TFSoftOptions>(), On<TFSoftOptions>([](TFSoftOptions& d) {
             // One page forward and one back, so both directions run before the page number and
             // the page text are read.
             d.Btn_NextClick(true);
             d.Btn_NextClick(false);
             return QString::number(d.Show_Page) + d.L_Page_Lang->text();
         })},
        {"FSoftOptions", "LangClick", New<TFSoftOptions>(), On<TFSoftOptions>([](TFSoftOptions& d) {
             // One language file is given, so index 1 reaches the question box, which the fixture
             // answers No.
             d.SL_Languages = {QStringLiteral("Italiano.lng")};
             d.LangClick(1); // the question answered No
             return d.Language_In_Use + Language_Name;
         })},
        {"FSoftOptions", "Update_CheckBox", New<TFSoftOptions>(), On<TFSoftOptions>([](TFSoftOptions& d) {
             d.Update_CheckBox();
             return QString::number(d.CB_Update->isEnabled()) + QString::number(d.Btn_Check_Update->isEnabled());
         })},
        {"FSoftOptions", "Btn_Check_UpdateClick", New<TFSoftOptions>(), On<TFSoftOptions>([](TFSoftOptions& d) {
             d.Btn_Check_UpdateClick();
             return d.LL_Check_Update->text() + QString::number(d.LL_Check_Update->isHidden());
         })},
        {"FSoftOptions", "Btn_OKClick", New<TFSoftOptions>(), On<TFSoftOptions>([](TFSoftOptions& d) {
             // Set to true first, so the result shows whether Btn_OKClick writes Internet_Enabled
             // from the unbuilt check box.
             Internet_Enabled = true;
             d.Btn_OKClick();
             return QString::number(d.result()) + QString::number(Internet_Enabled);
         })},
        {"FBoot", "Update_Options", New<TFBoot>(), On<TFBoot>([](TFBoot& d) { return d.Update_Options({QStringLiteral("p")}).join(' '); })},
        {"FBoot", "update_ComPort", New<TFBoot>(), On<TFBoot>([](TFBoot& d) {
             d.update_ComPort();
             d.Btn_COM_ListClick();
             return Ports(d.CB_COM_Port);
         })},
        {"FBoot", "Address_Text", New<TFBoot>(), On<TFBoot>([](TFBoot& d) { return d.Address_Text(); })},
        {"FBoot", "Compile_XML_Parameter", New<TFBoot>(), Xml_Written<TFBoot>(xml)},
        {"FBoot", "Update_Arguments", New<TFBoot>(), On<TFBoot>([](TFBoot& d) {
             Device_Model = MODEL_PELMO;
             d.Form_Type = TFBoot::Form_USB;
             return d.Update_Arguments().join(' ');
         })},
        {"FBoot", "Btn_UpdateClick", New<TFBoot>(), On<TFBoot>([](TFBoot& d) {
             Device_Model = MODEL_PELMO;
             d.Form_Type = TFBoot::Form_USB; // the updater is missing: an error box
             d.Btn_UpdateClick();
             return QString::number(Update_Option_Index) + QString::number(Update_Read_Back);
         })},
        {"FBootSer", "update_ComPort", New<TFBootSer>(), On<TFBootSer>([](TFBootSer& d) {
             d.update_ComPort();
             d.Btn_COM_ListClick();
             return Ports(d.CB_Com);
         })},
        {"FBootSer", "Update_Arguments", New<TFBootSer>(), On<TFBootSer>([](TFBootSer& d) { return d.Update_Arguments().join(' '); })},
        {"FBootSer", "Btn_NextClick", New<TFBootSer>(), On<TFBootSer>([](TFBootSer& d) {
             d.Btn_NextClick(); // no port: an error, page 1 stays
             return QString::number(d.Btn_Update->isHidden());
         })},
        {"FBootSer", "Btn_UpdateClick", New<TFBootSer>(), On<TFBootSer>([](TFBootSer& d) {
             d.Btn_UpdateClick(); // the updater is missing: an error box
             return QString();
         })},
        {"FBootCAN", "update_ComPort", New<TFBootCAN>(), On<TFBootCAN>([](TFBootCAN& d) {
             d.update_ComPort();
             d.Btn_COM_ListClick();
             return Ports(d.CB_Com);
         })},
        {"FBootCAN", "Update_Arguments", New<TFBootCAN>(), On<TFBootCAN>([](TFBootCAN& d) {
             Device_Model = MODEL_KALVO;
             return d.Update_Arguments().join(' ');
         })},
        {"FBootCAN", "Btn_NextClick", New<TFBootCAN>(), On<TFBootCAN>([](TFBootCAN& d) {
             d.Btn_NextClick();
             return QString::number(d.Btn_Update->isHidden());
         })},
        {"FBootCAN", "Btn_UpdateClick", New<TFBootCAN>(), On<TFBootCAN>([](TFBootCAN& d) {
             Device_Model = MODEL_GARVO;
             d.Btn_UpdateClick();
             return QString();
         })},
        {"FBootTCP", "Address_Text", New<TFBootTCP>(), On<TFBootTCP>([](TFBootTCP& d) { return d.Address_Text(); })},
        {"FBootTCP", "Compile_XML_Parameter", New<TFBootTCP>(), Xml_Written<TFBootTCP>(xml)},
        {"FBootTCP", "Update_Arguments", New<TFBootTCP>(), On<TFBootTCP>([](TFBootTCP& d) {
             Device_Model = MODEL_BRELIX;
             return d.Update_Arguments().join(' ');
         })},
        {"FBootTCP", "LbButton2Click", New<TFBootTCP>(), On<TFBootTCP>([](TFBootTCP& d) {
             d.LbButton2Click(); // no ping yet: an error, page 1 stays
             return QString::number(d.Btn_Update->isHidden()) + Last_IP;
         })},
        {"FBootTCP", "LbButton4Click", New<TFBootTCP>(), On<TFBootTCP>([](TFBootTCP& d) {
             Device_Model = MODEL_MIRKEL;
             d.LbButton4Click();
             return QString();
         })},
    };
    for (const Call_Case& c : calls) {
        // Index 0 holds the run on a dialog never built and index 1 the run on a dialog built
        // first. The two must give the same result.
        QString results[2];
        QString shown[2];
        for (int built = 0; built < 2; ++built) {
            Fresh_State();
            QFile::remove(xml);
            auto d = Make(c.make);
            // Ensure_Built builds the controls without a show, which is the built state to compare
            // with.
            if (built)
                d->Ensure_Built();
            // Makes sure the run without Ensure_Built really starts from a dialog that holds no
            // controls; otherwise the comparison would prove nothing.
            ASSERT_EQ(d->Is_Built(), bool(built)) << c.dialog << " " << c.call;
            results[built] = c.run(d.get());
            shown[built] = Boxes_Text(boxes);
            // Checked after the call: even in the run that started unbuilt, the call must have
            // left a built dialog.
            EXPECT_TRUE(d->Is_Built()) << c.dialog << " " << c.call;
        }
        EXPECT_EQ(results[0], results[1]) << c.dialog << " " << c.call;
        // The message boxes are compared too, so an unbuilt dialog may not raise or skip an error
        // box that the built one does not.
        EXPECT_EQ(shown[0], shown[1]) << c.dialog << " " << c.call;
    }
}
