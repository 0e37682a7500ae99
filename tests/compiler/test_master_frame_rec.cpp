// The transmit entry read from a J1939 transmit row, shared by the two Modbus master images.
#include "compiler/core/compile_error.h"
#include "compiler/core/conversions.h"
#include "compiler/records/master_frame_rec.h"

#include "compiler/core/project_input.h"
#include "ground/xml_reader.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

// Row number (1-based) of a transmit table whose row of that number has the given attributes
// ("name=value" pairs, value without quotes); the rows before it are empty.
Table_Row Row_Of(const QStringList& attributes, int number = 1)
{
    // Puts number - 1 empty <row/> elements before the attributed row, so that row sits at index
    // number - 1. With number 3 the root holds two empty rows and then the one under test.
    QString xml = QStringLiteral("<COBID>") + QStringLiteral("<row/>").repeated(number - 1) + QStringLiteral("<row");
    for (const QString& a : attributes) {
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        // The name is everything before the first '=' and the value everything after it. The value
        // is escaped so that quotes or ampersands stay inside the attribute's double quotes.
        xml += QStringLiteral(" %1=\"%2\"").arg(a.left(eq), a.mid(eq + 1).toHtmlEscaped());
    }
    xml += QStringLiteral("/></COBID>");
    auto file = std::make_shared<const Xml_File>(Read_Xml_Bytes(xml.toUtf8()));
    // Table_Row takes the 0-based index, hence number - 1, while this helper's callers count rows
    // from 1.
    return Table_Row(file, number - 1, QStringLiteral("J1939_Transmit.xml"));
}

// Numeric identifier parts that both reading modes accept, so every case below expects
// J1939_Transmit_Id(6, 1, 65265, 3).
const QStringList Id_Parts{"Priority=6", "DataPage=1", "PGN=65265", "SourceAddress=3"};

TEST(MasterTxFrame, FlagsPeriodCountAndOffsetOfARow)
{
    struct Case {
        const char* what;
        QStringList extra;
        uint32_t data_offset;
        uint32_t flags, period, count, transport, offset;
    };
    // NumByte 20 is over 8 bytes, so transport is 1, and a missing or non-numeric NumByte reads 8.
    // SendTimer counts only with OnTimer=Y. The data offset is cut to 16 bits, so 0x10005 gives 5
    // while 16 and 8 pass through.
    const Case cases[] = {
        {"bare row: 8 bytes, no flag but the frame's", {}, 0, MASTER_TX_FLAG_FRAME, 0, 8, 0, 0},
        {"every flag, period",
         {"Request=Y", "DataChange=Y", "OnTimer=Y", "SendTimer=250", "NumByte=20"},
         16,
         MASTER_TX_FLAG_FRAME | MASTER_TX_FLAG_REQUEST | MASTER_TX_FLAG_DATA_CHANGE | MASTER_TX_FLAG_ON_TIMER, 250, 20, 1, 16},
        {"period without OnTimer is not kept", {"SendTimer=250", "NumByte=8"}, 8, MASTER_TX_FLAG_FRAME, 0, 8, 0, 8},
        {"OnTimer with a period that is no number", {"OnTimer=Y", "SendTimer=x"}, 0,
         MASTER_TX_FLAG_FRAME | MASTER_TX_FLAG_ON_TIMER, 0, 8, 0, 0},
        {"count that is no number reads 8, offset in 16 bits", {"NumByte=abc"}, 0x10005, MASTER_TX_FLAG_FRAME, 0, 8, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Table_Row row = Row_Of(Id_Parts + c.extra);
        // The two modes differ only in how they read identifier parts, so with all four numeric
        // they must give the same entry.
        for (const Master_Tx_Id_Parts parts : {Master_Tx_Id_Parts::Strict, Master_Tx_Id_Parts::Tolerant_Required}) {
            const J1939_Master_Frame_Rec e = Read_Master_Tx_Frame(row, parts, c.data_offset);
            EXPECT_EQ(e.Identifier, J1939_Transmit_Id(6, 1, 65265, 3));
            EXPECT_EQ(e.Flags, c.flags);
            EXPECT_EQ(e.Send_Period, c.period);
            // Time_Out and Start_Byte do not depend on the row: every case expects all ones and 0.
            EXPECT_EQ(e.Time_Out, 0xFFFFFFFFu);
            EXPECT_EQ(e.Byte_Count, c.count);
            EXPECT_EQ(e.Transport_Protocol, c.transport);
            EXPECT_EQ(e.Start_Byte, 0u);
            EXPECT_EQ(e.Data_Offset, c.offset);
        }
    }
}

TEST(MasterTxFrame, IdentifierPartsByTheImagesRule)
{
    // A part that is no number stops the strict reading and reads 0 in the tolerant one.
    const Table_Row text_part = Row_Of({"Priority=high", "DataPage=1", "PGN=65265", "SourceAddress=3"}, 2);
    EXPECT_THROW(Read_Master_Tx_Frame(text_part, Master_Tx_Id_Parts::Strict, 0), Compile_Error);
    EXPECT_EQ(Read_Master_Tx_Frame(text_part, Master_Tx_Id_Parts::Tolerant_Required, 0).Identifier,
              J1939_Transmit_Id(0, 1, 65265, 3));
    // A missing part stops both.
    const Table_Row missing = Row_Of({"Priority=6", "DataPage=1", "PGN=65265"}, 3);
    // SourceAddress is absent here, and Tolerant_Required still treats each of the four parts as
    // required.
    EXPECT_THROW(Read_Master_Tx_Frame(missing, Master_Tx_Id_Parts::Strict, 0), Compile_Error);
    EXPECT_THROW(Read_Master_Tx_Frame(missing, Master_Tx_Id_Parts::Tolerant_Required, 0), Compile_Error);
}

} // namespace
