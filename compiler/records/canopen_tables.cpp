/*
 * Reads the rows of the CANopen tables (server SDOs read and written, transmit and receive PDOs,
 * node guarding) into records and writes each record through its field table. The readers take
 * only the row's own values. Frame_Index and Frame_Data_Offset are left to the caller, which
 * resolves the frame with SDO_Frame or PDO_Frame. Column names come from CANopen_Table_Schema,
 * picked by table and column constant, and the helpers Number, Flag and Flag_Required wrap that
 * lookup.
 */
#include "compiler/records/canopen_tables.h"

#include "compiler/core/conversions.h"
#include "project/schema/project_schema.h"

namespace {
using S = SDO_Server_Rec;
// Nine fields cover all 16 bytes; the four frame-byte references take two bytes each from 8 to 15.
const Record_Field<S> sdo_read[] = {
    {&S::Frame_Index, 0, 2, "Frame_Index"},
    {&S::Frame_Data_Offset, 2, 2, "Frame_Data_Offset"},
    {&S::Index, 4, 2, "Index"},
    {&S::SubIndex, 6, 1, "SubIndex"},
    {&S::Size, 7, 1, "Size"},
    {&S::B1, 8, 2, "B1"},
    {&S::B2, 10, 2, "B2"},
    {&S::B3, 12, 2, "B3"},
    {&S::B4, 14, 2, "B4"},
};
// This is the read layout plus a one-byte Send_SDO at 16. Bytes 17 to 19 have no field, but the
// entry size is still 20.
const Record_Field<S> sdo_write[] = {
    {&S::Frame_Index, 0, 2, "Frame_Index"},
    {&S::Frame_Data_Offset, 2, 2, "Frame_Data_Offset"},
    {&S::Index, 4, 2, "Index"},
    {&S::SubIndex, 6, 1, "SubIndex"},
    {&S::Size, 7, 1, "Size"},
    {&S::B1, 8, 2, "B1"},
    {&S::B2, 10, 2, "B2"},
    {&S::B3, 12, 2, "B3"},
    {&S::B4, 14, 2, "B4"},
    {&S::Send_SDO, 16, 1, "Send_SDO"},
};
using T = TPDO_Rec;
// Bytes 10 and 11 have no field; Send_Timer takes the last four bytes.
const Record_Field<T> tpdo[] = {
    {&T::COB_ID, 0, 2, "COB_ID"},
    {&T::Dimension, 2, 1, "Dimension"},
    {&T::Flags, 3, 1, "Flags"},
    {&T::Offset, 4, 2, "Offset"},
    {&T::Frame_Index, 6, 2, "Frame_Index"},
    {&T::Frame_Data_Offset, 8, 2, "Frame_Data_Offset"},
    {&T::Send_Timer, 12, 4, "Send_Timer"},
};
using R = RPDO_Rec;
// A receive PDO entry holds no frame index and no flags; byte 3 has no field.
const Record_Field<R> rpdo[] = {
    {&R::COB_ID, 0, 2, "COB_ID"},
    {&R::Dimension, 2, 1, "Dimension"},
    {&R::Offset, 4, 2, "Offset"},
    {&R::Frame_Data_Offset, 6, 2, "Frame_Data_Offset"},
};
using N = Node_Guard_Rec;
// Node_ID and Life_Time_Factor are a byte each and Guard_Time fills the last two bytes.
const Record_Field<N> node_guard[] = {
    {&N::Node_ID, 0, 1, "Node_ID"},
    {&N::Life_Time_Factor, 1, 1, "Life_Time_Factor"},
    {&N::Guard_Time, 2, 2, "Guard_Time"},
};

// The value of a column of a CANopen table, tolerant with default 0 but required.
uint32_t Number(const Table_Row& row, CANopen_Table table, int column)
{
    // The int is cast to 32 bits unsigned, so a negative value wraps; -1 becomes 0xFFFFFFFF.
    return static_cast<uint32_t>(row.Tolerant_Required(CANopen_Table_Schema(table).attributes.at(column), 0));
}

bool Flag(const Table_Row& row, CANopen_Table table, int column)
{
    // This version does not require the attribute; the readers use it only for a transmit PDO's
    // OnCAN.
    return row.Flag(CANopen_Table_Schema(table).attributes.at(column));
}

bool Flag_Required(const Table_Row& row, CANopen_Table table, int column)
{
    return row.Flag_Required(CANopen_Table_Schema(table).attributes.at(column));
}
} // namespace

std::span<const Record_Field<SDO_Server_Rec>> SDO_Read_Rec_Layout() { return sdo_read; }
std::span<const Record_Field<SDO_Server_Rec>> SDO_Write_Rec_Layout() { return sdo_write; }
std::span<const Record_Field<TPDO_Rec>> TPDO_Rec_Layout() { return tpdo; }
std::span<const Record_Field<RPDO_Rec>> RPDO_Rec_Layout() { return rpdo; }
std::span<const Record_Field<Node_Guard_Rec>> Node_Guard_Rec_Layout() { return node_guard; }

int Write_SDO_Read_Rec(Byte_Image& image, int pos, const SDO_Server_Rec& rec)
{
    return Write_Record(image, pos, rec, SDO_Read_Rec_Layout(), SDO_READ_REC_SIZE);
}

