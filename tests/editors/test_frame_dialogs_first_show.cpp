// The frame list editors (register maps, server SDOs), the SDO client and node guarding dialogs
// and the Kalvo register map dialog build their controls at their first show: the first show
// builds a dialog as it always looked, a language change before the show reaches the built
// captions (the Kalvo map keeps the texts of its creation), and every public call made on a
// dialog never shown works and ends as on a built one. That a new dialog holds no control and
// builds once, for every dialog of the registry, is tested in tests/shell/test_dialogs_first_show.cpp.
#include "editors/canopen/client_sdo_editors.h"
#include "editors/canopen/server_sdo_editors.h"
#include "editors/maps/define_j1939_map.h"
#include "editors/modbus_rtu/conf_regs_kalvo.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Gives std::string so that failures print the texts readably.
std::string S(const QString& s) { return s.toStdString(); }

// A message box caught by the recorder: its kind and text, in the order raised.
struct Box {
    Box_Kind kind;
    QString text;
};

// A control of the built dialog: its object name, its geometry in its parent, its caption
// (none: not checked).
struct Control_Look {
    const char* name;
    // A width of 0 or less means only the position is compared, which suits labels whose size
    // follows their text.
    QRect geometry;
    std::optional<Text_Id> caption;
};

// A public call of a dialog: its name and what it returns, as text.
struct Call {
    const char* name;
    // It takes the base class, so one list of calls can hold those of any dialog; the text
    // returned joins the compared state.
    std::function<QString(TPlexarDialog&)> run;
};

struct Dialog_Case {
    const char* name;
    // Luntar gets the Luntar frame tables in Open_Project; any other model gets the Vendra ones.
    int model;
    // Returns a new dialog that the caller owns.
    std::function<TPlexarDialog*()> make;
    // Expected both before and after the first show.
    QSize size;
    // Checked only after the first show.
    std::vector<Control_Look> look;
    // A caption that follows a language change: the control and its text.
    const char* lang_control;
    Text_Id lang_text;
    // The dialog keeps the texts of its creation.
    bool creation_texts;
    // Each is run once on a never-built dialog and once on a built one.
    std::vector<Call> calls;
};

template <class D>
std::function<QString(TPlexarDialog&)> On(std::function<QString(D&)> f)
{
    // static_cast is only valid because each case's make returns a D or a class derived from it;
    // the map calls are shared by both J1939 map dialogs this way.
    return [f](TPlexarDialog& d) { return f(static_cast<D&>(d)); };
}

template <class D>
Call Do(const char* name, void (D::*member)())
{
    // Calls a parameterless member and returns an empty text, so only the state the call leaves
    // behind is compared.
    return {name, On<D>([member](D& d) {
                (d.*member)();
                return QString();
            })};
}

QString Frames_Text(const QList<CANopen_J1939_Frame>& frames)
{
    QStringList parts;
    for (const CANopen_J1939_Frame& f : frames)
        parts.append(QStringLiteral("%1/%2/%3/%4/%5").arg(f.Priority).arg(f.Data_Page).arg(f.PGN, f.SA, f.Mnemonic));
    return parts.join(QLatin1Char(';'));
}

// The calls of the frame list editors, and those of the configuration D.
template <class D>
std::vector<Call> Frame_List_Calls(std::vector<Call> own)
{
    // The calls common to the frame list editors come first; the dialog's own calls are appended
    // after them.
    std::vector<Call> calls = {
        {"Selected_Frame", On<D>([](D& d) { return QString::number(d.Selected_Frame()); })},
        {"Selected_Entry", On<D>([](D& d) { return QString::number(d.Selected_Entry()); })},
        Do<D>("Set_Lang", &D::Set_Lang),
        Do<D>("FormShow", &D::FormShow),
        Do<D>("Aggiorna_Lista_Frame", &D::Aggiorna_Lista_Frame),
        Do<D>("Aggiorna_Lista_Entries", &D::Aggiorna_Lista_Entries),
        Do<D>("Aggiorna_Green_Fields", &D::Aggiorna_Green_Fields),
        Do<D>("Aggiorna_Lista_Byte", &D::Aggiorna_Lista_Byte),
        Do<D>("LB_J1939_FramesClick", &D::LB_J1939_FramesClick),
        Do<D>("LB_EntriesClick", &D::LB_EntriesClick),
        Do<D>("Btn_OKClick", &D::Btn_OKClick),
        {"Set_Frame_Header", On<D>([](D& d) {
             // A fixed header, so both runs set the same text.
             d.Set_Frame_Header(QStringLiteral("DP  PGN  SA"));
             return QString();
         })},
    };
    calls.insert(calls.end(), own.begin(), own.end());
    return calls;
}

