// Compiles the largest Luntar project that the editors produce and that the images hold (250
// receive and 250 transmit frames, 3750 receive-map rows (the data bank's room) and 4096
// transmit-map rows (the frame-and-map image's room), and a full ParGen.xml) and writes its
// bank files, interleaved with the floor: the same files stream-read by a plain
// QXmlStreamReader that converts every value, and bank files of the same sizes written.
// Prints the medians and their ratio. Then the hostile files, each in a child process: a file
// nested 40 000 levels deep (as a table and as Plexar.xml) and a 50 MB table file, with the
// time and the peak resident memory.

#include "compiler/Compile_Bank.h"
#include "compiler/core/bank_writer.h"
#include "ground/text_number.h"
#include "shell/core/UComon.h"
#include "shell/core/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
void Write(const QString& path, const std::function<void(QXmlStreamWriter&)>& body)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    body(w);
    w.writeComment(QStringLiteral("SW_VERSION = 3.300"));
}

void Table(const QString& path, const QString& root, int rows, const std::function<QList<QPair<QString, QString>>(int)>& row)
{
    Write(path, [&](QXmlStreamWriter& w) {
        w.writeStartElement(root);
        for (int i = 0; i < rows; ++i) {
            w.writeStartElement(QStringLiteral("row"));
            for (const auto& a : row(i))
                w.writeAttribute(a.first, a.second);
            w.writeEndElement();
        }
        w.writeEndElement();
    });
}

void Largest_Luntar_Project(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/bin"));
    const QString n = QStringLiteral("%1");
    Write(folder + QStringLiteral("/ParGen.xml"), [](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("Par_Gen"));
        const char* elements[][2] = {
            {"Device_Type", "1"}, {"BaudRateCAN", "5"}, {"CANType", "1"}, {"TimeOut_Data", "5"}, {"TO_ModReg", "1000"},
            {"Peer_to_Peer", "0"}, {"Filter_FECA", "1"}, {"TimeOut_FECA", "50"}, {"En_Rem_Req", "1"}, {"Pri_Des", "1001"},
            {"PGN1", "1002"}, {"PGN2", "1003"}, {"SA", "1004"}, {"Enable_SFE", "1"}, {"Deley_FE", "100"},
            {"J1939_Device_ID", "0x80"}, {"IP1", "192"}, {"IP2", "168"}, {"IP3", "0"}, {"IP4", "10"}, {"SN1", "255"},
            {"SN2", "255"}, {"SN3", "255"}, {"SN4", "0"}, {"Enable_GAT", "1"}, {"GA1", "192"}, {"GA2", "168"},
            {"GA3", "0"}, {"GA4", "1"}, {"PORT", "502"}, {"Write_J1939", "1"}, {"Enable_FUN", "1"}, {"WMR_in_Read", "0"},
        };
        for (const auto& e : elements)
            w.writeTextElement(QLatin1String(e[0]), QLatin1String(e[1]));
        w.writeEndElement();
    });
    Table(folder + QStringLiteral("/RCobDef.xml"), QStringLiteral("COBID"), 250, [&](int i) {
        return QList<QPair<QString, QString>>{
            {"DataPage", QString::number(i % 2)}, {"PGN", QStringLiteral("0x%1").arg(0xF000 + i, 0, 16)},
            {"ID_DEV", QString::number(i % 256)}, {"MultiFrame", "N"}, {"StartByte", ""}, {"NByte", ""},
            {"Delete", i % 3 ? "N" : "Y"}, {"OnRequest", i % 5 ? "N" : "Y"}, {"OnReq_Time", "1000"},
            {"Mnemonic", n.arg(i)}};
    });
    Table(folder + QStringLiteral("/TCobDef.xml"), QStringLiteral("COBID"), 250, [&](int i) {
        return QList<QPair<QString, QString>>{
            {"Priority", QString::number(i % 8)}, {"DP", QString::number(i % 2)}, {"PGN", QString::number(0xFF00 + i)},
            {"ID_DEV", "0x80"}, {"NumByte", "8"}, {"OnRequest", "N"}, {"DataChange", "Y"}, {"OnTimer", "Y"},
            {"OnTimer_Time", "100"}, {"Mnemonic", n.arg(i)}};
    });
    Table(folder + QStringLiteral("/RInfoCob.xml"), QStringLiteral("RInfoCob"), 3750, [](int i) {
        return QList<QPair<QString, QString>>{{"Index", QString::number(i)}, {"NrPdo", QString::number(i % 250 + 1)},
                                              {"PosComp", QString::number((i % 8 + 1) * 65536 + (i + 1) % 8 + 1)}};
    });
    Table(folder + QStringLiteral("/TInfoCob.xml"), QStringLiteral("TInfoCob"), 4096, [](int i) {
        const int hi = i % 8 + 1, lo = (i + 1) % 8 + 1;
        return QList<QPair<QString, QString>>{{"Index", QString::number(i)}, {"NrPdo", QString::number(i % 250 + 1)},
                                              {"PosComp", QString::number(hi * 16 + lo)}, {"Write_J1939", QString::number(i % 2)},
                                              {"Byte_HiPart", QString::number(hi)}, {"Byte_LoPart", QString::number(lo)}};
    });
}


