// A project's files and the settings file written on a machine set to a Thai code page: their
// XML declaration names windows-874, whose decoder the system makes without a name. The
// program starts with such a settings file beside it, the editor shows such a table file at its
// show, and the compile reads it, each in that encoding and as the same file in UTF-8.
#include "tests/shell/main_window_fixture.h"

#include "compiler/Compile_Bank.h"
#include "editors/modbus_tcp/modbus_tcp_editors.h"
#include "project/schema/project_schema.h"

#include <QApplication>
#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

using DeclaredEncoding = Main_Window_Test;

const char* const Thai = "windows-874";

// The text in the Thai code page, with a declaration that names it in place of the one it has.
QByteArray In_Thai(const QString& text)
{
    QString declared = text;
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-874\"?>\n");
    if (declared.startsWith(u"<?xml"))
        declared.remove(0, declared.indexOf(u"?>") + 2);
    QStringEncoder encoder(Thai);
    const QByteArray bytes = encoder(head + declared.trimmed() + u'\n');
    EXPECT_FALSE(encoder.hasError());
    return bytes;
}

QByteArray Bank(const Compile_Output& out, const QString& name)
{
    for (const Bank_File& f : out.files)
        if (f.name == name)
            return f.data;
    return QByteArray();
}

} // namespace

TEST_F(DeclaredEncoding, ACodePageDecoderWithoutANameIsReadAtTheStartTheShowAndTheCompile)
{
    ASSERT_FALSE(QStringDecoder(Thai).name()) << "the system names this decoder: the case does not arise";

    // The start, with the settings file beside the program.
    ASSERT_TRUE(Write_Test_File(exe + QStringLiteral("/Plexar.xml"),
                                In_Thai(QStringLiteral("<Conf_Settings><lastproj><projectname></projectname></lastproj>"
                                                       "<lastipadd><ipaddress>10.1.2.3</ipaddress></lastipadd></Conf_Settings>"))));
    {
        const auto w = Start();
        EXPECT_EQ(Last_IP, QStringLiteral("10.1.2.3"));
    }

    // A read request table with a Thai mnemonic, as the editor writes it and declared Thai.
    Device_Model = MODEL_DASKEL;
    Project_Folder = dir.filePath(QStringLiteral("P"));
    ASSERT_TRUE(QDir().mkpath(Project_Folder));
    Set_Files();
    const Compile_Output empty = Compile_Project(MODEL_DASKEL, Project_Folder);
    ASSERT_TRUE(empty.ok) << empty.error.toStdString();
    const QString mnemonic = QString::fromUtf8("\xE0\xB8\x9B\xE0\xB8\xB1\xE0\xB9\x8A\xE0\xB8\xA1"); // "pump" in Thai
    const QStringList row = {"10.0.0.1", "502", "1", "Holding Register", "0", "10", "100", "3", "5", "", "N", mnemonic};
    {
        TFModbusReadRequest d;
        d.show();
        QApplication::processEvents();
        for (int c = 0; c < row.size(); ++c)
            d.sga->Set_Cell(c + 1, 1, row[c]);
        d.Btn_OK->click();
        ASSERT_TRUE(boxes.empty()) << boxes.front().second.toStdString();
    }
    const QString path = Project_Path(Project_File::Modbus_Read_Req);
    const QByteArray utf8 = Read_Test_File(path);
    ASSERT_TRUE(utf8.contains(mnemonic.toUtf8()));
    const Compile_Output plain = Compile_Project(MODEL_DASKEL, Project_Folder);
    ASSERT_TRUE(plain.ok) << plain.error.toStdString();
    ASSERT_NE(Bank(plain, "bank1.bin"), Bank(empty, "bank1.bin")) << "the request is compiled";

    const QByteArray thai = In_Thai(QString::fromUtf8(utf8));
    ASSERT_FALSE(thai.contains(mnemonic.toUtf8()));
    ASSERT_TRUE(Write_Test_File(path, thai));
    {
        TFModbusReadRequest d;
        d.show();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_TRUE(boxes.empty()) << boxes.front().second.toStdString();
        for (int c = 0; c < row.size(); ++c)
            EXPECT_EQ(d.sga->Cell(c + 1, 1), row[c]) << "column " << c + 1;
        d.reject();
    }
    const Compile_Output declared = Compile_Project(MODEL_DASKEL, Project_Folder);
    ASSERT_TRUE(declared.ok) << declared.error.toStdString();
    EXPECT_EQ(declared.files.size(), plain.files.size());
    for (const Bank_File& f : plain.files)
        EXPECT_EQ(Bank(declared, f.name), f.data) << f.name.toStdString();
}
