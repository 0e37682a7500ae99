/*
 * Converts between the frame tables, the map files and the in-memory Frame_List that the map
 * dialogs edit. Loading runs Load_Frame_List first, so frame positions exist, then
 * Load_Register_Map appends each map row to the frame the row names and drops rows that point
 * outside the list. Saving flattens the list through Register_Map_Rows into rows in schema
 * attribute order and writes them with Write_Table_File. The layout, and with it the attribute
 * names and how byte positions are packed, depends on the direction and on whether the model is
 * Luntar. The remaining helpers build list texts and check register indexes for the dialogs.
 */
#include "editors/core/register_map.h"

#include "ground/model_codes.h"
#include "project/schema/project_schema.h"
#include "project/table_file.h"
#include "ground/text_number.h"
#include "state/ULanguage.h"

#include <cstdint>

Map_Layout Layout_For(Map_Direction direction, int model)
{
    // Luntar maps use their own pair of layouts; every other model shares Define_Rec and
    // Define_Trans.
    const bool luntar = model == MODEL_LUNTAR;
    if (direction == Map_Direction::Receive)
        return luntar ? Map_Layout::RInfoCob : Map_Layout::Define_Rec;
    return luntar ? Map_Layout::TInfoCob : Map_Layout::Define_Trans;
}

QString Map_Root_Name(Map_Layout layout)
{
    return Map_Table_Schema(layout).root;
}

QStringList Map_Attributes(Map_Layout layout)
{
    return Map_Table_Schema(layout).attributes;
}

int Offered_Bytes(const TJ1939_Frame& frame)
{
    // A negative count, such as "-3" in a hand-edited table, offers no bytes rather than giving a
    // negative list size.
    if (frame.Num_Byte < 0)
        return 0;
    return frame.Num_Byte > Max_Offered_Bytes ? Max_Offered_Bytes : frame.Num_Byte;
}

QStringList Byte_List_Items(int count, const QString& none_text, const QString& byte_text)
{
    QStringList items;
    // One extra slot for the none item at index 0, so item n stands for data byte n, the same
    // numbering HiPart and LoPart use, where 0 means none.
    items.reserve(count + 1);
    items.append(none_text);
    for (int n = 1; n <= count; ++n)
        items.append(byte_text + QString::number(n));
    return items;
}

namespace {

bool Is_Y(const QString& text)
{
    // Case and surrounding spaces are ignored, so " y " counts as ticked.
    return Upper_Ascii(Trim(text)) == QLatin1String("Y");
}

TJ1939_Frame Frame_From_Row(Map_Direction direction, int model, const Xml_Row_View& row)
{
    const bool luntar = model == MODEL_LUNTAR;
    // Luntar files use the variant attribute names; all other models use the common ones.
    const Naming naming = luntar ? Naming::Variant : Naming::Common;
    const auto rx = [naming](J1939_Rx_Column c) { return J1939_Rx_Attribute(naming, c); };
    const auto tx = [naming](J1939_Tx_Column c) { return J1939_Tx_Attribute(naming, c); };
    TJ1939_Frame f;
    if (direction == Map_Direction::Receive) {
        f.Data_Page = row.Value(rx(RX_COL_DATA_PAGE));
        f.PGN = row.Value(rx(RX_COL_PGN));
        f.Source_Address = row.Value(rx(RX_COL_SOURCE));
        const QString multi = row.Value(rx(RX_COL_MULTI_FRAME));
        const QString count = row.Value(rx(RX_COL_NUM_BYTES));
        // Without multi-frame the frame is a single frame of 8 bytes; with it the typed count is
        // used, and text that does not read as a number gives 0, so such a frame offers no bytes.
        f.Num_Byte = Is_Y(multi) ? Str_To_Int_Def(count, 0) : 8;
    } else {
        f.Priority = row.Value(tx(TX_COL_PRIORITY));
        f.Data_Page = row.Value(tx(TX_COL_DATA_PAGE));
        f.PGN = row.Value(tx(TX_COL_PGN));
        f.Source_Address = row.Value(tx(TX_COL_SOURCE));
        // The Atmel transmit editor writes no "NumByte": its frames offer 8 bytes.
        f.Num_Byte = luntar ? Str_To_Int_Def(row.Value(tx(TX_COL_NUM_BYTE)), 8) : 8;
    }
    return f;
}

int Int_Attr(const Xml_Row_View& row, const QString& name, int def)
{
    return Str_To_Int_Def(row.Value(name), def);
}

} // namespace