std::vector<Call> Map_Calls()
{
    using M = TDefine_J1939_Map;
    // Both J1939 map dialogs take this list.
    return Frame_List_Calls<M>({
        Do<M>("Aggiorna_Lista_ModReg", &M::Aggiorna_Lista_ModReg),
        Do<M>("Add_Mod_Reg", &M::Add_Mod_Reg),
        Do<M>("Modify_Mod_Reg", &M::Modify_Mod_Reg),
        Do<M>("Delete_Mod_Reg", &M::Delete_Mod_Reg),
        Do<M>("Copy_Mod_Reg", &M::Copy_Mod_Reg),
        Do<M>("Paste_Mod_Reg", &M::Paste_Mod_Reg),
    });
}

std::vector<Call> Server_SDO_Calls()
{
    using D = TDefine_Server_SDO;
    return Frame_List_Calls<D>({
        Do<D>("Aggiorna_Lista_SDOs", &D::Aggiorna_Lista_SDOs),
        Do<D>("Aggiorna_Byte_SDO", &D::Aggiorna_Byte_SDO),
        Do<D>("CB_Dim_SDOChange", &D::CB_Dim_SDOChange),
        Do<D>("LB_SDOsClick", &D::LB_SDOsClick),
        Do<D>("Add_SDO", &D::Add_SDO),
        Do<D>("Modify_SDO", &D::Modify_SDO),
        Do<D>("Delete_SDO", &D::Delete_SDO),
        Do<D>("Copy_SDO", &D::Copy_SDO),
        Do<D>("Paste_SDO", &D::Paste_SDO),
    });
}

template <class D>
std::vector<Call> Five_Frame_Calls()
{
    // Shared by the client SDO and node guarding dialogs. Frames and Controlla_Dati return values,
    // which are compared as text.
    return {
        Do<D>("Set_Lang", &D::Set_Lang),
        Do<D>("FormShow", &D::FormShow),
        {"Frames", On<D>([](D& d) { return Frames_Text(d.Frames()); })},
        {"Controlla_Dati", On<D>([](D& d) { return QString::number(d.Controlla_Dati()); })},
        Do<D>("Btn_OKClick", &D::Btn_OKClick),
        Do<D>("Btn_CancelClick", &D::Btn_CancelClick),
    };
}

std::vector<Call> Kalvo_Calls()
{
    using K = TFConf_Regs_Kalvo;
    return {
        Do<K>("Set_Lang", &K::Set_Lang),
        Do<K>("FormShow", &K::FormShow),
        Do<K>("Decode_String_Setting", &K::Decode_String_Setting),
        {"CB_Sel_FrameJ1939Change", On<K>([](K& d) {
             // Frame 0 and cell (1, 1) are fixed arguments, so both runs make the same call.
             d.CB_Sel_FrameJ1939Change(0);
             return QString();
         })},
        Do<K>("Btn_ImportClick", &K::Btn_ImportClick),
        {"ACG_Modbus_RegsDblClickCell", On<K>([](K& d) {
             // Runs on the map filled by the test, since this case fills the Kalvo dialog's
             // request fields before any call.
             d.ACG_Modbus_RegsDblClickCell(1, 1);
             return QString();
         })},
        {"Map_Text", On<K>([](K& d) { return d.Map_Text(); })},
    };
}

