// The grid editors cost nothing until their first show: a new dialog has its title and size but
// no grid or buttons; its first show builds them as they always were (grid, buttons, names,
// geometry, texts); a language change before that show gives the new texts at the build (the raw
// CAN frame editors keep the texts of their creation); and every public call that needs the
// controls works on a dialog never shown, with the same result as on a built one. That a new
// dialog holds no control and builds once, for every dialog of the registry, is tested in
// tests/shell/test_dialogs_first_show.cpp.
#include "editors/can/can_editors.h"
#include "editors/canopen/pdo_editors.h"
#include "editors/j1939/j1939_editors.h"
#include "editors/modbus_rtu/modbus_rtu_editors.h"
#include "editors/modbus_tcp/modbus_tcp_editors.h"
#include "project/table_file.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/dialog_registry.h"
#include "forms/message_box.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Factory = std::function<TGrid_Editor*()>;

// One editor dialog of the registry: its id, a factory, the object name its grid must get, and
// flags that choose the checks. model_dependent makes Models try every model, keeps_creation_texts
// marks the editors whose texts stay those of their creation, and map_button means it must be a
// TKalvo_Request_Editor with a Map button.
struct Editor_Kind {
    Dialog_Id id;
    Factory make;
    const char* grid_name; // object name of the grid (sga)
    bool model_dependent;  // its table depends on the model of its creation
    bool keeps_creation_texts;
    bool map_button; // the Kalvo request editors' Map button
};

// Seventeen editors. Each factory returns a new dialog that the caller owns and wraps in a
// unique_ptr.
std::vector<Editor_Kind> Editors()
{
    return {
        {Dialog_Id::FReceiveJ1939, [] { return new TFReceiveJ1939; }, "sga", true, false, false},
        {Dialog_Id::FReceive_J1939_Daskel, [] { return new TFReceive_J1939_Daskel; }, "sga", true, false, false},
        {Dialog_Id::FReceive_J1939_Frame_Vendra, [] { return new TFReceive_J1939_Frame_Vendra; }, "sga", true, false, false},
        {Dialog_Id::FTransmitJ1939, [] { return new TFTransmitJ1939; }, "sga", true, false, false},
        {Dialog_Id::FTransmit_J1939_Daskel, [] { return new TFTransmit_J1939_Daskel; }, "sga", true, false, false},
        {Dialog_Id::FTransmit_J1939_Frame_Vendra, [] { return new TFTransmit_J1939_Frame_Vendra; }, "sga", true, false, false},
        {Dialog_Id::FTransmit_J1939_Frame_Atmel_Luntar, [] { return new TFTransmit_J1939_Frame_Atmel_Luntar; }, "sga", true,
         false, false},
        {Dialog_Id::FModbusWriteRequest, [] { return new TFModbusWriteRequest; }, "ACG_Modbus_Write", false, false, false},
        {Dialog_Id::FModbusReadRequest, [] { return new TFModbusReadRequest; }, "ACG_Modbus_Read", false, false, false},
        {Dialog_Id::FModbusReadRequest_DM1_J1939, [] { return new TFModbusReadRequest_DM1_J1939; }, "ACG_Modbus_Read", false,
         false, false},
        {Dialog_Id::FDefineDM1_J1939, [] { return new TFDefineDM1_J1939; }, "ACG", false, false, false},
        {Dialog_Id::FReceive_CAN_Frames, [] { return new TFReceive_CAN_Frames; }, "sga", false, true, false},
        {Dialog_Id::FTransmit_CAN_Frames, [] { return new TFTransmit_CAN_Frames; }, "sga", false, true, false},
        {Dialog_Id::FModbusReadReq_Kalvo, [] { return new TFModbusReadReq_Kalvo; }, "ACG_Modbus_Read", true, false, true},
        {Dialog_Id::FModbusWriteReq_Kalvo, [] { return new TFModbusWriteReq_Kalvo; }, "ACG_Modbus_Write", true, false, true},
        {Dialog_Id::FDefine_TPDO, [] { return new TFDefine_TPDO; }, "sga", false, false, false},
        {Dialog_Id::FDefine_RPDO, [] { return new TFDefine_RPDO; }, "sga", false, false, false},
    };
}

