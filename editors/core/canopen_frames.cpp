/*
 * Builds, loads, saves and checks a block of five J1939 frames whose layout differs per file: the
 * root name, which frames carry a priority, the size of the data-page list and the run of check
 * texts. Both layouts read and write their rows through the SDO-client table's column names.
 * Loading starts from the defaults and replaces a frame only when its row reads completely. Saving
 * goes through Five_Frame_Rows, and checking walks the frames in order and stops at the first
 * failure.
 */
#include "editors/core/canopen_frames.h"

#include "ground/text_number.h"
#include "project/schema/project_schema.h"
#include "state/ULanguage.h"

CANopen_J1939_Frame Default_Frame(int k)
{
    // The PGN pads only with a fixed prefix, so k = 1 gives "0x0001" and source address "0x01".
    CANopen_J1939_Frame f;
    f.PGN = QStringLiteral("0x000") + QString::number(k);
    f.SA = QStringLiteral("0x0") + QString::number(k);
    return f;
}

QList<CANopen_J1939_Frame> Default_Frames()
{
    QList<CANopen_J1939_Frame> frames;
    // Frames are numbered from 1 here, so frame k sits at list index k - 1.
    for (int k = 1; k <= Five_Frame_Count; ++k)
        frames.append(Default_Frame(k));
    return frames;
}

Five_Frames_Layout Client_SDO_Layout()
{
    Five_Frames_Layout l;
    l.root = CANopen_Table_Schema(CANopen_Table::SDO_Client).root;
    // Indexes 0, 2 and 3 are frames 1, 3 and 4, the request frames; frames 2 and 5 keep the
    // default true.
    l.has_priority[0] = false;
    l.has_priority[2] = false;
    l.has_priority[3] = false;
    l.data_page_items = 2;
    l.first_check_text = T_Error_In_Request_SDO_Read_PGN_Must_Be_Between_0x0000;
    return l;
}

Five_Frames_Layout Node_Guard_Frames_Layout()
{
    Five_Frames_Layout l;
    l.root = CANopen_Table_Schema(CANopen_Table::Node_Guard_J1939).root;
    l.data_page_items = 8;
    l.first_check_text = T_Error_In_Frame_J1939_1_PGN_Must_Be_Between_0x0000;
    return l;
}

namespace {
// A list position read from the file: a number of the list, else nothing.
bool List_Value(const QString& text, int items, int& value)
{
    // Accepts only 0..items - 1; for example, data page "2" fails against the client layout's two
    // items. On failure, value is left untouched.
    int v = -1;
    if (!Try_Str_To_Int(text, v) || v < 0 || v >= items)
        return false;
    value = v;
    return true;
}

bool Read_Frame(const Five_Frames_Layout& layout, int k, const Xml_Row_View& row, CANopen_J1939_Frame& f)
{
    // Both frame tables have the same columns.
    const QStringList& a = CANopen_Table_Schema(CANopen_Table::SDO_Client).attributes;
    const QString names[] = {a.at(FRAMES_COL_DATA_PAGE), a.at(FRAMES_COL_PGN), a.at(FRAMES_COL_SA),
                             a.at(FRAMES_COL_MNEMONIC)};
    // All four always-present attributes must exist before anything is read, so a partly written
    // row never half-fills f.
    for (const QString& n : names) {
        if (!row.Has(n))
            return false;
    }
    // Frames without a priority list skip the Priority attribute entirely, so its presence or
    // value does not matter there.
    if (layout.has_priority[k]) {
        if (!row.Has(a.at(FRAMES_COL_PRIORITY))
            || !List_Value(row.Value(a.at(FRAMES_COL_PRIORITY)), layout.priority_items, f.Priority))
            return false;
    }
    if (!List_Value(row.Value(a.at(FRAMES_COL_DATA_PAGE)), layout.data_page_items, f.Data_Page))
        return false;
    f.PGN = row.Value(a.at(FRAMES_COL_PGN));
    f.SA = row.Value(a.at(FRAMES_COL_SA));
    f.Mnemonic = row.Value(a.at(FRAMES_COL_MNEMONIC));
    return true;
}
} // namespace

Five_Frames_Read Load_Five_Frames(const Five_Frames_Layout& layout, const QString& path)
{
    Five_Frames_Read r;
    r.frames = Default_Frames();
    // One flag per frame, all false until its row reads, so from_file always has five entries.
    for (int k = 0; k < Five_Frame_Count; ++k)
        r.from_file.append(false);
    const Xml_File file = Read_Table_File_Named(path, layout.root, Five_Frame_Count);
    r.exists = file.exists;
    r.unreadable = file.exists && !file.well_formed;
    r.error = r.unreadable ? file.error : QString();
    r.root_found = file.root_found;
    // Rows past the fifth are ignored; with fewer rows, the remaining frames stay at their
    // defaults.
    for (int k = 0; k < Five_Frame_Count && k < static_cast<int>(file.rows.size()); ++k) {
        CANopen_J1939_Frame f; // priority 0 for a frame without a priority list
        // A row that fails leaves r.frames[k] at its default; the partly filled f is thrown away.
        if (Read_Frame(layout, k, file.Row(k), f)) {
            r.frames[k] = f;
            r.from_file[k] = true;
        }
    }
    return r;
}

QList<Table_Row_Out> Five_Frame_Rows(const Five_Frames_Layout& layout, const QList<CANopen_J1939_Frame>& frames)
{
    const Table_Schema& schema = CANopen_Table_Schema(CANopen_Table::SDO_Client);
    QList<Table_Row_Out> rows;
    for (int k = 0; k < Five_Frame_Count && k < frames.size(); ++k) {
        const CANopen_J1939_Frame& f = frames[k];
        // A frame without a priority list is written as "0" whatever its Priority holds.
        const int priority = layout.has_priority[k] ? f.Priority : 0;
        rows.append(Make_Table_Row(schema.attributes, Schema_Row(schema, {{FRAMES_COL_PRIORITY, QString::number(priority)},
                                                                          {FRAMES_COL_DATA_PAGE, QString::number(f.Data_Page)},
                                                                          {FRAMES_COL_PGN, f.PGN}, {FRAMES_COL_SA, f.SA},
                                                                          {FRAMES_COL_MNEMONIC, f.Mnemonic}})));
    }
    return rows;
}

Table_File_Write_Result Save_Five_Frames(const Five_Frames_Layout& layout, const QString& path,
                                         const QList<CANopen_J1939_Frame>& frames)
{
    return Write_Table_File(path, layout.root, Five_Frame_Rows(layout, frames));
}

QString Check_Five_Frames(const Five_Frames_Layout& layout, const QList<CANopen_J1939_Frame>& frames)
{
    // Check n of the run (two per frame: PGN, then SA).
    const auto check_text = [&layout](int n) {
        // Without a check-text run, a failing frame yields an empty text, the same as a pass.
        return layout.first_check_text ? LT(Text_In_Run(*layout.first_check_text, n)) : QString();
    };
    for (int k = 0; k < Five_Frame_Count && k < frames.size(); ++k) {
        const int pgn = Str_To_Int_Def(frames[k].PGN, -1);
        if (pgn < 0 || pgn > 0xFFFF)
            return check_text(2 * k);
        const int sa = Str_To_Int_Def(frames[k].SA, -1);
        if (sa < 0 || sa > 253)
            return check_text(2 * k + 1);
    }
    return QString();
}
