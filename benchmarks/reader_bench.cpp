// The project-file readers against files of every shape.
//
// 1. Real files: the largest table a project holds (Luntar's transmit map, 5107 rows), a
//    receive frame table, the general parameters and the settings file, each read by its reader
//    and by the floor - a plain stream reader that copies every attribute and text into the same
//    kind of rows - interleaved; the medians and their ratio.
// 2. Hostile files: each shape through each reader (table file, general parameters by the
//    dialog and by the main window, settings at start-up, the compiler with the file as a table
//    and as the general parameters), each in a child process of its own under a memory and a
//    time limit: the time, the peak resident memory above the child's base (taken after one
//    reading of the real files of the same kind) against the file's size, and the reader's
//    message. Target: under 0.5 s, and under twice the file's size.
//
// Usage: reader_bench [runs [seconds]]   (default 31 interleaved runs; 20 s for a hostile case)

#include "benchmarks/peak_memory.h"
#include "compiler/Compile_Bank.h"
#include "ground/project_xml.h"
#include "ground/model_codes.h"
#include "project/ParGen_File.h"
#include "project/table_file.h"
#include "state/UComon.h"
#include "state/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Writes a file in pieces (no shape is held whole in memory): head, body(i) for i < count, tail.
void Write_Shape(const QString& path, const QByteArray& head, qint64 count, const std::function<QByteArray(qint64)>& body,
                 const QByteArray& tail)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    f.write(head);
    QByteArray piece;
    for (qint64 i = 0; i < count; ++i) {
        piece += body(i);
        if (piece.size() >= (1 << 20)) {
            f.write(piece);
            piece.clear();
        }
    }
    piece += tail;
    if (f.write(piece) != piece.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

QByteArray Repeat(const QByteArray& unit, qint64 bytes)
{
    return unit.repeated(static_cast<qsizetype>(std::max<qint64>(1, bytes / unit.size())));
}

struct Shape {
    const char* what;
    QString path;
};

QByteArray Attribute(qint64 i)
{
    return " a" + QByteArray::number(i) + "=\"\"";
}

std::vector<Shape> Write_Shapes(const QString& dir)
{
    std::vector<Shape> s;
    auto add = [&](const char* what, const char* file) {
        s.push_back({what, dir + QLatin1Char('/') + QLatin1String(file)});
        return s.back().path;
    };
    Write_Shape(add("one row of 20 000 names, 16 000 rows", "wide.xml"), "<COBID><row", 20000, Attribute,
                "/>" + QByteArray("<r/>").repeated(16000) + "</COBID>");
    Write_Shape(add("one tag of 40 000 attributes", "tag40k.xml"), "<COBID><row", 40000, Attribute, "/></COBID>");
    Write_Shape(add("one tag of 200 000 attributes", "tag200k.xml"), "<COBID><row", 200000, Attribute, "/></COBID>");
    const QByteArray empty = Repeat("<a/>", 1 << 20);
    Write_Shape(add("50 MB of empty elements", "empty.xml"), "<COBID>", 50, [&](qint64) { return empty; }, "</COBID>");
    Write_Shape(add("nested 40 000 levels", "deep.xml"), QByteArray(), 40000, [](qint64) { return QByteArray("<a>"); },
                QByteArray("</a>").repeated(40000));
    const QByteArray row = "  <row DataPage=\"0\" PGN=\"0xF004\" ID_DEV=\"0\" MultiFrame=\"N\" StartByte=\"\" NByte=\"\" Delete=\"N\" "
                           "OnRequest=\"N\" OnReq_Time=\"1000\" Mnemonic=\"x\"/>\n";
    const QByteArray rows = Repeat(row, 1 << 20);
    Write_Shape(add("50 MB table", "big.xml"), "<COBID>\n", 50, [&](qint64) { return rows; }, "</COBID>\n");
    const QByteArray dashes = Repeat("- ", 1 << 20);
    Write_Shape(add("a comment of 50 MB", "comment.xml"), "<COBID><!--", 50, [&](qint64) { return dashes; }, "--></COBID>");
    const QByteArray letters = Repeat("x", 1 << 20);
    Write_Shape(add("a value of 50 MB", "value.xml"), "<COBID><row Mnemonic=\"", 50, [&](qint64) { return letters; }, "\"/></COBID>");
    Write_Shape(add("a text of 50 MB", "text.xml"), "<COBID><row>", 50, [&](qint64) { return letters; }, "</row></COBID>");
    Write_Shape(add("a CDATA section of 50 MB", "cdata.xml"), "<COBID><row><![CDATA[", 50, [&](qint64) { return letters; },
                "]]></row></COBID>");
    Write_Shape(add("an instruction of 50 MB", "pi.xml"), "<COBID><?p ", 50, [&](qint64) { return letters; }, "?></COBID>");
    Write_Shape(add("a name of 50 MB", "name.xml"), "<COBID><r", 50, [&](qint64) { return letters; }, "/></COBID>");
    Write_Shape(add("a document type of 50 MB", "doctype.xml"), "<!DOCTYPE COBID SYSTEM \"", 50, [&](qint64) { return letters; },
                "\"><COBID/>");
    Write_Shape(add("blanks of 50 MB", "blanks.xml"), "<COBID>", 50, [&](qint64) { return Repeat(" ", 1 << 20); }, "</COBID>");
    Write_Shape(add("100 MB table (past the size bound)", "huge.xml"), "<COBID>\n", 100, [&](qint64) { return rows; }, "</COBID>\n");
    Write_Shape(add("document type: 20 000 defaults, 16 000 rows", "defaults.xml"), "<!DOCTYPE COBID [<!ATTLIST r", 20000,
                [](qint64 i) { return " a" + QByteArray::number(i) + " CDATA \"\""; },
                ">]><COBID>" + QByteArray("<r/>").repeated(16000) + "</COBID>");
    Write_Shape(add("document type: entity of 400 names x 16 000", "entity.xml"), "<!DOCTYPE COBID [<!ENTITY e \"<r", 400,
                [](qint64 i) { return " a" + QByteArray::number(i) + "=''"; },
                "/>\">]><COBID>" + QByteArray("&e;").repeated(16000) + "</COBID>");
    return s;
}


// One reader: what it is and how it reads the file at path (in a folder of its own); it returns
// its message ("" when the file was read).
struct Reader {
    const char* what;
    const char* file_name; // the name the reader looks for
    std::function<QString(const QString& folder, const QString& path)> read;
};

const QByteArray Luntar_Par_Gen = "<Par_Gen><Device_Type>0</Device_Type><BaudRateCAN>5</BaudRateCAN><CANType>1</CANType>"
                                  "<TimeOut_Data>5</TimeOut_Data><TO_ModReg>0</TO_ModReg><J1939_Device_ID>1</J1939_Device_ID>"
                                  "</Par_Gen><!--SW_VERSION = 3.300-->";

std::vector<Reader> Readers()
{
    return {
        {"table file", "RCobDef.xml",
         [](const QString&, const QString& p) {
             const Xml_File t = Read_Table_File(p);
             return t.well_formed ? QStringLiteral("read, %1 rows").arg(t.rows.size()) : t.error;
         }},
        {"ParGen.xml, dialog", "ParGen.xml",
         [](const QString&, const QString& p) {
             const ParGen_Read r = Read_ParGen(p, MODEL_LUNTAR);
             return r.well_formed ? QStringLiteral("read") : r.error;
         }},
        {"ParGen.xml, main window", "ParGen.xml",
         [](const QString&, const QString& p) {
             bool found = false;
             ParGen_Texts::Read(p).Text(QStringLiteral("Device_Type"), &found);
             return found ? QStringLiteral("found") : QStringLiteral("not found");
         }},
        {"Plexar.xml, start-up", "Plexar.xml",
         [](const QString&, const QString& p) {
             const Settings_Read_Result r = Read_Settings(p);
             return r.status == Settings_Read::Read ? QStringLiteral("read") : QStringLiteral("defaults: ") + r.error;
         }},
        {"compile, as RCobDef.xml", "RCobDef.xml",
         [](const QString& folder, const QString&) {
             const Compile_Output out = Compile_Project(MODEL_LUNTAR, folder);
             return out.ok ? QStringLiteral("compiled") : out.error;
         }},
        {"compile, as ParGen.xml", "ParGen.xml",
         [](const QString& folder, const QString&) {
             const Compile_Output out = Compile_Project(MODEL_LUNTAR, folder);
             return out.ok ? QStringLiteral("compiled") : out.error;
         }},
    };
}

// Runs read in a child process limited to 4 GB of address space and the given seconds; prints
// the time, the peak memory above the child's base and the message. The base is taken after the
// reader has read the real files of the same kind once (in real_folder), so that what it keeps
// for every reading (its buffers, the parser's) is part of it.
void In_Child(const Shape& shape, const Reader& reader, const QString& folder, const QString& real_folder, int seconds)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(reader.file_name);
    const double mb = QFileInfo(shape.path).size() / 1048576.0;
    std::printf("%-44s %-24s %7.2f MB  ", shape.what, reader.what, mb);
    std::fflush(stdout);
    QElapsedTimer wall;
    wall.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit mem{rlim_t(4) << 30, rlim_t(4) << 30};
        setrlimit(RLIMIT_AS, &mem);
        alarm(static_cast<unsigned>(seconds));
        reader.read(real_folder, real_folder + QLatin1Char('/') + QLatin1String(reader.file_name));
        const long before = Peak_Kb();
        QElapsedTimer t;
        t.start();
        QString result;
        try {
            result = reader.read(folder, path);
        } catch (const std::bad_alloc&) {
            result = QStringLiteral("out of memory (std::bad_alloc)");
        }
        const double ms = t.nsecsElapsed() / 1e6;
        const double peak_mb = (Peak_Kb() - before) / 1024.0;
        const bool on_target = ms < 500 && peak_mb < 2 * mb;
        std::printf("%9.1f ms  peak +%8.1f MB (%5.2fx)  %s  %s\n", ms, peak_mb, mb > 0 ? peak_mb / mb : 0.0,
                    on_target ? "ok  " : "OVER", qPrintable(result.left(100)));
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        std::printf("killed by signal %d after %.1f s  OVER\n", WTERMSIG(status), wall.nsecsElapsed() / 1e9);
}