// An editor whose table depends on its creation model is checked under every entry of All_Models;
// any other is checked once, under MODEL_LUNTAR.
QList<int> Models(const Editor_Kind& e)
{
    if (!e.model_dependent)
        return {MODEL_LUNTAR};
    return QList<int>(std::begin(All_Models), std::end(All_Models));
}

// Gives the "dialog name / model name" label used in the failure traces.
QString Label(const Editor_Kind& e, int model)
{
    return QStringLiteral("%1 / %2").arg(QLatin1String(Dialog_Name(e.id)), Model_Name(model));
}

QString Header_Text(const Grid_Column& c)
{
    // The header a column must show: its text from Lang_Texts as Text_Or resolves it, with
    // fixed_header as the fallback.
    return Text_Or(c.header_text, c.fixed_header);
}

// The entry of Lang_Texts that a text stands at (-1: no text).
int Index_Of(std::optional<Text_Id> id)
{
    return id ? static_cast<int>(*id) : -1;
}

// SetUp points the project folder at the temporary folder so table files are written there. It
// records only message texts, and TearDown also empties the dialog registry that some tests fill.
class GridFirstBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Build_English_Texts();
        Project_Folder = dir.path();
        SW_Code_Text = QStringLiteral("SWLuntar");
        Record_Message_Texts(boxes);
    }
    void TearDown() override
    {
        Set_Message_Hook(nullptr);
        Clear_Dialogs();
        Reset_Shared_State();
    }
    void Use_Model(int model)
    {
        // Each test sets the model before creating a dialog, because some editors take their table
        // from the model of their creation.
        Device_Model = model;
        Set_Files();
    }
    // The built dialog as it always looked: grid, button panel and buttons at their places,
    // with the current interface texts.
    void Expect_Built_As_Before(TGrid_Editor& d, const Editor_Kind& e, const QString& label)
    {
        // Expects the layout that a build gives. The grid spans from y 62 down to the 41-pixel
        // button panel at the bottom. OK and Cancel are 100 by 27, at width − 216 and width − 108;
        // at a width of 600 they stand at x 384 and 492, ending 8 pixels short of the edge.
        SCOPED_TRACE(label.toStdString());
        const Grid_Editor_Config& cfg = d.Config();
        ASSERT_NE(d.sga, nullptr);
        ASSERT_NE(d.Btn_OK, nullptr);
        ASSERT_NE(d.Btn_Cancel, nullptr);
        ASSERT_NE(d.L_SW_Desc, nullptr);
        EXPECT_EQ(d.size(), QSize(cfg.width, cfg.height));
        EXPECT_EQ(d.windowTitle(), Text_Or(cfg.caption_text, QString()));
        EXPECT_EQ(d.L_SW_Desc->text(), Text_Or(cfg.desc_text, QString()));

        EXPECT_EQ(d.sga->objectName(), QLatin1String(e.grid_name));
        EXPECT_EQ(d.sga->geometry(), QRect(0, 62, cfg.width, cfg.height - 62 - 41));
        ASSERT_GT(cfg.table.columns.size(), 0);
        // One column more than the table has, because grid column 0 shows the row numbers under
        // number_header.
        EXPECT_EQ(d.sga->columnCount(), cfg.table.columns.size() + 1);
        EXPECT_EQ(d.sga->Data_Rows(), cfg.table.rows);
        EXPECT_EQ(d.sga->Header(0), Text_Or(cfg.number_header_text, cfg.number_header));
        for (int i = 0; i < cfg.table.columns.size(); ++i)
            EXPECT_EQ(d.sga->Header(i + 1), Header_Text(cfg.table.columns[i])) << i;

        EXPECT_EQ(d.P_Button->geometry(), QRect(0, cfg.height - 41, cfg.width, 41));
        EXPECT_EQ(d.Btn_OK->parentWidget(), d.P_Button);
        EXPECT_EQ(d.Btn_OK->geometry(), QRect(cfg.width - 216, 7, 100, 27));
        EXPECT_EQ(d.Btn_Cancel->geometry(), QRect(cfg.width - 108, 7, 100, 27));
        EXPECT_EQ(d.Btn_OK->text(), Text_Or(cfg.ok_text, QStringLiteral("OK")));
        EXPECT_EQ(d.Btn_Cancel->text(), Text_Or(cfg.cancel_text, QStringLiteral("Cancel")));
        // A Delete button exists exactly when a delete text is configured, and the Insert button
        // likewise with its own text.
        EXPECT_EQ(d.Btn_DelRow != nullptr, cfg.del_row_text.has_value());
        if (d.Btn_DelRow) {
            EXPECT_EQ(d.Btn_DelRow->geometry(), QRect(8, 7, 100, 27));
            EXPECT_EQ(d.Btn_DelRow->text(), Text_Or(cfg.del_row_text));
        }
        EXPECT_EQ(d.Btn_InsRow != nullptr, cfg.ins_row_text.has_value());
        if (d.Btn_InsRow) {
            // Insert takes the second slot, 116 = 8 + 100 + 8, when there is a Delete button, and
            // otherwise the first slot at 8.
            EXPECT_EQ(d.Btn_InsRow->geometry().topLeft(), QPoint(d.Btn_DelRow ? 116 : 8, 7));
            EXPECT_EQ(d.Btn_InsRow->text(), Text_Or(cfg.ins_row_text));
        }
        auto* kalvo = qobject_cast<TKalvo_Request_Editor*>(&d);
        EXPECT_EQ(kalvo != nullptr, e.map_button);
        if (kalvo) {
            ASSERT_NE(kalvo->Btn_RegMap, nullptr);
            EXPECT_EQ(kalvo->Btn_RegMap->parentWidget(), d.P_Button);
            // The Map button takes the third slot of the panel, 224 = 116 + 108.
            EXPECT_EQ(kalvo->Btn_RegMap->geometry(), QRect(224, 7, 100, 27));
            EXPECT_EQ(kalvo->Btn_RegMap->text(), QStringLiteral("Map"));
        }
        // Double click on a cell still reaches the editor's hook.
        EXPECT_TRUE(static_cast<bool>(d.sga->Double_Click_Hook));
    }
    QTemporaryDir dir;
    std::vector<QString> boxes;
};