std::vector<Dialog_Case> Cases()
{
    // Panel and buttons of the frame list editors.
    constexpr int px = 412;
    return {
        {"FDefineRecJ1939", MODEL_LUNTAR, [] { return new TFDefineRecJ1939(); }, {629, 496},
         {{"LB_J1939_Frames", {16, 108, 214, 336}, std::nullopt},
          {"LB_Modbus_Regs", {242, 108, 156, 336}, std::nullopt},
          {"E_Index_Modbus", {px, 116, 140, 21}, std::nullopt},
          {"CB_Byte_Low_Part", {px, 240, 140, 22}, std::nullopt},
          {"Btn_Create", {px, 282, 96, 25}, T_Create_126},
          {"Btn_OK", {px, 456, 96, 27}, T_OK_131}},
         "Btn_Create", T_Create_126, false, Map_Calls()},
        {"FDefineTransJ1939", MODEL_LUNTAR, [] { return new TFDefineTransJ1939(); }, {629, 496},
         {{"LB_J1939_Frames", {16, 108, 214, 336}, std::nullopt},
          {"CB_SendJ1939_OnModWrite", {px, 288, 140, 22}, std::nullopt},
          {"Btn_Create", {px, 328, 96, 25}, T_Create_152},
          {"Btn_Cancel", {px + 105, 456, 96, 27}, T_Cancel_158}},
         "Btn_Create", T_Create_152, false, Map_Calls()},
        {"FDefine_Server_SDO_Read", MODEL_VENDRA, [] { return new TFDefine_Server_SDO_Read(); }, {629, 572},
         {{"LB_SDOs", {242, 108, 156, 412}, std::nullopt},
          {"E_Index_SDO", {px, 107, 140, 21}, std::nullopt},
          {"CB_Byte4_SDO", {px, 347, 140, 22}, std::nullopt},
          {"Btn_Create", {px, 380, 96, 25}, T_Create_465},
          {"Btn_OK", {px, 532, 96, 27}, T_OK_470}},
         "Btn_Create", T_Create_465, false, Server_SDO_Calls()},
        {"FDefine_Server_SDO_Write", MODEL_VENDRA, [] { return new TFDefine_Server_SDO_Write(); }, {629, 572},
         {{"L_SDO_List_Desc1", {242, 72, -1, -1}, T_List_Of_Server_SDO_In_Write},
          {"CB_SDO_Send_on_Write", {px, 387, 140, 22}, std::nullopt},
          {"Btn_Create", {px, 420, 96, 25}, T_Create_490}},
         "Btn_Create", T_Create_490, false, Server_SDO_Calls()},
        {"FDefine_Client_SDO", MODEL_VENDRA, [] { return new TFDefine_Client_SDO(); }, {784, 278},
         {{"L_Title_Col_PGN", {436, 70, -1, -1}, T_PGN_388},
          {"CB_Pri_Res_Read", {296, 118, 60, 22}, std::nullopt},
          {"E_Mnemonic_Res_Write", {626, 202, 142, 22}, std::nullopt},
          {"Btn_OK", {567, 238, 96, 27}, T_OK_391}},
         "Btn_OK", T_OK_391, false, Five_Frame_Calls<TFDefine_Client_SDO>()},
        {"FDefine_NodeGuard", MODEL_VENDRA, [] { return new TFDefine_NodeGuard(); }, {635, 495},
         {{"sga", {16, 86, 603, 200}, std::nullopt},
          {"E_NG_J1939_PGN5", {156, 426, 90, 22}, std::nullopt},
          {"Btn_OK", {418, 458, 96, 27}, T_OK_417}},
         "Btn_OK", T_OK_417, false, Five_Frame_Calls<TFDefine_NodeGuard>()},
        {"FConf_Regs_Kalvo", MODEL_LUNTAR, [] { return new TFConf_Regs_Kalvo(); }, {568, 337},
         {{"ACG_Modbus_Regs", {8, 106, 260, 222}, std::nullopt},
          {"CB_Sel_FrameJ1939", {8, 24, 268, 22}, std::nullopt},
          {"Btn_Import", {8, 112, 100, 27}, T_Import},
          {"Btn_OK", {352, 300, 100, 27}, T_OK_589}},
         "Btn_Import", T_Import, true, Kalvo_Calls()},
    };
}

// Labels and buttons have captions; any other control gives an empty text, so it adds nothing to a
// dump line.
QString Caption_Of(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    return QString();
}