Map_Read Load_Frame_List(Map_Direction direction, int model, const QString& frame_file, Frame_List& frames)
{
    // The list is rebuilt from scratch, which also discards registers attached earlier, so a map
    // must be loaded after this call.
    frames.clear();
    const Xml_File file = Read_Table_File(frame_file);
    Map_Read r = Read_Report(file);
    for (const Xml_Row_View row : file.Row_Views())
        frames.append(Frame_From_Row(direction, model, row));
    return r;
}

Map_Read Load_Register_Map(Map_Direction direction, int model, const QString& map_file, Frame_List& frames)
{
    const Map_Layout layout = Layout_For(direction, model);
    const Xml_File file = Read_Table_File_Of(map_file, Map_Attributes(layout));
    Map_Read r = Read_Report(file);
    // The DMAP_* and IMAP_* column indexes pick attribute names from this list.
    const QStringList& a = Map_Table_Schema(layout).attributes;
    // Remembers which attribute named the frame, so that the report can point at it when the entry
    // is not shown.
    QString frame_attribute;
    // n counts rows from 0 in file order, for the report of unshown entries.
    int n = -1;
    for (const Xml_Row_View row : file.Row_Views()) {
        ++n;
        TMod_Reg reg;
        int k = -1;
        switch (layout) {
        case Map_Layout::Define_Rec:
        case Map_Layout::Define_Trans:
            frame_attribute = a.at(DMAP_COL_NUM_FRAME);
            // Define layouts store the frame position counted from 0; a missing or unreadable
            // value gives -1, which lies outside the list, so the entry is dropped.
            k = Int_Attr(row, frame_attribute, -1);
            reg.Ind_Mod = row.Value(a.at(DMAP_COL_MOD_INDEX));
            reg.HiPart = Int_Attr(row, a.at(DMAP_COL_HI_PART), 0);
            reg.LoPart = Int_Attr(row, a.at(DMAP_COL_LO_PART), 0);
            if (layout == Map_Layout::Define_Trans)
                reg.Write = Int_Attr(row, a.at(DMAP_COL_SEND_ON_WRITE), 0);
            break;
        case Map_Layout::RInfoCob: {
            frame_attribute = a.at(IMAP_COL_NR_PDO);
            // InfoCob layouts number PDOs from 1, so PDO 1 becomes frame 0; a missing value gives
            // -1 - 1 = -2 and the entry is dropped.
            k = Int_Attr(row, frame_attribute, -1) - 1;
            reg.Ind_Mod = row.Value(a.at(IMAP_COL_INDEX));
            // Both byte numbers are packed in one 32-bit value: 131075 = 0x00020003 gives HiPart 2
            // and LoPart 3. The unsigned cast keeps the bits of a negative stored value, so the
            // shift does not sign-extend.
            const uint32_t p = static_cast<uint32_t>(Int_Attr(row, a.at(IMAP_COL_POS_COMP), 0));
            reg.HiPart = static_cast<int>(p >> 16);
            reg.LoPart = static_cast<int>(p & 0xFFFFu);
            break;
        }
        case Map_Layout::TInfoCob: {
            frame_attribute = a.at(IMAP_COL_NR_PDO);
            k = Int_Attr(row, frame_attribute, -1) - 1;
            reg.Ind_Mod = row.Value(a.at(IMAP_COL_INDEX));
            if (row.Has(a.at(IMAP_COL_HI_PART)) && row.Has(a.at(IMAP_COL_LO_PART))) {
                // Frames of more than 15 bytes do not fit PosComp's nibbles: the byte attributes win.
                reg.HiPart = Int_Attr(row, a.at(IMAP_COL_HI_PART), 0);
                reg.LoPart = Int_Attr(row, a.at(IMAP_COL_LO_PART), 0);
            } else {
                const int p = Int_Attr(row, a.at(IMAP_COL_POS_COMP), 0);
                // Here PosComp holds one nibble for each part: 0x23 = 35 gives HiPart 2 and LoPart
                // 3, which limits both to 0..15.
                reg.HiPart = (p >> 4) & 15;
                reg.LoPart = p & 15;
            }
            reg.Write = Int_Attr(row, a.at(IMAP_COL_WRITE), 0);
            break;
        }
        }
        // The out-of-range test is handed to Note_Unshown_Entry together with the row and the
        // attribute that named the frame; frames[k] below is reached only when it returns true.
        if (!Note_Unshown_Entry(r, file, n, a, k < 0 || k >= frames.size(), frame_attribute))
            continue;
        frames[k].Lista_Mod_Reg.append(reg);
    }
    return r;
}