// For every editor and model, a new dialog has neither a grid nor an OK button, yet it already has
// its title and size. Its first show builds everything, and reject closes it before the next one
// is made.
TEST_F(GridFirstBuild, NewDialogHasNoGridAndItsFirstShowBuildsItAsBefore)
{
    for (const Editor_Kind& e : Editors()) {
        for (int model : Models(e)) {
            Use_Model(model);
            const QString label = Label(e, model);
            std::unique_ptr<TGrid_Editor> d(e.make());
            EXPECT_EQ(d->sga, nullptr) << label.toStdString();
            EXPECT_EQ(d->Btn_OK, nullptr) << label.toStdString();
            // The window title and size are there before the build.
            EXPECT_EQ(d->windowTitle(), Text_Or(d->Config().caption_text, QString())) << label.toStdString();
            EXPECT_EQ(d->size(), QSize(d->Config().width, d->Config().height)) << label.toStdString();

            d->show();
            QApplication::processEvents();
            Expect_Built_As_Before(*d, e, label);
            d->reject();
        }
    }
    // Shown as the program shows it (Show_Dialog, the window shown modally), it looks the same.
    Use_Model(MODEL_LUNTAR);
    TFModbusWriteRequest d;
    Register_Dialog(Dialog_Id::FModbusWriteRequest, &d);
    // Show_Dialog shows the dialog modally, so this zero-delay timer fires inside that modal loop
    // and ends it with a reject.
    QTimer::singleShot(0, &d, [&d] { d.reject(); });
    EXPECT_EQ(Show_Dialog(Dialog_Id::FModbusWriteRequest), QDialog::Rejected);
    const std::vector<Editor_Kind> editors = Editors();
    const auto kind = std::find_if(editors.begin(), editors.end(),
                                   [](const Editor_Kind& e) { return e.id == Dialog_Id::FModbusWriteRequest; });
    ASSERT_NE(kind, editors.end());
    Expect_Built_As_Before(d, *kind, QStringLiteral("Show_Dialog"));
}