int Write_SDO_Write_Rec(Byte_Image& image, int pos, const SDO_Server_Rec& rec)
{
    return Write_Record(image, pos, rec, SDO_Write_Rec_Layout(), SDO_WRITE_REC_SIZE);
}

int Write_TPDO_Rec(Byte_Image& image, int pos, const TPDO_Rec& rec)
{
    return Write_Record(image, pos, rec, TPDO_Rec_Layout(), TPDO_REC_SIZE);
}

int Write_RPDO_Rec(Byte_Image& image, int pos, const RPDO_Rec& rec)
{
    return Write_Record(image, pos, rec, RPDO_Rec_Layout(), RPDO_REC_SIZE);
}

int Write_Node_Guard_Rec(Byte_Image& image, int pos, const Node_Guard_Rec& rec)
{
    return Write_Record(image, pos, rec, Node_Guard_Rec_Layout(), NODE_GUARD_REC_SIZE);
}

uint32_t SDO_Size(int dimension)
{
    // Only the low byte decides the size: 256 is treated as 0 and gives 4, and -1 becomes 0xFF and
    // gives 1.
    switch (dimension & 0xFF) {
    case 0:
        return 4;
    case 1:
        return 2;
    default:
        return 1;
    }
}

int SDO_Frame(const Table_Row& row)
{
    // Both server SDO tables begin with the frame's row.
    return row.Tolerant_Required(CANopen_Table_Schema(CANopen_Table::SDO_Server_Read).attributes.at(SDO_COL_NR_PDO), -1) - 1;
}

int PDO_Frame(const Table_Row& row)
{
    // The transmit PDO schema's column name is used for receive PDO rows too.
    const QString& name = CANopen_Table_Schema(CANopen_Table::TPDO).attributes.at(PDO_COL_FRAME);
    if (!row.Has(name))
        return -1;
    // A missing column and a Frame_J1939 of 0 both give -1; a column that is not a number gives -1
    // - 1 = -2.
    return row.Tolerant(name, -1) - 1;
}

SDO_Server_Rec Read_SDO_Server_Row(const Table_Row& row, bool written)
{
    SDO_Server_Rec r;
    // The flag selects which schema the column names come from, and whether Send_SDO is read.
    const CANopen_Table t = written ? CANopen_Table::SDO_Server_Write : CANopen_Table::SDO_Server_Read;
    r.Index = Number(row, t, SDO_COL_INDEX);
    r.SubIndex = Number(row, t, SDO_COL_SUB_INDEX);
    // Dimension is read as a raw int and turned into a byte count by SDO_Size instead of being
    // stored as it is.
    r.Size = SDO_Size(row.Tolerant_Required(CANopen_Table_Schema(t).attributes.at(SDO_COL_DIMENSION), 0));
    r.B1 = Number(row, t, SDO_COL_B1);
    // B2 to B4 are taken from the three columns that follow B1 in the schema.
    r.B2 = Number(row, t, SDO_COL_B1 + 1);
    r.B3 = Number(row, t, SDO_COL_B1 + 2);
    r.B4 = Number(row, t, SDO_COL_B1 + 3);
    // For a read SDO the Send_SDO column is never touched, and the field keeps its default 0.
    if (written)
        r.Send_SDO = Number(row, t, SDO_COL_SEND_SDO);
    return r;
}

TPDO_Rec Read_TPDO_Row(const Table_Row& row)
{
    TPDO_Rec r;
    const CANopen_Table t = CANopen_Table::TPDO;
    r.COB_ID = Number(row, t, PDO_COL_COB_ID);
    // Unlike the SDO size, Dimension is stored unconverted in its one-byte field.
    r.Dimension = Number(row, t, PDO_COL_DIMENSION);
    if (Flag_Required(row, t, TPDO_COL_DATA_CHANGE))
        r.Flags |= TPDO_FLAG_DATA_CHANGE;
    if (Flag(row, t, TPDO_COL_ON_CAN))
        r.Flags |= TPDO_FLAG_ON_CAN;
    if (Flag_Required(row, t, TPDO_COL_ON_TIMER))
        r.Flags |= TPDO_FLAG_ON_TIMER;
    r.Offset = Number(row, t, PDO_COL_OFFSET);
    // The timer is read whether or not OnTimer is set, so the column must be there in every row.
    r.Send_Timer = Number(row, t, TPDO_COL_SEND_TIMER);
    return r;
}

RPDO_Rec Read_RPDO_Row(const Table_Row& row)
{
    RPDO_Rec r;
    r.COB_ID = Number(row, CANopen_Table::RPDO, PDO_COL_COB_ID);
    r.Dimension = Number(row, CANopen_Table::RPDO, PDO_COL_DIMENSION);
    r.Offset = Number(row, CANopen_Table::RPDO, PDO_COL_OFFSET);
    return r;
}

Node_Guard_Rec Read_Node_Guard_Row(const Table_Row& row)
{
    Node_Guard_Rec r;
    r.Node_ID = Number(row, CANopen_Table::Node_Guard, NG_COL_NODE_ID);
    r.Life_Time_Factor = Number(row, CANopen_Table::Node_Guard, NG_COL_LIFE_TIME_FACTOR);
    r.Guard_Time = Number(row, CANopen_Table::Node_Guard, NG_COL_GUARD_TIME);
    return r;
}
