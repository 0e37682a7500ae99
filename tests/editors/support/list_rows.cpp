/*
 * Builds the XML row text of three list editors' table files for tests. The frame text is joined
 * on by concatenation rather than arg, so a placeholder in it survives for the caller. The entry
 * index stays as %1 for Rows_File to number.
 */
#include "tests/editors/support/list_rows.h"

QString Index_Map_Row(const QString& frame, bool transmit)
{
    // Transmit rows get a different PosComp from receive rows and three more attributes; the tag
    // closes with /> in both cases.
    return QStringLiteral("<row Index=\"%1\" NrPdo=\"") + frame
           + (transmit ? QStringLiteral("\" PosComp=\"18\" Write_J1939=\"0\" Byte_HiPart=\"1\" Byte_LoPart=\"2\"/>")
                       : QStringLiteral("\" PosComp=\"65538\"/>"));
}

QString Frame_Map_Row(const QString& frame, bool transmit)
{
    return QStringLiteral("<row Num_Frame=\"") + frame + QStringLiteral("\" Mod_Index=\"%1\" Byte_HiPart=\"1\" Byte_LoPart=\"2\"")
           + (transmit ? QStringLiteral(" Send_on_Write=\"0\"/>") : QStringLiteral("/>"));
}

QString Server_Sdo_Row(const QString& frame, bool write)
{
    return QStringLiteral("<row NrPdo=\"") + frame
           + QStringLiteral("\" Index=\"%1\" SubIndex=\"0\" Dimension=\"0\" B1=\"1\" B2=\"2\" B3=\"3\" B4=\"4\"")
           + (write ? QStringLiteral(" Send_SDO=\"0\"/>") : QStringLiteral("/>"));
}
