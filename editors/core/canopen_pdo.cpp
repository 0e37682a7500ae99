/*
 * Turns a J1939 frame table into the numbered items of a PDO's frame list, and maps between those
 * items and the stored "Frame_J1939" position in both directions. On load, a stored position n
 * selects item n. On save, the number at the front of the chosen item is written back, so
 * PDO_Frame_Item and PDO_Frame_Attribute round-trip.
 */
#include "editors/core/canopen_pdo.h"

#include "project/schema/project_schema.h"
#include "ground/text_number.h"

QString PDO_Frame_Item(int position, const QString& pgn, const QString& source_address)
{
    // Position 2, PGN "0x100" and SA "0x05" give "2;0x100;0x05;".
    return QString::number(position) + QLatin1Char(';') + pgn + QLatin1Char(';') + source_address + QLatin1Char(';');
}

PDO_Frame_Items Load_PDO_Frame_Items(const QString& frame_file)
{
    PDO_Frame_Items r;
    const Xml_File file = Read_Table_File(frame_file);
    r.exists = file.exists;
    r.unreadable = file.exists && !file.well_formed;
    r.error = r.unreadable ? file.error : QString();
    // Item numbers start at 1 so that PDO_Frame_Cell can map a stored n back to items[n - 1].
    for (int i = 0; i < static_cast<int>(file.rows.size()); ++i)
        r.items.append(PDO_Frame_Item(i + 1, file.Row(i).Value(J1939_Rx_Attribute(Naming::Common, RX_COL_PGN)),
                                      file.Row(i).Value(J1939_Rx_Attribute(Naming::Common, RX_COL_SOURCE))));
    return r;
}

QString PDO_Frame_Cell(const Xml_Row_View& row, const QStringList& items)
{
    if (!row.Has(QStringLiteral("Frame_J1939")))
        return QString();
    const int n = Str_To_Int_Def(row.Value(QStringLiteral("Frame_J1939")), -1);
    // Zero, negative, unparsable or past-the-end positions all show as an empty cell.
    if (n < 1 || n > items.size())
        return QString();
    return items[n - 1];
}

std::optional<QString> PDO_Frame_Attribute(const QString& cell)
{
    const int semicolon = cell.indexOf(QLatin1Char(';'));
    // A cell without ";" is read whole; "2;0x100;0x05;" gives "2", and an empty or non-numeric
    // cell gives nullopt.
    const QString head = semicolon < 0 ? cell : cell.left(semicolon);
    const int n = Str_To_Int_Def(head, -1);
    if (n <= 0)
        return std::nullopt;
    return QString::number(n);
}
