/*
 * Loads and saves the server SDOs of one direction and validates a typed index/sub-index pair.
 * Loading must run frames first: Load_SDO_Frames clears and refills the frame list, then Load_SDOs
 * appends each SDO row to the frame its "NrPdo" names. Saving flattens the list back to rows,
 * numbering frames from 1, so a load-save cycle keeps each SDO on the same frame row. The display
 * helpers format frames, SDOs, the size list and the caption.
 */
#include "editors/core/canopen_server_sdo.h"

#include "editors/core/register_map.h"
#include "project/schema/project_schema.h"
#include "ground/text_number.h"
#include "state/ULanguage.h"

namespace Server_SDO {

namespace {

int Int_Attr(const Xml_Row_View& row, const QString& name, int def)
{
    return Str_To_Int_Def(row.Value(name), def);
}

// Texts of the two editors: the write editor's block is one longer (its send label).
Text_Id Index_Range_Text(SDO_Direction d) { return d == SDO_Direction::Read ? T_Error_Index_Of_SDO_Must_Be_Between_0x2000_And_0x5FFF_472 : T_Error_Index_Of_SDO_Must_Be_Between_0x2000_And_0x5FFF_497; }
Text_Id Sub_Range_Text(SDO_Direction d) { return d == SDO_Direction::Read ? T_Error_SubIndex_Of_SDO_Must_Be_Between_0_And_255_473 : T_Error_SubIndex_Of_SDO_Must_Be_Between_0_And_255_498; }
Text_Id Used_Text(SDO_Direction d) { return d == SDO_Direction::Read ? T_Error_Index_And_SubIndex_Of_SDO_Is_Already_Used_474 : T_Error_Index_And_SubIndex_Of_SDO_Is_Already_Used_499; }

} // namespace

namespace {
const Table_Schema& SDO_Schema(SDO_Direction direction)
{
    // Read and write use separate schemas, so roots and attribute lists come from the direction
    // alone.
    return CANopen_Table_Schema(direction == SDO_Direction::Read ? CANopen_Table::SDO_Server_Read
                                                                 : CANopen_Table::SDO_Server_Write);
}
} // namespace

QString SDO_Root_Name(SDO_Direction direction)
{
    return SDO_Schema(direction).root;
}

QStringList SDO_Attributes(SDO_Direction direction)
{
    return SDO_Schema(direction).attributes;
}

SDO_Read Load_SDO_Frames(SDO_Direction direction, const QString& frame_file, SDO_Frame_List& frames)
{
    // The list is rebuilt from scratch, which also drops any SDOs attached from an earlier load.
    frames.clear();
    const Xml_File file = Read_Table_File(frame_file);
    SDO_Read r = Read_Report(file);
    const auto rx = [](J1939_Rx_Column c) { return J1939_Rx_Attribute(Naming::Common, c); };
    for (const Xml_Row_View row : file.Row_Views()) {
        TJ1939_Frame f;
        f.Data_Page = row.Value(rx(RX_COL_DATA_PAGE));
        f.PGN = row.Value(rx(RX_COL_PGN));
        f.Source_Address = row.Value(rx(RX_COL_SOURCE));
        f.Num_Byte = 8;
        // Only read SDOs honour a transport-protocol row's byte count; " y " counts as "Y" after
        // trim and upper-casing.
        if (direction == SDO_Direction::Read && Upper_Ascii(Trim(row.Value(rx(RX_COL_MULTI_FRAME)))) == QLatin1String("Y"))
            f.Num_Byte = Str_To_Int_Def(row.Value(rx(RX_COL_NUM_BYTES)), 0);
        frames.append(f);
    }
    return r;
}

SDO_Read Load_SDOs(SDO_Direction direction, const QString& sdo_file, SDO_Frame_List& frames)
{
    const QStringList& a = SDO_Schema(direction).attributes;
    const Xml_File file = Read_Table_File_Of(sdo_file, a);
    SDO_Read r = Read_Report(file);
    // n counts every row from 0, including skipped ones, so it matches the file's row position
    // passed to Note_Unshown_Entry.
    int n = -1;
    for (const Xml_Row_View row : file.Row_Views()) {
        ++n;
        // "NrPdo" is 1-based; "3" gives k = 2, the third frame. A missing value gives -1 - 1 = -2,
        // which is out of range.
        const int k = Int_Attr(row, a.at(SDO_COL_NR_PDO), -1) - 1;
        // A row whose frame is out of range is handed to Note_Unshown_Entry; when that returns
        // false, the row is skipped and never touches frames[k].
        if (!Note_Unshown_Entry(r, file, n, a, k < 0 || k >= frames.size(), a.at(SDO_COL_NR_PDO)))
            continue;
        TSDO s;
        s.Index = row.Value(a.at(SDO_COL_INDEX));
        s.SubIndex = row.Value(a.at(SDO_COL_SUB_INDEX));
        s.Dimension = Int_Attr(row, a.at(SDO_COL_DIMENSION), 0);
        s.Byte1 = Int_Attr(row, a.at(SDO_COL_B1), 0);
        s.Byte2 = Int_Attr(row, a.at(SDO_COL_B1 + 1), 0);
        s.Byte3 = Int_Attr(row, a.at(SDO_COL_B1 + 2), 0);
        s.Byte4 = Int_Attr(row, a.at(SDO_COL_B1 + 3), 0);
        if (direction == SDO_Direction::Write)
            s.Send_on_Write = Int_Attr(row, a.at(SDO_COL_SEND_SDO), 0);
        // SDOs append in file order, which is the list order SDO_File_Rows writes back.
        frames[k].Lista_SDOs.append(s);
    }
    return r;
}

SDO_Show_Read Load_Frames_And_SDOs(SDO_Direction direction, const QString& frame_file, const QString& sdo_file,
                                   SDO_Frame_List& frames)
{
    SDO_Show_Read r;
    // The SDO pass indexes the freshly loaded frames, so this order is required; with an empty
    // frame table, every SDO row is out of range.
    r.frames = Load_SDO_Frames(direction, frame_file, frames);
    r.sdos = Load_SDOs(direction, sdo_file, frames);
    return r;
}

QList<Table_Row_Out> SDO_File_Rows(SDO_Direction direction, const SDO_Frame_List& frames)
{
    const QStringList names = SDO_Attributes(direction);
    QList<Table_Row_Out> rows;
    for (int k = 0; k < frames.size(); ++k) {
        for (const TSDO& s : frames[k].Lista_SDOs) {
            // NrPdo is written as k + 1, the inverse of the load's "- 1".
            QStringList values = Schema_Row(SDO_Schema(direction),
                                            {{SDO_COL_NR_PDO, QString::number(k + 1)}, {SDO_COL_INDEX, s.Index}, {SDO_COL_SUB_INDEX, s.SubIndex},
                                             {SDO_COL_DIMENSION, QString::number(s.Dimension)}, {SDO_COL_B1, QString::number(s.Byte1)},
                                             {SDO_COL_B1 + 1, QString::number(s.Byte2)}, {SDO_COL_B1 + 2, QString::number(s.Byte3)},
                                             {SDO_COL_B1 + 3, QString::number(s.Byte4)}});
            if (direction == SDO_Direction::Write)
                values[SDO_COL_SEND_SDO] = QString::number(s.Send_on_Write);
            rows.append(Make_Table_Row(names, values));
        }
    }
    return rows;
}

Op_Result Save_SDO_File(SDO_Direction direction, const QString& sdo_file, const SDO_Frame_List& frames)
{
    // Write failure and its error text pass straight into the Op_Result.
    const Table_File_Write_Result w = Write_Table_File(sdo_file, SDO_Root_Name(direction), SDO_File_Rows(direction, frames));
    return Op_Result::Of(w.ok, w.error);
}

bool Check_SDO_in_Use(const SDO_Frame_List& frames, int index, int subindex, int app_ind_J1939, int app_ind_MR)
{
    for (int k = 0; k < frames.size(); ++k) {
        const QList<TSDO>& sdos = frames[k].Lista_SDOs;
        for (int i = 0; i < sdos.size(); ++i) {
            if (k == app_ind_J1939 && i == app_ind_MR)
                continue;
            // Stored texts that do not parse read as -1 and so never match a valid pair.
            if (Str_To_Int_Def(sdos[i].Index, -1) == index && Str_To_Int_Def(sdos[i].SubIndex, -1) == subindex)
                return true;
        }
    }
    return false;
}

QString Check_SDO_Entry(SDO_Direction direction, const SDO_Frame_List& frames, const QString& index_text,
                        const QString& subindex_text, int frame, int entry)
{
    const int index = Str_To_Int_Def(index_text, -1);
    // An unparsable index reads as -1 and fails this range check rather than the later ones.
    if (index < SDO_Index_Min || index > SDO_Index_Max)
        return LT(Index_Range_Text(direction));
    const int sub = Str_To_Int_Def(subindex_text, -1);
    if (sub < 0 || sub > SDO_Sub_Index_Max)
        return LT(Sub_Range_Text(direction));
    // A new entry (entry < 0) passes frame -1, so it is compared against every existing SDO.
    if (Check_SDO_in_Use(frames, index, sub, entry < 0 ? -1 : frame, entry))
        return LT(Used_Text(direction));
    return QString();
}

QStringList SDO_Dimension_Items()
{
    // List order matches TSDO::Dimension codes: position 0 is 4 bytes, 1 is 2 bytes, 2 is 1 byte.
    return {QStringLiteral("4 Bytes"), QStringLiteral("2 Bytes"), QStringLiteral("1 Bytes")};
}

QString SDO_Editor_Caption(SDO_Direction direction)
{
    return LT(direction == SDO_Direction::Read ? T_Define_SDO_Server_In_Read : T_Define_SDO_Server_In_Write);
}

QString SDO_Frame_Text(const TJ1939_Frame& frame)
{
    return frame.Data_Page + QLatin1Char('\t') + frame.PGN + QLatin1Char('\t') + frame.Source_Address;
}

QString SDO_Item_Text(const TSDO& sdo)
{
    return QStringLiteral("Index : ") + sdo.Index + QStringLiteral("; ") + QStringLiteral("Sub : ") + sdo.SubIndex
        + QLatin1Char(';');
}

int SDO_Offered_Bytes(const TJ1939_Frame& frame)
{
    // Clamps into 0..Max_Offered_Bytes; a negative count gives 0, and a count above the cap gives
    // the cap.
    if (frame.Num_Byte < 0)
        return 0;
    return frame.Num_Byte > Max_Offered_Bytes ? Max_Offered_Bytes : frame.Num_Byte;
}

} // namespace Server_SDO
