/*
 * Builds the PROFIBUS DP GSD text file of the converter from the project's general parameters file
 * and its J1939 receive and transmit tables. Load_GSD_Data reads the two options and the tables
 * into GSD_Data, derives the input and output byte lengths, module counts and module list, and
 * refuses any module that its configuration bytes cannot describe. GSD_Lines renders fixed
 * sections plus that data into lines, GSD_Bytes encodes them and Save_GSD_File writes them in one
 * step. Write_GSD_File runs load then save on the project's paths, and Check_Modules tests the
 * same files separately against the limits its messages name.
 */
#include "descriptions/UProfibus_GSD.h"

#include "compiler/core/conversions.h"
#include "descriptions/UEDS.h"
#include "ground/project_xml.h"
#include "project/schema/project_schema.h"
#include "ground/xml_reader.h"
#include "project/table_file.h"
#include "ground/text_number.h"
#include "state/ULanguage.h"
#include "state/UComon.h"
#include "ground/file_save.h"

#include <QFileInfo>

namespace {

// The maker's data in the banner and the device's identity.
const char* const Vendor_Name = "Plexar Devices";
const char* const Vendor_Street = "Via dei Convertitori 12";
const char* const Vendor_Town = "00100 Plexara";
const char* const Vendor_Country = "Lazio - Italy";
const char* const Vendor_Tel = "+39 000 0000000";
const char* const Vendor_Fax = "+39 000 0000001";
const char* const Vendor_Mail = "support@plexar-devices.example";
constexpr int Ident_Number = 0x0C5A;

// The outcome of reading one table file: ok with its rows, ok with no rows when the file is
// missing, or not ok with the reader's message.
struct Table_Rows {
    bool ok = true;
    QString error;
    Xml_File file; // the rows read (none for a missing file)
};

// An empty path or a file that does not exist is ok with no rows, so a missing receive or transmit
// table counts as zero frames; only an existing file that is not well-formed fails.
Table_Rows Read_Rows(const QString& path)
{
    Table_Rows t;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return t;
    Xml_File file = Read_Table_File(path);
    if (!file.well_formed) {
        t.ok = false;
        t.error = file.error;
        return t;
    }
    t.file = std::move(file);
    return t;
}

// Reads the general parameters file once. A file that exists but is not well-formed XML ends the
// operation with the parser's message, as a broken table file does; a missing one reads as both
// options off.
GSD_Result Read_ParGen_Once(const QString& path, ParGen_Texts& file)
{
    // A missing file leaves file as constructed, so its lookups find nothing and both options read
    // as off.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    file = ParGen_Texts::Read(path);
    if (!file.Well_Formed())
        return {false, file.Error()};
    return {};
}

// A DP length byte holds 1 to 64 bytes: its low six bits are the length less one (bit 6 counts
// words, bit 7 asks for consistency).
constexpr int Max_Module_Length = 64;

// A module's number is its last configuration byte.
constexpr int Max_Modules = 255;

// A refusal of the writer: why, and that nothing was written.
GSD_Result Refused(const QString& why)
{
    return GSD_Result::Failure(why + QStringLiteral(" The GSD file was not written."));
}

// Data bytes of a receive row; a missing or non-numeric value falls back to 0, which for a
// multi-frame row makes a module of no bytes that Load_GSD_Data refuses.
int Num_Bytes(const Xml_Row_View& row)
{
    return Str_To_Int_Def(row.Value(J1939_Rx_Attribute(Naming::Common, RX_COL_NUM_BYTES)), 0);
}

QString Transport(const Xml_Row_View& row)
{
    // The multi-frame flag of a receive row, "N" when the attribute is missing.
    return row.Value(J1939_Rx_Attribute(Naming::Common, RX_COL_MULTI_FRAME), QStringLiteral("N"));
}

// Two uppercase hex digits: 7 gives "07", 63 "3F", 255 "FF"; a value above 255 gives more digits
// and a negative one eight, through the unsigned cast.
QString HH(int x)
{
    return QString::number(static_cast<uint32_t>(x), 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// ";*" + content padded with blanks + "*": 85 characters.
QString Banner(const QString& content)
{
    // Content longer than 82 characters is not cut, so its line is longer than 85.
    return QStringLiteral(";*") + content.leftJustified(82, QLatin1Char(' ')) + QLatin1Char('*');
}

void Heading(QStringList& l, const QString& title, int width)
{
    // The rule is ';' plus width - 1 '=', width characters in all; the middle line is padded to
    // width, e.g. width 79 and "Modulstatus" give ";==== Modulstatus " (18 characters) and 61 '='.
    // A title too long for the width gets no padding.
    const QString rule = QLatin1Char(';') + QString(width - 1, QLatin1Char('='));
    QString mid = QStringLiteral(";==== ") + title + QLatin1Char(' ');
    mid += QString(qMax(0, width - static_cast<int>(mid.size())), QLatin1Char('='));
    l << rule << mid << rule;
}

QString Module_Line(bool input, int n, int length)
{
    // Quoted name with the port number, then four configuration bytes: one chosen by direction,
    // the length less one, zero and the module number. Input module 3 of 8 bytes gives "DI
    // (PORT3)    " 0x42,0x07,0x00,0x03; lengths 1 to 64 and numbers up to 255 keep each byte to
    // two digits.
    return QStringLiteral("Module=\"") + (input ? QStringLiteral("DI  (PORT") : QStringLiteral("DO  (PORT")) + QString::number(n)
        + QStringLiteral(")    \" ") + (input ? QStringLiteral("0x42,0x") : QStringLiteral("0x82,0x")) + HH(length - 1)
        + QStringLiteral(",0x00,0x") + HH(n);
}

// The module list of the data's sizes and options.
QList<GSD_Module> GSD_Modules(const GSD_Data& d)
{
    QList<GSD_Module> modules;
    auto module = [&modules](bool input, int length, int receive_frame = 0, bool send = false) {
        modules.append({input, length, receive_frame, send});
    };
    // Per-frame layout: one input module per receive frame in row order with its frame number from
    // 1, the input send module, one 8-byte output module per transmit frame, then the output send
    // module.
    if (d.Profi_Module) {
        for (int i = 0; i < d.GSD_Module_Sizes.size(); ++i)
            module(true, d.GSD_Module_Sizes[i], i + 1);
        // No transmit frame, no send bits: a module of no bytes has no length byte.
        const bool send = d.Profi_Send_J1939 && d.send_bytes > 0;
        if (send)
            module(true, d.send_bytes, 0, true);
        for (int i = 0; i < d.tx; ++i)
            module(false, 8);
        if (send)
            module(false, d.send_bytes, 0, true);
    } else {
        // Packed layout: the input bytes split into in_mods modules of 64 with the last taking the
        // rest, e.g. in_len 150 and in_mods 3 give 64, 64 and 22; in_mods must be the rounded-up
        // quotient set by Load_GSD_Data so the last length stays 1 to 64.
        if (d.in_len >= 1) {
            for (int i = 0; i < d.in_mods - 1; ++i)
                module(true, 64);
            module(true, d.in_len - 64 * (d.in_mods - 1));
        }
        // The same split for the output bytes; no transmit frames and no send bytes give no output
        // module.
        if (d.out_len > 0) {
            for (int i = 0; i < d.out_mods - 1; ++i)
                module(false, 64);
            module(false, d.out_len - 64 * (d.out_mods - 1));
        }
    }
    return modules;
}

} // namespace

GSD_Result Load_GSD_Data(GSD_Data& d, const QString& pargen_path, const QString& receive_path, const QString& transmit_path)
{
    // Starts from empty data so sizes and modules of an earlier call do not add up.
    d = GSD_Data();
    ParGen_Texts pargen;
    const GSD_Result readable = Read_ParGen_Once(pargen_path, pargen);
    if (!readable.ok)
        return readable;
    // An option is on only when its entry exists and reads as the integer 1.
    auto option = [&](const char* name) {
        bool found = false;
        const QString text = pargen.Text(QLatin1String(name), &found);
        return found && Str_To_Int_Def(text, 0) == 1;
    };
    d.Profi_Module = option(ParGen_Name::Profi_Module);
    d.Profi_Send_J1939 = option(ParGen_Name::Profi_Send_J1939);
    const Table_Rows rec = Read_Rows(receive_path);
    if (!rec.ok)
        return {false, rec.error};
    const Table_Rows tra = Read_Rows(transmit_path);
    if (!tra.ok)
        return {false, tra.error};

    d.rx = static_cast<int>(rec.file.rows.size());
    for (const Xml_Row_View row : rec.file.Row_Views()) {
        // A multi-frame receive frame takes its byte count, any other one 8-byte frame.
        const int size = Flag_Y(Transport(row)) ? Num_Bytes(row) : 8;
        d.GSD_Module_Sizes.append(size);
        d.in_len += size;
    }
    d.tx = static_cast<int>(tra.file.rows.size());
    d.out_len = 8 * d.tx;
    // One send bit per transmit frame, rounded up to bytes: 10 frames give 2 bytes, 0 frames 0.
    d.send_bytes = d.Profi_Send_J1939 ? (d.tx + 7) / 8 : 0;
    // The per-frame layout counts one module per frame; its send bytes stay out of in_len and
    // out_len, and GSD_Lines adds them to the lengths it prints.
    if (d.Profi_Module) {
        d.in_mods = d.rx;
        d.out_mods = d.tx;
    } else {
        // The packed layout folds the send bytes into both directions, then counts 64-byte modules
        // rounded up: 130 bytes give 3.
        d.in_len += d.send_bytes;
        d.out_len += d.send_bytes;
        d.in_mods = d.in_len > 0 ? (d.in_len + 63) / 64 : 0;
        d.out_mods = d.out_len > 0 ? (d.out_len + 63) / 64 : 0;
    }
    // The writer refuses a module that its length byte cannot hold. Only the modules per
    // receive frame and the send modules can be such; the others have 8 or at most 64 bytes.
    d.modules = GSD_Modules(d);
    // The first module outside 1 to 64 bytes ends the load; a send module's message names the
    // transmit frame count, any other the receive frame number.
    for (const GSD_Module& m : d.modules) {
        if (m.length >= 1 && m.length <= Max_Module_Length)
            continue;
        if (m.send)
            return Refused(QStringLiteral("The send bits of the %1 J1939 transmit frames take %2 bytes: their module can hold 1 to %3 bytes.")
                               .arg(d.tx)
                               .arg(m.length)
                               .arg(Max_Module_Length));
        return Refused(QStringLiteral("The J1939 receive frame %1 has %2 data bytes: its module can hold 1 to %3 bytes.")
                           .arg(m.receive_frame)
                           .arg(m.length)
                           .arg(Max_Module_Length));
    }
    // It refuses too a module list whose numbers do not fit their configuration byte.
    if (d.modules.size() > Max_Modules)
        return Refused(QStringLiteral("The GSD file would have %1 modules: a module's number is one configuration byte, so there can be at most %2 modules.")
                           .arg(d.modules.size())
                           .arg(Max_Modules));
    return {};
}


// Works on the files alone, without building modules: a missing parameters file or both options
// off passes without reading the tables; here an option is on only when its text is exactly "1".
GSD_Result Check_Modules(const QString& pargen_path, const QString& receive_path, const QString& transmit_path)
{
    if (!QFileInfo::exists(pargen_path))
        return {};
    ParGen_Texts pargen;
    const GSD_Result readable = Read_ParGen_Once(pargen_path, pargen);
    if (!readable.ok)
        return readable;
    auto option = [&](const char* name) {
        return pargen.Text(QLatin1String(name)) == QLatin1String("1");
    };
    const bool module = option(ParGen_Name::Profi_Module);
    const bool send = option(ParGen_Name::Profi_Send_J1939);
    if (!module && !send)
        return {};
    const Table_Rows rec = Read_Rows(receive_path);
    if (!rec.ok)
        return {false, rec.error};
    const Table_Rows tra = Read_Rows(transmit_path);
    if (!tra.ok)
        return {false, tra.error};
    const int rx = static_cast<int>(rec.file.rows.size());
    const int tx = static_cast<int>(tra.file.rows.size());

    if (module) {
        for (const Xml_Row_View row : rec.file.Row_Views()) {
            // The flag is trimmed and uppercased before the test, so " y " counts as multi-frame.
            if (Upper_Ascii(Trim(Transport(row))) == QLatin1String("Y") && Num_Bytes(row) > 64)
                return {false, LT(T_Error_Is_Not_Possible_To_Create_A_Module_Greater_Of)};
        }
        // Receive and transmit modules plus the two send modules may be at most 61: 40 receive and
        // 20 transmit frames give 62 and fail.
        if (send && rx + tx + 2 > 61)
            return {false, LT(T_Error_Is_Not_Possible_To_Create_More_Of_61_Modules)};
    }
    if (send) {
        // Receive bytes plus send bytes may be at most 244: 30 single-frame rows and 9 transmit
        // frames give 240 + 2 = 242 and pass, 31 rows give 250 and fail; the sum is 64-bit so
        // large byte counts cannot overflow it.
        const int b = (tx + 7) / 8;
        if (b > 0) {
            qint64 sum = 0;
            for (const Xml_Row_View row : rec.file.Row_Views())
                sum += Flag_Y(Transport(row)) ? Num_Bytes(row) : 8;
            if (sum + b > 244)
                return {false, LT(T_Error_The_Configuration_Use_More_Of_244_Byte)};
        }
    }
    return {};
}

// Only Max_Module, the Max_ lengths, the module list and the slot list depend on the data; all
// other lines are fixed text.
QStringList GSD_Lines(const GSD_Data& d)
{
    QStringList l;
    const QString blank_line = Banner(QString());
    const QString rule_line = QStringLiteral(";* ================================================================================ *");
    const QString indent(11, QLatin1Char(' '));
    const QString vendor = QLatin1String(Vendor_Name);

    l << QStringLiteral(";");
    l << QStringLiteral(";*********************** J1939 / PROFIBUS Slave - Converter *************************");
    l << rule_line << blank_line;
    l << Banner(QStringLiteral(" Vendor:   ") + vendor);
    l << Banner(indent + QLatin1String(Vendor_Street));
    l << Banner(indent + QLatin1String(Vendor_Town));
    l << Banner(indent + QLatin1String(Vendor_Country));
    l << Banner(indent + QStringLiteral("Tel. : ") + QLatin1String(Vendor_Tel));
    l << Banner(indent + QStringLiteral("FAX. : ") + QLatin1String(Vendor_Fax));
    l << Banner(indent + QStringLiteral("eMail: ") + QLatin1String(Vendor_Mail));
    l << blank_line << rule_line << blank_line;
    l << QStringLiteral(";* Function:       J1939 / PROFIBUS Slave - Converter                               *");
    l << blank_line << blank_line;
    l << QStringLiteral(";* Order Number : HDSulvo-A1                                                        *");
    l << blank_line << blank_line;
    // A closing line of 85 characters, as wide as the banner lines.
    l << QLatin1Char(';') + QString(84, QLatin1Char('*'));
    l << QString() << QString() << QStringLiteral("#Profibus_DP") << QString() << QString();

    Heading(l, QStringLiteral("Prm-Text-Def-List"), 85);
    l << QString();
    l << QStringLiteral("PrmText=1") << QStringLiteral("Text(0)=\"disable\"") << QStringLiteral("Text(1)=\"enable\"")
      << QStringLiteral("EndPrmText") << QString();
    l << QStringLiteral("PrmText  = 2") << QStringLiteral("Text(0)  = \"clock up\"") << QStringLiteral("Text(1)  = \"clock down\"")
      << QStringLiteral("EndPrmText") << QString();
    l << QStringLiteral("PrmText  = 3");
    for (int i = 1; i <= 5; ++i)
        l << QStringLiteral("Text(%1)  = \"%2\"").arg(i).arg(i * 10);
    l << QStringLiteral("EndPrmText") << QString() << QString();

    Heading(l, QStringLiteral("Ext-User-Prm-Data-Def-List"), 86);
    l << QString();
    auto ext = [&l](const QString& head, const QString& type, const QString& ref) {
        l << head << type;
        if (!ref.isEmpty())
            l << ref;
        l << QStringLiteral("EndExtUserPrmData") << QString();
    };
    ext(QStringLiteral("ExtUserPrmData=1 \"[SlotNumber]\""), QStringLiteral("Unsigned8 0 0-32"), QString());
    ext(QStringLiteral("ExtUserPrmData=2 \"Diagnostic Alarm\""), QStringLiteral("Bit(0) 0 0-1"), QStringLiteral("Prm_Text_Ref=1"));
    ext(QStringLiteral("ExtUserPrmData=3 \"Process Alarm\""), QStringLiteral("Bit(1) 0 0-1"), QStringLiteral("Prm_Text_Ref=1"));
    ext(QStringLiteral("ExtUserPrmData=4 \"Counter mode\""), QStringLiteral("Unsigned8 0 0-1"), QStringLiteral("Prm_Text_Ref=2"));
    ext(QStringLiteral("ExtUserPrmData=5 \"Counter timebase (ms)\""), QStringLiteral("Unsigned8 1 1-5"), QStringLiteral("Prm_Text_Ref=3"));
    ext(QStringLiteral("ExtUserPrmData=6 \"Counter high-limit\""), QStringLiteral("Unsigned16 65535 0-65535"), QString());
    ext(QStringLiteral("ExtUserPrmData=7 \"Counter low-limit\""), QStringLiteral("Unsigned16 0 0-65535"), QString());
    l << QString();

    Heading(l, QStringLiteral("General DP Keywords"), 86);
    l << QString();
    l << QStringLiteral("GSD_Revision = 5");
    l << QStringLiteral("Vendor_Name = \"") + vendor + QLatin1Char('"');
    l << QStringLiteral("Model_Name = \"HDSulvo\"");
    l << QStringLiteral("Revision = \"1.00\"");
    l << QStringLiteral("Ident_Number = 0x") + QString::number(Ident_Number, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    l << QStringLiteral("Protocol_Ident = 0") << QStringLiteral("Station_Type = 0") << QStringLiteral("FMS_supp = 0")
      << QStringLiteral("Hardware_Release = \"V1.00\"") << QStringLiteral("Software_Release = \"V1.00\"")
      << QStringLiteral("Redundancy = 0") << QStringLiteral("Repeater_Ctrl_Sig = 2") << QStringLiteral("24V_Pins = 0")
      << QString() << QString();

    Heading(l, QStringLiteral("Supported baudrates"), 79);
    l << QString();
    // The two lists are parallel: tsdr[i] is the MaxTsdr of rates[i], so they must keep the same
    // length and order.
    const QStringList rates = {"9.6", "19.2", "45.45", "93.75", "187.5", "500", "1.5M", "3M", "6M", "12M"};
    const int tsdr[] = {15, 15, 15, 15, 15, 15, 20, 35, 50, 95};
    for (const QString& r : rates)
        l << r + QStringLiteral("_supp = 1");
    l << QString();
    for (int i = 0; i < rates.size(); ++i)
        l << QStringLiteral("MaxTsdr_") + rates[i] + QLatin1Char('=') + QString::number(tsdr[i]);
    l << QString() << QString();

    Heading(l, QStringLiteral("Slave specific values"), 79);
    l << QString();
    l << QStringLiteral("OrderNumber=\"HDSulvo\"");
    l << QStringLiteral("Slave_Family = 9@") + vendor + QStringLiteral("@HDSulvo");
    l << QStringLiteral("Implementation_Type = \"VPC3+\"");
    l << QStringLiteral("Info_Text=\"") + vendor + QStringLiteral(": J1939 / PROFIBUS Slave - Converter\"");
    l << QStringLiteral("Bitmap_Device = \"DPV0_1N\"") << QStringLiteral("Bitmap_SF=\"DPV0_1S\"") << QString();
    l << QStringLiteral("Freeze_Mode_supp=1") << QStringLiteral("Sync_Mode_supp=1") << QStringLiteral("Fail_Safe=1")
      << QStringLiteral("Auto_Baud_supp=1") << QStringLiteral("Set_Slave_Add_supp=0") << QString();
    l << QStringLiteral("Min_Slave_Intervall=6") << QString();
    l << QStringLiteral("Modular_Station=1");
    // In the per-frame layout with sending on, in_len and out_len exclude the send bytes, so they
    // are added once per direction and twice to the total; two single-frame receive rows and 9
    // transmit frames give 18 input, 74 output and 92 data bytes.
    const bool both = d.Profi_Module && d.Profi_Send_J1939;
    // The slot count is in_mods + out_mods, which in the per-frame layout leaves out the two send
    // modules, while Max_Module counts the whole list.
    const int mods = d.in_mods + d.out_mods;
    const QList<GSD_Module>& modules = d.modules;
    l << QStringLiteral("Max_Module=") + QString::number(modules.size());
    l << QStringLiteral("Modul_Offset=1");
    l << QStringLiteral("Max_Input_Len=") + QString::number(both ? d.in_len + d.send_bytes : d.in_len);
    l << QStringLiteral("Max_Output_Len=") + QString::number(both ? d.out_len + d.send_bytes : d.out_len);
    l << QStringLiteral("Max_Data_Len=") + QString::number(both ? d.in_len + d.out_len + 2 * d.send_bytes : d.in_len + d.out_len);
    l << QStringLiteral("Max_Diag_Data_Len=18") << QString();
    l << QStringLiteral("WD_Base_1ms_supp = 1") << QStringLiteral("Publisher_supp = 1") << QString();

    Heading(l, QStringLiteral("User-Prm-Data"), 79);
    l << QString();
    l << QStringLiteral("Max_User_Prm_Data_Len = 12") << QStringLiteral("Ext_User_Prm_Data_Const(0)= 0x00,0x00,0x00") << QString();

    Heading(l, QStringLiteral("Modulstatus"), 79);
    l << QString();
    // Slot 1 takes diagnostic bytes 24 to 25, slot 2 bytes 26 to 27.
    for (int slot = 1; slot <= 2; ++slot) {
        l << QStringLiteral("Unit_Diag_Area = %1 - %2").arg(22 + 2 * slot).arg(23 + 2 * slot);
        l << QStringLiteral("Value(1)= \"Slot %1: Module error\"").arg(slot);
        l << QStringLiteral("Value(2)= \"Slot %1: Wrong module\"").arg(slot);
        l << QStringLiteral("Value(3)= \"Slot %1: No module\"").arg(slot);
        l << QStringLiteral("Unit_Diag_Area_End");
    }
    l << QString() << QString();

    Heading(l, QStringLiteral("Module-Definition-List"), 79);
    l << QString();
    // Modules are numbered from 1 in list order; the same number goes in the module's last
    // configuration byte and on the line after it.
    for (int n = 1; n <= modules.size(); ++n) {
        const GSD_Module& m = modules[n - 1];
        l << Module_Line(m.input, n, m.length) << QString::number(n) << QStringLiteral("EndModule");
    }
    l << QString() << QString() << QString();
    l << QStringLiteral("SlotDefinition");
    // Each slot's number serves as its name, default and allowed module: "Slot(2) = "Slot 2" 2 2".
    for (int a = 1; a <= mods; ++a)
        l << QStringLiteral("Slot(%1) = \"Slot %1\" %1 %1").arg(a);
    l << QStringLiteral("EndSlotDefinition");
    l << QString() << QString() << QString() << QString();
    return l;
}

// Each line becomes Latin-1 text ended by carriage return and line feed; Qt turns characters
// outside Latin-1 into '?'.
QByteArray GSD_Bytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out += line.toLatin1();
        out += "\r\n";
    }
    return out;
}

// Keeps a path whose file name ends in ".gsd" in any case and appends ".gsd" to any other:
// "dev.GSD" stays, "dev.gsd.bak" becomes "dev.gsd.bak.gsd"; only '/' separates folders.
QString GSD_File_Name(const QString& chosen)
{
    // Only the file's own name counts, not the folders above it.
    const int name_start = chosen.lastIndexOf(QLatin1Char('/')) + 1;
    const int at = chosen.mid(name_start).toLower().indexOf(QLatin1String(".gsd"));
    if (at >= 0 && name_start + at + 4 == chosen.size())
        return chosen;
    return chosen + QStringLiteral(".gsd");
}

GSD_Result Load_Project_GSD_Data(GSD_Data& data)
{
    return Load_GSD_Data(data, Project_Path(Project_File::ParGen), Project_Path(Project_File::J1939_Receive), Project_Path(Project_File::J1939_Transmit));
}

// Writes the whole file in one step; a failure gives the create-file message with the path and the
// saver's reason.
GSD_Result Save_GSD_File(const QString& path, const GSD_Data& data)
{
    const Op_Result saved = Save_File_Atomic(path, GSD_Bytes(GSD_Lines(data)));
    if (!saved)
        return {false, File_Create_Error(path, saved.error)};
    return {};
}

// Nothing is written when loading refuses the data.
GSD_Result Write_GSD_File(const QString& path)
{
    GSD_Data data;
    const GSD_Result r = Load_Project_GSD_Data(data);
    if (!r.ok)
        return r;
    return Save_GSD_File(path, data);
}