// Lang_Texts is restored to English at the start of each round, so each round changes the English
// texts only. The dialog is registered before Change_Language, so the change is applied to a
// registered dialog that has never been shown.
TEST_F(GridFirstBuild, LanguageChangeBeforeTheFirstShowGivesTheNewTextsAtTheBuild)
{
    const QStringList english = Lang_Texts;
    for (const Editor_Kind& e : Editors()) {
        for (int model : Models(e)) {
            Lang_Texts = english;
            Use_Model(model);
            const QString label = Label(e, model);
            SCOPED_TRACE(label.toStdString());
            std::unique_ptr<TGrid_Editor> d(e.make());
            Register_Dialog(e.id, d.get());
            const Grid_Editor_Config& cfg = d->Config();
            // A new language: every text the dialog uses changes.
            QList<int> used;
            // Collects the Lang_Texts index of every text the dialog and its column headers use.
            // An unset text gives −1 and is skipped. Every other index i becomes "fr" followed by
            // i; index 264, for example, becomes fr264.
            for (const std::optional<Text_Id>& t : {cfg.caption_text, cfg.desc_text, cfg.number_header_text, cfg.ok_text, cfg.cancel_text,
                                                    cfg.del_row_text, cfg.ins_row_text})
                used << Index_Of(t);
            for (const Grid_Column& c : cfg.table.columns)
                used << Index_Of(c.header_text);
            for (int i : used) {
                if (i >= 0)
                    Lang_Texts[i] = QStringLiteral("fr%1").arg(i);
            }
            Change_Language();
            // The title follows the change at once, except on the editors that keep their creation
            // texts, which keep the English title.
            EXPECT_EQ(d->windowTitle(), e.keeps_creation_texts ? english.value(Index_Of(cfg.caption_text))
                                                               : QStringLiteral("fr%1").arg(Index_Of(cfg.caption_text)));

            d->show();
            QApplication::processEvents();
            // Expect_Built_As_Before reads the expected texts from Lang_Texts, so English is put
            // back for the check and the changed texts are restored afterwards.
            if (e.keeps_creation_texts) {
                // The texts of the dialog's creation, as at the start of the program.
                const QStringList changed = Lang_Texts;
                Lang_Texts = english;
                Expect_Built_As_Before(*d, e, label);
                Lang_Texts = changed;
                EXPECT_EQ(d->windowTitle(), english.value(Index_Of(cfg.caption_text)));
            } else {
                Expect_Built_As_Before(*d, e, label);
                EXPECT_EQ(d->windowTitle(), QStringLiteral("fr%1").arg(Index_Of(cfg.caption_text)));
                // An editor with no cancel text keeps the default Cancel in any language.
                EXPECT_EQ(d->Btn_Cancel->text(), cfg.cancel_text ? QStringLiteral("fr%1").arg(Index_Of(cfg.cancel_text))
                                                                       : QStringLiteral("Cancel"));
            }
            d->reject();
            // Empties the registry before d is destroyed at the end of the round.
            Clear_Dialogs();
        }
    }
}

