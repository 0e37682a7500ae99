// Compiles the largest Luntar project that the editors produce and that the images hold, and
// prints the time: 250 receive and 250 transmit frames, 3750 receive-map rows (the data bank's
// room) and 4096 transmit-map rows (the frame-and-map image's room), and a full ParGen.xml.

#include "compiler/Compile_Bank.h"
#include "compiler/core/bank_writer.h"
#include "shell/core/UComon.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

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
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Largest_Luntar_Project(dir.path());

    constexpr int runs = 20;
    std::vector<double> ms;
    Compile_Output out;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        out = Compile_Project(MODEL_LUNTAR, dir.path());
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (!out.ok) {
            std::fprintf(stderr, "compile failed: %s\n", qPrintable(out.error));
            return 1;
        }
    }
    QElapsedTimer t;
    t.start();
    QString error;
    if (!Write_Bank_Files(dir.path() + QStringLiteral("/bin"), out.files, error)) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
        return 1;
    }
    const double save_ms = t.nsecsElapsed() / 1e6;

    std::sort(ms.begin(), ms.end());
    double total = 0;
    for (double v : ms)
        total += v;
    std::printf("Luntar project: 250 receive + 250 transmit frames, 3750 + 4096 map rows\n");
    std::printf("compile (%d runs): min %.1f ms, median %.1f ms, mean %.1f ms\n", runs, ms.front(), ms[runs / 2], total / runs);
    std::printf("save of the five bank files: %.1f ms\n", save_ms);
    return 0;
}