Map_Show_Read Load_Frames_And_Map(Map_Direction direction, int model, const QString& frame_file,
                                  const QString& map_file, Frame_List& frames)
{
    Map_Show_Read r;
    // Frames are loaded first because the map's entries are placed by position into the list
    // loaded just before.
    r.frames = Load_Frame_List(direction, model, frame_file, frames);
    r.map = Load_Register_Map(direction, model, map_file, frames);
    return r;
}

QList<QStringList> Register_Map_Rows(Map_Layout layout, const Frame_List& frames)
{
    const Table_Schema& schema = Map_Table_Schema(layout);
    QList<QStringList> rows;
    // Entries are written frame by frame with the frame's current position, so reordering frames
    // changes which frame an entry names on the next load.
    for (int k = 0; k < frames.size(); ++k) {
        for (const TMod_Reg& reg : frames[k].Lista_Mod_Reg) {
            const QString hi = QString::number(reg.HiPart);
            const QString lo = QString::number(reg.LoPart);
            switch (layout) {
            case Map_Layout::Define_Rec:
                rows.append(Schema_Row(schema, {{DMAP_COL_NUM_FRAME, QString::number(k)}, {DMAP_COL_MOD_INDEX, reg.Ind_Mod},
                                                {DMAP_COL_HI_PART, hi}, {DMAP_COL_LO_PART, lo}}));
                break;
            case Map_Layout::Define_Trans:
                rows.append(Schema_Row(schema, {{DMAP_COL_NUM_FRAME, QString::number(k)}, {DMAP_COL_MOD_INDEX, reg.Ind_Mod},
                                                {DMAP_COL_HI_PART, hi}, {DMAP_COL_LO_PART, lo},
                                                {DMAP_COL_SEND_ON_WRITE, QString::number(reg.Write)}}));
                break;
            case Map_Layout::RInfoCob: {
                // A 32-bit value: high byte number in the upper half, low byte number in the lower.
                const int64_t p = static_cast<int64_t>(reg.HiPart) * 65536 + reg.LoPart;
                rows.append(Schema_Row(schema, {{IMAP_COL_INDEX, reg.Ind_Mod}, {IMAP_COL_NR_PDO, QString::number(k + 1)},
                                                {IMAP_COL_POS_COMP, QString::number(static_cast<int32_t>(static_cast<uint32_t>(p)))}}));
                break;
            }
            case Map_Layout::TInfoCob: {
                // Nibble packing: HiPart 2 and LoPart 3 give 35. Byte numbers above 15 do not fit
                // the nibbles, so HiPart and LoPart are also written as their own attributes, and
                // loading prefers those.
                const int64_t p = static_cast<int64_t>(reg.HiPart) * 16 + reg.LoPart;
                rows.append(Schema_Row(schema, {{IMAP_COL_INDEX, reg.Ind_Mod}, {IMAP_COL_NR_PDO, QString::number(k + 1)},
                                                {IMAP_COL_POS_COMP, QString::number(static_cast<int32_t>(static_cast<uint32_t>(p)))},
                                                {IMAP_COL_WRITE, QString::number(reg.Write)}, {IMAP_COL_HI_PART, hi}, {IMAP_COL_LO_PART, lo}}));
                break;
            }
            }
        }
    }
    return rows;
}

