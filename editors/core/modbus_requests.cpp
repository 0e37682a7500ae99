/*
 * Validation and text helpers for the Modbus master editors. The TCP side checks slave IP
 * addresses and sizes the data area from the general parameters. The RTU side parses and formats
 * the "[a,b]" register/status map. It also lays out the J1939 frames of a table end to end, so
 * that a map's global byte number can be traced back to its frame through Offset_Start and
 * Frame_Of_Byte.
 */
#include "editors/core/modbus_requests.h"

#include "ground/project_xml.h"
#include "project/schema/project_schema.h"
#include "project/table_file.h"
#include "ground/text_number.h"
#include "state/UComon.h"

#include <climits>

const QString Map_None_Item = QStringLiteral("<None>");

bool Check_IP_Address(const QString& IP_Address)
{
    const QStringList parts = IP_Address.split(QLatin1Char('.'));
    // Returns true for invalid input; "1.2.3" has three parts and fails here, and so does an empty
    // text.
    if (parts.size() != 4)
        return true;
    for (const QString& part : parts) {
        const int v = Str_To_Int_Def(part, -1);
        if (v < 0 || v > 255)
            return true;
    }
    return false;
}

int Daskel_Read_Positions(const QString& pargen_path)
{
    bool found = false;
    const QString dm1 = ParGen_Texts::Read(pargen_path).Text(ParGen_Name::J1939_Send_DM1, &found);
    // Only the exact text "1" counts; a missing element or any other value keeps the full count.
    if (found && dm1 == QLatin1String("1"))
        return NUM_DATA_BYTES_Daskel - NUM_DM1_BYTES_Daskel;
    return NUM_DATA_BYTES_Daskel;
}

QStringList Number_Items(int first, int count)
{
    QStringList items;
    // qMax keeps reserve from receiving a negative count; the loop then adds nothing.
    // Number_Items(1, 3) gives "1", "2", "3".
    items.reserve(qMax(0, count));
    for (int i = 0; i < count; ++i)
        items.append(QString::number(first + i));
    return items;
}

bool Is_Status_Type(const QString& type)
{
    const QString t = Upper_Ascii(Trim(type));
    return t == QLatin1String("COIL STATUS") || t == QLatin1String("INPUT STATUS");
}

bool Is_Coil_Status(const QString& type)
{
    return Upper_Ascii(Trim(type)) == QLatin1String("COIL STATUS");
}

Map_Walk Walk_Regs_Status_Map(const QString& str_map, bool register_type)
{
    Map_Walk walk;
    QString text = Trim(str_map);
    // At least one group is always read, so an empty or blank text fails with code 2 at the first
    // "[" search.
    do {
        int i = text.indexOf(QLatin1Char('['));
        if (i < 0) {
            walk.code = 2;
            return walk;
        }
        text = Trim(text.mid(i + 1));
        i = text.indexOf(QLatin1Char(','));
        if (i < 0) {
            walk.code = 2;
            return walk;
        }
        const int a = Str_To_Int_Def(Trim(text.left(i)), -1);
        text = Trim(text.mid(i + 1));
        i = text.indexOf(QLatin1Char(']'));
        if (i < 0) {
            walk.code = 2;
            return walk;
        }
        const int b = Str_To_Int_Def(Trim(text.left(i)), -1);
        text = Trim(text.mid(i + 1));
        // Unparsable numbers read as -1 and count as malformed (2), not out of range (3).
        if (a == -1 || b == -1) {
            walk.code = 2;
            return walk;
        }
        const bool a_ok = a >= 0 && a <= 2000;
        // For example, status "[5,9]" fails with code 3, while register "[5,9]" passes.
        const bool b_ok = register_type ? (b >= 0 && b <= 2000) : (b >= 1 && b <= 8);
        if (!a_ok || !b_ok) {
            walk.code = 3;
            return walk;
        }
        walk.groups.append(Map_Group{a, b});
    } while (!text.isEmpty());
    return walk;
}

int Check_Map(const QString& str_map, int NumPoint, int TypePoint)
{
    const Map_Walk walk = Walk_Regs_Status_Map(str_map, TypePoint != 0);
    if (walk.code != 1)
        return walk.code;
    // Group count is checked only after every group passes; "[1,2]" with NumPoint 2 gives 4.
    return walk.groups.size() != NumPoint ? 4 : 1;
}

QString Format_Regs_Status_Map(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        // Missing cells and "<None>" both become 0, so the row {"5", "<None>"} gives "[5,0]".
        text += QLatin1Char('[') + QString::number(Str_To_Int_Def(row.value(0), 0)) + QLatin1Char(',')
            + QString::number(Str_To_Int_Def(row.value(1), 0)) + QLatin1Char(']');
    }
    return text;
}

QList<TFrame_J1939> Read_Map_Frames(const QString& path, bool transmit)
{
    QList<TFrame_J1939> frames;
    const Xml_File file = Read_Table_File(path);
    if (!file.exists || !file.well_formed)
        return frames;
    qint64 offset = 0; // hand-edited counts must not overflow the sum
    // The Modbus masters' frame files use the common names.
    const auto rx = [](J1939_Rx_Column c) { return J1939_Rx_Attribute(Naming::Common, c); };
    const auto tx = [](J1939_Tx_Column c) { return J1939_Tx_Attribute(Naming::Common, c); };
    for (const Xml_Row_View row : file.Row_Views()) {
        TFrame_J1939 f;
        if (transmit) {
            f.NumByte = Str_To_Int_Def(Trim(row.Value(tx(TX_COL_NUM_BYTE))), 0);
        } else {
            const QString n = Trim(row.Value(rx(RX_COL_NUM_BYTES)));
            // An empty receive count means a full 8-byte frame; non-numeric text gives 0.
            f.NumByte = n.isEmpty() ? 8 : Str_To_Int_Def(n, 0);
        }
        // Frames sit end to end. Counts 8 and 3 give Offset_Start 0 and 8, so global bytes 1..8
        // and 9..11.
        f.Offset_Start = static_cast<int>(qBound(qint64(INT_MIN), offset, qint64(INT_MAX)));
        offset += f.NumByte;
        QString d;
        if (transmit)
            d = QStringLiteral("PRI: ") + row.Value(tx(TX_COL_PRIORITY)) + QStringLiteral("; ");
        // DP, PGN and SA use the receive column names in both tables.
        d += QStringLiteral("DP: ") + row.Value(rx(RX_COL_DATA_PAGE)) + QStringLiteral("; ");
        d += QStringLiteral("PGN: ") + row.Value(rx(RX_COL_PGN)) + QStringLiteral("; ");
        d += QStringLiteral("SA: ") + row.Value(rx(RX_COL_SOURCE)) + QStringLiteral("; ");
        d += QLatin1Char('(') + QString::number(f.NumByte) + QLatin1Char(')');
        f.Description = d;
        frames.append(f);
    }
    return frames;
}

int Frame_Of_Byte(const QList<TFrame_J1939>& frames, int b)
{
    for (int i = 0; i < frames.size(); ++i) {
        const TFrame_J1939& f = frames[i];
        // The range is half-open at the start, so b = 8 with counts 8, 3 gives frame 0 and b = 9
        // gives frame 1. A zero-byte frame never matches, and b ≤ 0 gives -1. The sum is done in
        // qint64 so that a large Offset_Start cannot overflow.
        if (f.Offset_Start < b && b <= qint64(f.Offset_Start) + f.NumByte)
            return i;
    }
    return -1;
}