// The public calls that need the controls, each made on a dialog never shown and on a built
// one: the same rows, the same result and the same messages.
TEST_F(GridFirstBuild, PublicCallsWorkOnADialogNeverShown)
{
    // Each call returns false where the dialog has no such call.
    struct Call {
        const char* name;
        std::function<bool(TGrid_Editor&)> run;
    };
    const std::vector<Call> calls = {
        {"FormShow", [](TGrid_Editor& d) { return d.FormShow(), true; }},
        {"Controllo_dati", [](TGrid_Editor& d) { return d.setProperty("checked", d.Controllo_dati()), true; }},
        {"Btn_OKClick", [](TGrid_Editor& d) { return d.Btn_OKClick(), true; }},
        {"Btn_DelRowClick", [](TGrid_Editor& d) { return d.Btn_DelRowClick(), true; }},
        {"Btn_InsRowClick", [](TGrid_Editor& d) { return d.Btn_InsRowClick(), true; }},
        {"Delete_Row", [](TGrid_Editor& d) { return d.Delete_Row(1), true; }},
        {"Insert_Row", [](TGrid_Editor& d) { return d.Insert_Row(1), true; }},
        {"Set_Map", [](TGrid_Editor& d) {
             auto* k = qobject_cast<TKalvo_Request_Editor*>(&d);
             // The && operator calls Set_Map only when the dialog is a Kalvo request editor.
             return k && (k->Set_Map(1), true);
         }},
        {"Btn_RegMapClick", [](TGrid_Editor& d) {
             auto* k = qobject_cast<TKalvo_Request_Editor*>(&d);
             return k && (k->Btn_RegMapClick(), true);
         }},
        {"ACG_Modbus_ReadDblClickCell", [](TGrid_Editor& d) {
             auto* r = qobject_cast<TFModbusReadReq_Kalvo*>(&d);
             // Stores whether the double click was taken as the property taken.
             return r && (r->setProperty("taken", r->ACG_Modbus_ReadDblClickCell(1, Col(RTUR_COL_MAP))), true);
         }},
        {"ACG_Modbus_WriteDblClickCell", [](TGrid_Editor& d) {
             auto* w = qobject_cast<TFModbusWriteReq_Kalvo*>(&d);
             return w && (w->setProperty("taken", w->ACG_Modbus_WriteDblClickCell(1, Col(RTUW_COL_MAP))), true);
         }},
    };
    // What one call leaves behind: whether the dialog got built, its grid rows (read only when
    // built), both properties, the dialog result, the file's bytes and the recorded messages.
    struct Outcome {
        bool built = false;
        Grid_Rows rows;
        QVariant checked, taken;
        int result = 0;
        QByteArray file;
        std::vector<QString> boxes;
    };
    for (const Editor_Kind& e : Editors()) {
        for (int model : Models(e)) {
            Use_Model(model);
            const QString label = Label(e, model);
            // A table file with two rows, from a built dialog's grid: the loads have rows to show.
            QString path;
            {
                // A built dialog fills rows 1 and 2 of every column with their row number, 1 and
                // 2, and writes them as its table file. The dialog is destroyed at the end of the
                // block.
                std::unique_ptr<TGrid_Editor> source(e.make());
                source->Ensure_Built();
                path = source->Config().file_path();
                for (int row = 1; row <= 2; ++row) {
                    for (int col = 1; col <= source->Config().table.columns.size(); ++col)
                        source->sga->Set_Cell(col, row, QString::number(row));
                }
                const Grid_Table& table = source->Config().table;
                ASSERT_TRUE(Write_Table_File(path, table.root, Grid_File_Rows(table, source->sga->Rows())).ok);
            }
            // Each run writes these bytes back first, because a call such as OK can rewrite the
            // file.
            const QByteArray original = Read_Test_File(path);
            for (const Call& call : calls) {
                bool applies = true;
                // Makes a fresh dialog for each run, built first only when build_first is set, so
                // the two runs differ only in the build.
                auto run = [&](bool build_first) {
                    Write_Test_File(path, original);
                    boxes.clear();
                    std::unique_ptr<TGrid_Editor> d(e.make());
                    if (build_first)
                        d->Ensure_Built();
                    applies = call.run(*d);
                    QApplication::processEvents();
                    Outcome o;
                    o.built = d->Is_Built();
                    if (applies && o.built)
                        o.rows = d->sga->Rows();
                    o.checked = d->property("checked");
                    o.taken = d->property("taken");
                    o.result = d->result();
                    o.file = Read_Test_File(path);
                    o.boxes = boxes;
                    return o;
                };
                const std::string where = (label + QStringLiteral(" ") + QLatin1String(call.name)).toStdString();
                // The run without a build comes first and sets applies. A call the dialog lacks is
                // skipped before the built run.
                const Outcome lazy = run(false);
                if (!applies)
                    continue;
                const Outcome built = run(true);
                // The call must have built the never-shown dialog itself, and the built run must
                // have loaded the file's rows.
                EXPECT_TRUE(lazy.built) << where;
                EXPECT_FALSE(built.rows.isEmpty()) << where;
                EXPECT_EQ(lazy.rows, built.rows) << where;
                EXPECT_EQ(lazy.checked, built.checked) << where;
                EXPECT_EQ(lazy.taken, built.taken) << where;
                EXPECT_EQ(lazy.result, built.result) << where;
                EXPECT_EQ(lazy.file, built.file) << where;
                EXPECT_EQ(lazy.boxes, built.boxes) << where;
            }
        }
    }
}

} // namespace