void Hostile(const QString& root, const QString& real_folder, int seconds)
{
    std::printf("\nhostile files, each in a child process (time limit %d s, 4 GB of address space); the peak holds the\n"
                "reader's working set for a file of more than one 16 KB piece (its buffers and the parser's, under 1 MB):\n",
                seconds);
    const std::vector<Shape> shapes = Write_Shapes(root);
    const std::vector<Reader> readers = Readers();
    for (const Shape& s : shapes) {
        for (const Reader& r : readers) {
            const QString folder = root + QStringLiteral("/case");
            QDir(folder).removeRecursively();
            QDir().mkpath(folder + QStringLiteral("/bin"));
            const QString target = folder + QLatin1Char('/') + QLatin1String(r.file_name);
            if (::link(QFile::encodeName(s.path).constData(), QFile::encodeName(target).constData()) != 0) {
                std::fprintf(stderr, "cannot link %s\n", qPrintable(target));
                std::exit(1);
            }
            if (QLatin1String(r.file_name) != QLatin1String("ParGen.xml")) {
                QFile p(folder + QStringLiteral("/ParGen.xml"));
                if (!p.open(QIODevice::WriteOnly) || p.write(Luntar_Par_Gen) != Luntar_Par_Gen.size())
                    std::exit(1);
            }
            In_Child(s, r, folder, real_folder, seconds);
        }
    }
}