// The largest Brelix project: 256 receive and 256 transmit frames and 4096 rows in each map.
void Largest_Brelix_Project(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/bin"));
    Write(folder + QStringLiteral("/ParGen.xml"), [](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("Par_Gen"));
        const char* elements[][2] = {
            {"J1939_BAUDRATE", "6"}, {"J1939_TIMEOUT", "2"}, {"J1939_ModReg_TO", "7"}, {"J1939_PEER_TO_PEER", "1"},
            {"J1939_Device_ID", "33"}, {"MODBUS_TCP_SLAVE_IP1", "172"}, {"MODBUS_TCP_SLAVE_IP2", "16"},
            {"MODBUS_TCP_SLAVE_IP3", "0"}, {"MODBUS_TCP_SLAVE_IP4", "30"}, {"MODBUS_TCP_SLAVE_SM1", "255"},
            {"MODBUS_TCP_SLAVE_SM2", "255"}, {"MODBUS_TCP_SLAVE_SM3", "0"}, {"MODBUS_TCP_SLAVE_SM4", "0"},
            {"MODBUS_TCP_SLAVE_EN_GAT", "1"}, {"MODBUS_TCP_SLAVE_GAT1", "172"}, {"MODBUS_TCP_SLAVE_GAT2", "16"},
            {"MODBUS_TCP_SLAVE_GAT3", "0"}, {"MODBUS_TCP_SLAVE_GAT4", "1"}, {"MODBUS_TCP_SLAVE_Port", "1502"},
        };
        for (const auto& e : elements)
            w.writeTextElement(QLatin1String(e[0]), QLatin1String(e[1]));
        w.writeEndElement();
    });
    Table(folder + QStringLiteral("/J1939_Receive.xml"), QStringLiteral("ReceiveNMEA2000"), 256, [](int i) {
        return QList<QPair<QString, QString>>{
            {"DataPage", QString::number(i % 2)}, {"PGN", QString::number(61444 + i)}, {"SourceAddress", QString::number(i % 256)},
            {"TransportProtocol", "N"}, {"StartByte", "1"}, {"NumBytes", "8"}, {"CancelData", "N"}, {"OnRequest", "N"},
            {"OnReq_Time", "1000"}, {"Mnemonic", QString::number(i)}};
    });
    Table(folder + QStringLiteral("/J1939_Transmit.xml"), QStringLiteral("ReceiveNMEA2000"), 256, [](int i) {
        return QList<QPair<QString, QString>>{
            {"Priority", "6"}, {"DataPage", "0"}, {"PGN", QString::number(65280 + i % 256)}, {"SourceAddress", "1"},
            {"NumByte", "8"}, {"OnRequest", "N"}, {"DataChange", "N"}, {"OnTimer", "Y"}, {"OnTimer_Time", "100"},
            {"Mnemonic", QString::number(i)}};
    });
    Table(folder + QStringLiteral("/Define_J1939_Rec.xml"), QStringLiteral("DefineRecJ1939"), 4096, [](int i) {
        return QList<QPair<QString, QString>>{{"Num_Frame", QString::number(i % 256 + 1)}, {"Mod_Index", QString::number(i)},
                                              {"Byte_HiPart", QString::number(i % 8 + 1)}, {"Byte_LoPart", QString::number((i + 1) % 8 + 1)}};
    });
    Table(folder + QStringLiteral("/Define_J1939_Tra.xml"), QStringLiteral("DefineTransJ1939"), 4096, [](int i) {
        return QList<QPair<QString, QString>>{{"Num_Frame", QString::number(i % 256 + 1)}, {"Mod_Index", QString::number(i)},
                                              {"Byte_HiPart", QString::number(i % 8 + 1)}, {"Byte_LoPart", QString::number((i + 1) % 8 + 1)},
                                              {"Send_on_Write", QString::number(i % 2)}};
    });
}

// The floor: every file read once with a plain stream reader, each attribute and element text
// converted to an integer, and bank files of the given sizes written.
long long Floor(const QString& folder, const QList<Bank_File>& sizes)
{
    long long sum = 0;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            std::exit(1);
        const QByteArray data = f.readAll();
        QXmlStreamReader r(data);
        while (!r.atEnd()) {
            const auto t = r.readNext();
            if (t == QXmlStreamReader::StartElement) {
                for (const QXmlStreamAttribute& a : r.attributes())
                    sum += Str_To_Int_Def(a.value().toString(), 0);
            } else if (t == QXmlStreamReader::Characters && !r.isWhitespace()) {
                sum += Str_To_Int_Def(r.text().toString(), 0);
            }
        }
    }
    QList<Bank_File> files;
    for (const Bank_File& b : sizes)
        files.append({b.name, QByteArray(b.data.size(), char(sum & 0x7F))});
    if (!Write_Bank_Files(folder + QStringLiteral("/bin"), files))
        std::exit(1);
    return sum;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long Peak_Kb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Runs work in a child process and prints its time and peak resident memory.