// The state of every control of the dialog, one line per control in object name order.
QString Dump(const TPlexarDialog& d)
{
    QStringList lines;
    // Every named descendant is included, not only direct children.
    for (const QWidget* w : d.findChildren<QWidget*>()) {
        // Unnamed widgets and Qt's own "qt_" children are skipped, so the dump lists only the
        // dialog's controls.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QString line = w->objectName() + QLatin1Char(' ') + QLatin1String(w->metaObject()->className());
        // Position, size and enabled flag.
        line += QStringLiteral(" [%1,%2 %3x%4] %5").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height()).arg(w->isEnabled());
        line += QLatin1Char(' ') + Caption_Of(w);
        if (auto* e = qobject_cast<const QLineEdit*>(w))
            line += e->text();
        if (auto* cb = qobject_cast<const QComboBox*>(w)) {
            QStringList items;
            for (int i = 0; i < cb->count(); ++i)
                items.append(cb->itemText(i));
            line += QStringLiteral(" %1 {%2}").arg(cb->currentIndex()).arg(items.join(QLatin1Char('|')));
        }
        // For item views, the model's size and current cell are recorded, then every cell's text
        // row by row.
        if (auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel* m = view->model();
            line += QStringLiteral(" %1x%2 @%3,%4").arg(m->rowCount()).arg(m->columnCount()).arg(view->currentIndex().row()).arg(view->currentIndex().column());
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    line += QLatin1Char('|') + m->index(r, c).data().toString();
        }
        lines.append(line);
    }
    // Sorting makes the dump independent of creation order; title and result are appended after
    // the sort so they stay last.
    lines.sort();
    lines.append(QStringLiteral("title ") + d.windowTitle());
    lines.append(QStringLiteral("result %1").arg(d.result()));
    return lines.join(QLatin1Char('\n'));
}

const char* Luntar_Receive =
    "<COBID>"
    "<row DataPage=\"0\" PGN=\"0xFEF1\" ID_DEV=\"3\" MultiFrame=\"Y\" StartByte=\"1\" NByte=\"20\" Delete=\"N\" Mnemonic=\"\"/>"
    "<row DataPage=\"1\" PGN=\"61444\" ID_DEV=\"0\" MultiFrame=\"N\" StartByte=\"\" NByte=\"20\" Delete=\"N\" Mnemonic=\"\"/>"
    "</COBID><!--SW_VERSION = 3.300-->";
// One 24-byte transmit frame.
const char* Luntar_Transmit = "<COBID><row Priority=\"6\" DP=\"0\" PGN=\"100\" ID_DEV=\"1\" NumByte=\"24\"/></COBID>";
// The second row's TransportProtocol is "N", the first's is lowercase "y".
const char* Vendra_Receive =
    "<ReceiveNMEA2000>"
    "<row DataPage=\"0\" PGN=\"0xFEF1\" SourceAddress=\"3\" TransportProtocol=\"y\" NumBytes=\"20\"/>"
    "<row DataPage=\"1\" PGN=\"61444\" SourceAddress=\"0\" TransportProtocol=\"N\" NumBytes=\"20\"/>"
    "</ReceiveNMEA2000><!--SW_VERSION = 1.100-->";
// Also used for any model other than Luntar.
const char* Vendra_Transmit =
    "<ReceiveNMEA2000>"
    "<row Priority=\"6\" DataPage=\"0\" PGN=\"65300\" SourceAddress=\"1\" NumByte=\"8\"/>"
    "</ReceiveNMEA2000><!--SW_VERSION = 1.100-->";

class FrameDialogsFirstShow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Build_English_Texts();
        // A fixed value, so anything built from it is the same in both runs and in every case.
        SW_Code_Text = QStringLiteral("SWCode");
        Record_Message_Boxes(boxes);
    }
    void TearDown() override
    {
        Set_Message_Hook(nullptr);
        Reset_Shared_State();
    }

    // A fresh project of the model with its two frame tables.
    void Open_Project(int model)
    {
        // Each call makes a new folder. Earlier ones stay in dirs until the fixture ends, so a
        // dialog that still holds an older path does not point at a removed folder during the
        // test.
        dirs.push_back(std::make_unique<QTemporaryDir>());
        ASSERT_TRUE(dirs.back()->isValid());
        Device_Model = model;
        Project_Folder = dirs.back()->path();
        Set_Files();
        const bool luntar = model == MODEL_LUNTAR;
        // Both frame tables are written for every project, whichever dialog the case makes.
        ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::J1939_Receive), luntar ? Luntar_Receive : Vendra_Receive));
        ASSERT_TRUE(Write_Test_File(Project_Path(Project_File::J1939_Transmit), luntar ? Luntar_Transmit : Vendra_Transmit));
    }

    // The project's files after a call, with their contents.
    QString Project_Files() const
    {
        QString text;
        const QDir dir(Project_Folder);
        // File names in name order, so the listing does not depend on the order the files were
        // created in.
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            text += name + QStringLiteral(":\n") + QString::fromUtf8(Read_Test_File(dir.filePath(name))) + QLatin1Char('\n');
        return text;
    }

    static void Show_And_Close(TPlexarDialog& d)
    {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Lets the events posted during the show be handled before the dialog is hidden.
        QApplication::processEvents();
        d.hide();
    }

    std::vector<Box> boxes;
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
};