Op_Result Save_Register_Map(Map_Direction direction, int model, const QString& map_file, const Frame_List& frames)
{
    const Map_Layout layout = Layout_For(direction, model);
    // Each row pairs the layout's attribute names with values in the same order; Make_Table_Row
    // fills any missing value with empty text.
    const QStringList names = Map_Attributes(layout);
    QList<Table_Row_Out> rows;
    for (const QStringList& values : Register_Map_Rows(layout, frames))
        rows.append(Make_Table_Row(names, values));
    const Table_File_Write_Result w = Write_Table_File(map_file, Map_Root_Name(layout), rows);
    return Op_Result::Of(w.ok, w.error);
}

bool Check_Mod_Reg_in_Use(const Frame_List& frames, int ind_MR, int app_ind_J1939, int app_ind_MR)
{
    for (int k = 0; k < frames.size(); ++k) {
        const QList<TMod_Reg>& regs = frames[k].Lista_Mod_Reg;
        for (int i = 0; i < regs.size(); ++i) {
            // Skips the entry being edited, so keeping its own index is not reported as a
            // duplicate.
            if (k == app_ind_J1939 && i == app_ind_MR)
                continue;
            // Indexes are compared as numbers rather than as text.
            if (Str_To_Int_Def(regs[i].Ind_Mod, -1) == ind_MR)
                return true;
        }
    }
    return false;
}

QString Check_Mod_Reg_Index(Map_Direction direction, const Frame_List& frames, const QString& index_text, int frame,
                            int entry)
{
    const bool receive = direction == Map_Direction::Receive;
    const int index = Str_To_Int_Def(index_text, -1);
    // Text that does not read as a number gives -1 and fails this range test; the range 0..65535
    // is the same in both directions, and only the message differs.
    if (index < 0 || index > 65535)
        return LT(receive ? T_Error_Index_Of_Modbus_Register_Must_Be_Between_0_And_133 : T_Error_Index_Of_Modbus_Register_Must_Be_Between_0_And_159);
    // For a new entry (entry < 0) the frame is passed as -1 as well, so no existing entry is
    // excepted and every index already present counts as used.
    if (Check_Mod_Reg_in_Use(frames, index, entry < 0 ? -1 : frame, entry))
        return LT(receive ? T_Error_Index_Of_Modbus_Register_Is_Already_Used_134 : T_Error_Index_Of_Modbus_Register_Is_Already_Used_160);
    return QString();
}

QString Frame_Item_Text(Map_Direction direction, const TJ1939_Frame& frame)
{
    const QChar tab = QLatin1Char('\t');
    QString text;
    // Only transmit frames carry a priority, shown as the first field.
    if (direction == Map_Direction::Transmit)
        text = frame.Priority + tab;
    return text + frame.Data_Page + tab + frame.PGN + tab + frame.Source_Address;
}

QString Mod_Reg_Item_Text(const TMod_Reg& reg, const QString& none_text, const QString& byte_text)
{
    // A part of 0 shows none_text; any other n shows byte_text followed by n.
    auto part = [&](int n) { return QLatin1Char(' ') + (n == 0 ? none_text : byte_text + QString::number(n)) + QLatin1Char(';'); };
    return reg.Ind_Mod + QLatin1Char(';') + part(reg.HiPart) + part(reg.LoPart);
}

QString Map_None_Text(Map_Direction direction)
{
    return LT(direction == Map_Direction::Receive ? T_None_135 : T_None_161);
}

QString Map_Byte_Text(Map_Direction direction)
{
    return LT(direction == Map_Direction::Receive ? T_Byte_136 : T_Byte_162);
}