void In_Child(const char* what, double file_mb, const std::function<QString()>& work)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        const long before = Peak_Kb();
        QElapsedTimer t;
        t.start();
        const QString result = work();
        const double ms = t.nsecsElapsed() / 1e6;
        std::printf("%-34s %8.1f ms  peak RSS %6.1f MB (%.1f MB before; file %.1f MB)  %s\n", what, ms, Peak_Kb() / 1024.0,
                    before / 1024.0, file_mb, qPrintable(result.left(110)));
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

void Hostile_Files(const QString& root)
{
    std::printf("\nhostile files (each in a child process):\n");
    const QString deep_folder = root + QStringLiteral("/deep");
    QDir().mkpath(deep_folder + QStringLiteral("/bin"));
    const QByteArray deep = QByteArray("<a>").repeated(40000) + QByteArray("</a>").repeated(40000);
    for (const QString& name : {QStringLiteral("/RCobDef.xml"), QStringLiteral("/Plexar.xml")}) {
        QFile f(deep_folder + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(deep) != deep.size())
            std::exit(1);
    }
    const double deep_mb = deep.size() / 1048576.0;
    In_Child("deep table file, compile", deep_mb, [&] { return Compile_Project(MODEL_LUNTAR, deep_folder).error; });
    In_Child("deep Plexar.xml, settings read", deep_mb, [&] {
        return Read_Settings(deep_folder + QStringLiteral("/Plexar.xml")).error;
    });

    const QString big_folder = root + QStringLiteral("/big");
    QDir().mkpath(big_folder + QStringLiteral("/bin"));
    QFile f(big_folder + QStringLiteral("/RCobDef.xml"));
    if (!f.open(QIODevice::WriteOnly))
        std::exit(1);
    f.write("<COBID>\n");
    const QByteArray row = "  <row DataPage=\"0\" PGN=\"0xF004\" ID_DEV=\"0\" MultiFrame=\"N\" StartByte=\"\" NByte=\"\" Delete=\"N\" "
                           "OnRequest=\"N\" OnReq_Time=\"1000\" Mnemonic=\"x\"/>\n";
    const qint64 target = qint64(50) << 20;
    while (f.size() < target)
        f.write(row.repeated(1000));
    f.write("</COBID>\n");
    f.close();
    const double big_mb = f.size() / 1048576.0;
    In_Child("50 MB table file, compile", big_mb, [&] { return Compile_Project(MODEL_LUNTAR, big_folder).error; });
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    struct Project {
        const char* what;
        int model;
        QString folder;
        std::vector<double> compile_ms, floor_ms;
    };
    std::vector<Project> projects = {
        {"Luntar: 250 + 250 frames, 3750 + 4096 map rows", MODEL_LUNTAR, dir.path() + QStringLiteral("/luntar"), {}, {}},
        {"Brelix: 256 + 256 frames, 4096 + 4096 map rows", MODEL_BRELIX, dir.path() + QStringLiteral("/brelix"), {}, {}},
    };
    Largest_Luntar_Project(projects[0].folder);
    Largest_Brelix_Project(projects[1].folder);

    constexpr int runs = 21;
    long long sink = 0;
    for (int i = 0; i < runs; ++i) {
        for (Project& p : projects) {
            QElapsedTimer t;
            t.start();
            const Compile_Output out = Compile_Project(p.model, p.folder);
            const Op_Result written = out.ok ? Write_Bank_Files(p.folder + QStringLiteral("/bin"), out.files) : Op_Result();
            if (!out.ok || !written) {
                std::fprintf(stderr, "%s: compile failed: %s%s\n", p.what, qPrintable(out.error), qPrintable(written.error));
                return 1;
            }
            p.compile_ms.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            sink += Floor(p.folder, out.files);
            p.floor_ms.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    std::printf("compile + bank write against the floor (stream read, convert every value, write the same sizes),\n"
                "%d runs interleaved, medians:\n", runs);
    for (const Project& p : projects) {
        const double c = Median(p.compile_ms), f = Median(p.floor_ms);
        std::printf("%-50s compile %7.2f ms  floor %7.2f ms  ratio %.2f\n", p.what, c, f, c / f);
    }
    std::printf("(%lld)\n", sink & 1);

    Hostile_Files(dir.path());
    return 0;
}