// The floor: the file read whole and streamed once, every row's attributes copied into a hash
// (a table) or every element's text copied (the general parameters, the settings).
qsizetype Floor_Rows(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::exit(1);
    QXmlStreamReader r(f.readAll());
    QList<QHash<QString, QString>> rows;
    int depth = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (++depth == 2) {
                QHash<QString, QString> row;
                for (const QXmlStreamAttribute& a : r.attributes())
                    row.insert(a.qualifiedName().toString(), a.value().toString());
                rows.append(std::move(row));
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return rows.size();
}

qsizetype Floor_Texts(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::exit(1);
    QXmlStreamReader r(f.readAll());
    QHash<QString, QString> texts;
    QString name;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement)
            name = r.qualifiedName().toString();
        else if (t == QXmlStreamReader::Characters && !r.isWhitespace())
            texts.insert(name, r.text().toString());
    }
    return texts.size();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Writes the real files into root/real (returned) and reads them.
QString Real_Files(const QString& root, int runs)
{
    const QString dir = root + QStringLiteral("/real");
    QDir().mkpath(dir + QStringLiteral("/bin"));
    const QString tinfo = dir + QStringLiteral("/TInfoCob.xml");
    Write_Shape(tinfo, "<TInfoCob>\n", 5107, [](qint64 i) {
        const qint64 hi = i % 8 + 1, lo = (i + 1) % 8 + 1;
        return QByteArray("  <row Index=\"%1\" NrPdo=\"%2\" PosComp=\"%3\" Write_J1939=\"%4\" Byte_HiPart=\"%5\" Byte_LoPart=\"%6\"/>\n")
            .replace("%1", QByteArray::number(i)).replace("%2", QByteArray::number(i % 256 + 1))
            .replace("%3", QByteArray::number(hi * 16 + lo)).replace("%4", QByteArray::number(i % 2))
            .replace("%5", QByteArray::number(hi)).replace("%6", QByteArray::number(lo));
    }, "</TInfoCob>\n<!--SW_VERSION = 3.300-->\n");
    const QString rcob = dir + QStringLiteral("/RCobDef.xml");
    Write_Shape(rcob, "<COBID>\n", 250, [](qint64 i) {
        return "  <row DataPage=\"" + QByteArray::number(i % 2) + "\" PGN=\"0x" + QByteArray::number(0xF000 + i, 16).toUpper() +
               "\" ID_DEV=\"" + QByteArray::number(i % 256) + "\" MultiFrame=\"N\" StartByte=\"\" NByte=\"\" Delete=\"N\" "
               "OnRequest=\"N\" OnReq_Time=\"1000\" Mnemonic=\"" + QByteArray::number(i) + "\"/>\n";
    }, "</COBID>\n<!--SW_VERSION = 3.300-->\n");
    const QString par_gen = dir + QStringLiteral("/ParGen.xml");
    Write_Shape(par_gen, QByteArray(), 1, [](qint64) { return Luntar_Par_Gen; }, "\n");
    const QString settings = dir + QStringLiteral("/Plexar.xml");
    Write_Shape(settings, QByteArray(), 1, [](qint64) {
        return QByteArray("<Conf_Settings><lastproj><projectname>/home/user/PROJECTS/Line 4</projectname></lastproj>"
                          "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd><lastlang><language>English</language>"
                          "</lastlang><lastinternet><enable_internet>1</enable_internet><enable_update>0</enable_update>"
                          "</lastinternet></Conf_Settings>");
    }, QByteArray());

    struct Case {
        const char* what;
        std::function<qsizetype()> project, floor;
        std::vector<double> project_ms, floor_ms;
    };
    std::vector<Case> cases = {
        {"TInfoCob.xml, 5107 rows: table file", [&] { return Read_Table_File(tinfo).rows.size(); },
         [&] { return Floor_Rows(tinfo); }, {}, {}},
        {"RCobDef.xml, 250 rows: table file", [&] { return Read_Table_File(rcob).rows.size(); },
         [&] { return Floor_Rows(rcob); }, {}, {}},
        {"ParGen.xml: dialog read", [&] { return Read_ParGen(par_gen, MODEL_LUNTAR).values.size(); },
         [&] { return Floor_Texts(par_gen); }, {}, {}},
        {"Plexar.xml: start-up read", [&] { return qsizetype(Read_Settings(settings).status == Settings_Read::Read); },
         [&] { return Floor_Texts(settings); }, {}, {}},
    };
    qsizetype sink = 0;
    for (int i = 0; i < runs; ++i) {
        for (Case& c : cases) {
            QElapsedTimer t;
            t.start();
            sink += c.project();
            c.project_ms.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            sink += c.floor();
            c.floor_ms.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    std::printf("real files: reader against the floor (the file streamed once, every value copied), %d runs interleaved, medians:\n",
                runs);
    for (const Case& c : cases) {
        const double p = Median(c.project_ms), f = Median(c.floor_ms);
        std::printf("%-40s reader %8.3f ms  floor %8.3f ms  ratio %.2f\n", c.what, p, f, p / f);
    }
    std::printf("(%lld)\n", static_cast<long long>(sink & 1));
    return dir;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 31, seconds = 20;
    if (argc > 1)
        runs = QString::fromLocal8Bit(argv[1]).toInt();
    if (argc > 2)
        seconds = QString::fromLocal8Bit(argv[2]).toInt();
    if (runs < 1 || seconds < 1) {
        std::fprintf(stderr, "usage: reader_bench [runs [seconds]]   (default 31 runs, 20 s for a hostile case)\n");
        return 2;
    }
    Device_Model = MODEL_LUNTAR;
    QTemporaryDir dir;
    const QString real = Real_Files(dir.path(), runs);
    Hostile(dir.path(), real, seconds);
    return 0;
}