TEST_F(FrameDialogsFirstShow, FirstShowBuildsItAsItLooked)
{
    for (const Dialog_Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Open_Project(c.model);
        std::unique_ptr<TPlexarDialog> d(c.make());
        // The size is already right before anything is built.
        EXPECT_EQ(d->size(), c.size);

        Show_And_Close(*d);
        EXPECT_EQ(d->size(), c.size);
        for (const Control_Look& look : c.look) {
            SCOPED_TRACE(look.name);
            const auto* w = d->findChild<QWidget*>(QLatin1String(look.name));
            ASSERT_NE(w, nullptr);
            // Positions are relative to the parent widget.
            EXPECT_EQ(w->pos(), look.geometry.topLeft());
            // A width of 0 or less marks a control whose size is not checked.
            if (look.geometry.width() > 0) {
                EXPECT_EQ(w->size(), look.geometry.size());
            }
            if (look.caption) {
                EXPECT_EQ(S(Caption_Of(w)), S(LT(*look.caption)));
            }
        }
    }
}

TEST_F(FrameDialogsFirstShow, LanguageChangeBeforeTheFirstShowReachesTheBuiltCaptions)
{
    for (const Dialog_Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Open_Project(c.model);
        // Resets the text the previous case replaced, so creation_text is the English one.
        Build_English_Texts();
        const QString creation_text = LT(c.lang_text);
        std::unique_ptr<TPlexarDialog> d(c.make());
        // The text is changed after the dialog is created and before it is shown.
        Lang_Texts[static_cast<int>(c.lang_text)] = QStringLiteral("Changed text");
        // The language change applies the texts of the dialogs that follow it; the Kalvo map is
        // not among them.
        if (!c.creation_texts)
            d->Set_Lang();

        Show_And_Close(*d);
        const auto* w = d->findChild<QWidget*>(QLatin1String(c.lang_control));
        ASSERT_NE(w, nullptr);
        // The Kalvo map keeps the caption it had at creation; every other dialog shows the changed
        // text.
        EXPECT_EQ(S(Caption_Of(w)), c.creation_texts ? S(creation_text) : "Changed text");
    }
    // Restores the English texts for whatever runs next.
    Build_English_Texts();
}

TEST_F(FrameDialogsFirstShow, PublicCallsOnADialogNeverShownWorkAsOnABuiltOne)
{
    for (const Dialog_Case& c : Cases()) {
        for (const Call& call : c.calls) {
            SCOPED_TRACE(std::string(c.name) + "::" + call.name);
            // The same call on a dialog never built and on a built one, each in a fresh project.
            QString states[2];
            for (int built = 0; built < 2; ++built) {
                // A fresh project each run, so files written by one run cannot reach the other.
                Open_Project(c.model);
                boxes.clear();
                std::unique_ptr<TPlexarDialog> d(c.make());
                if (auto* map = qobject_cast<TFConf_Regs_Kalvo*>(d.get())) {
                    // As the request editors fill the map dialog before showing it.
                    map->Show_Type = 0;
                    map->STR_SlaveID = QStringLiteral("1");
                    map->STR_Address = QStringLiteral("100");
                    map->STR_Type = QStringLiteral("Holding Register");
                    map->STR_NPoint = QStringLiteral("3");
                    map->STR_Conf_Points = QStringLiteral("[1,2][3,4]");
                }
                if (built)
                    d->Ensure_Built();
                else
                    ASSERT_FALSE(d->Is_Built());
                const QString returned = call.run(*d);
                // Lets the events posted by the call run before the state is taken.
                QApplication::processEvents();
                // Builds the never-built dialog too, so both dumps list the controls; on the built
                // one this changes nothing.
                d->Ensure_Built();
                QString boxes_text;
                for (const Box& b : boxes)
                    boxes_text += QString::number(int(b.kind)) + QLatin1Char(' ') + b.text + QLatin1Char('\n');
                states[built] = QStringLiteral("returned %1\n%2\nboxes:\n%3files:\n%4").arg(returned, Dump(*d), boxes_text, Project_Files());
                // The two runs use different folders, so the folder path is replaced by a fixed
                // mark before comparing.
                states[built].replace(Project_Folder, QStringLiteral("<project>"));
            }
            // The state holds the controls.
            EXPECT_TRUE(states[1].contains(QLatin1String(c.look.front().name)));
            EXPECT_EQ(S(states[0]), S(states[1]));
        }
    }
}

} // namespace
