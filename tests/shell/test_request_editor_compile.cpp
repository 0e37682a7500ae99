// Request tables saved by the real Modbus TCP request editors (offscreen dialogs, the OK button)
// and then compiled into the Daskel image: what the editors write, the compiler must read.
#include "compiler/Compile_Bank.h"
#include "editors/modbus_tcp/modbus_tcp_editors.h"
#include "editors/modbus_tcp/modbus_tcp_tables.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "forms/message_box.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

class RequestEditorCompile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Reset_Shared_State();
        Build_English_Texts();
        Device_Model = MODEL_DASKEL;
        Project_Folder = dir.path();
        Set_Files();
        Record_Message_Texts(boxes);
    }
    void TearDown() override
    {
        Set_Message_Hook(nullptr);
        Reset_Shared_State();
    }
    // Types the rows into the dialog's grid from row 1 on and presses OK.
    void Save(TGrid_Editor& d, const QList<QStringList>& rows)
    {
        d.show();
        QApplication::processEvents();
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                d.sga->Set_Cell(c + 1, r + 1, rows[r][c]);
        d.Btn_OK->click();
        ASSERT_TRUE(boxes.empty()) << boxes.front().toStdString();
        ASSERT_EQ(d.result(), QDialog::Accepted);
    }
    static uint16_t U16(const QByteArray& b, int at)
    {
        return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
    }
    QTemporaryDir dir;
    std::vector<QString> boxes;
};

// Read row: IP, Port, Slave, Type, Address, NPoint, Poll, MaxError, Position, StartBit, Swap, Mnemonic.
QStringList Read_Row(const QString& type, const QString& start_bit)
{
    return {"10.0.0.1", "502", "1", type, "0", "10", "100", "3", "5", start_bit, "N", "m"};
}
// Write row: IP, Port, Slave, Type, Address, NPoint, Poll, OnChange, MaxError, Position, StartBit, Swap, Mnemonic.
QStringList Write_Row(const QString& type, const QString& start_bit)
{
    return {"10.0.0.2", "502", "2", type, "0", "4", "100", "N", "3", "7", start_bit, "N", "m"};
}

TEST_F(RequestEditorCompile, UntouchedStartBitCellsOfRegisterRowsCompile)
{
    struct Row {
        bool write;
        QString type, start_bit;
        uint16_t stored; // start bit in the image
    };
    const std::vector<Row> rows = {
        {false, "Holding Register", "", 0},
        {false, "Input Register", "", 0},
        {false, "Coil Status", "3", 3},
        {false, "Input Status", "7", 7},
        {true, "Holding Register", "", 0},
        {true, "Coil Status", "5", 5},
    };
    QList<QStringList> reads, writes;
    for (const Row& r : rows)
        (r.write ? writes : reads).append(r.write ? Write_Row(r.type, r.start_bit) : Read_Row(r.type, r.start_bit));
    {
        TFModbusReadRequest d;
        Save(d, reads);
    }
    {
        TFModbusWriteRequest d;
        Save(d, writes);
    }
    ASSERT_TRUE(QFile::exists(Project_Path(Project_File::Modbus_Read_Req)));

    const Compile_Output out = Compile_Project(MODEL_DASKEL, dir.path());
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    QByteArray bank1;
    for (const Bank_File& f : out.files)
        if (f.name == "bank1.bin")
            bank1 = f.data;
    ASSERT_EQ(bank1.size(), 32768);
    // Read requests come first, then the write requests, each in its file's order.
    int entry = 0;
    for (bool write : {false, true})
        for (const Row& r : rows) {
            if (r.write != write)
                continue;
            EXPECT_EQ(U16(bank1, 2048 + 32 * entry + 2), r.stored) << r.type.toStdString() << " " << entry;
            ++entry;
        }
}

TEST_F(RequestEditorCompile, TooManyRequestsStillStopTheCompileWithTheLimit)
{
    // 480 read and 480 write rows fill the table; one more DM1 read row is one too many.
    QList<QStringList> reads, writes;
    for (int i = 0; i < 480; ++i) {
        reads.append(Read_Row("Holding Register", ""));
        writes.append(Write_Row("Holding Register", ""));
    }
    {
        TFModbusReadRequest d;
        Save(d, reads);
    }
    {
        TFModbusWriteRequest d;
        Save(d, writes);
    }
    Compile_Output out = Compile_Project(MODEL_DASKEL, dir.path());
    ASSERT_TRUE(out.ok) << out.error.toStdString();

    QFile par(Project_Path(Project_File::ParGen));
    ASSERT_TRUE(par.open(QIODevice::WriteOnly));
    par.write("<ParGen><J1939_Send_DM1>1</J1939_Send_DM1></ParGen>");
    par.close();
    {
        TFModbusReadRequest_DM1_J1939 d;
        Save(d, {Read_Row("Input Register", "")});
    }
    out = Compile_Project(MODEL_DASKEL, dir.path());
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.files.isEmpty());
    EXPECT_EQ(out.error, "The file \"Modbus_Write_Req.xml\" has 480 rows; with the 481 requests of the files before "
                         "it, the request table holds at most 960");
}

} // namespace
