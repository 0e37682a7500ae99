// Grid editor benchmark (run by hand): the Daskel Modbus TCP write-request editor (480 rows,
// 13 columns, a 2000-item list column) opened from a full table file and saved with OK, each
// against a floor measured in the same run:
//
//  - open: the dialog object exists with its controls built; its first show loads the file
//    into the grid and paints it. Floor: a plain QTableWidget with the same columns, its rows
//    filled from the same file by a QXmlStreamReader, then shown and painted.
//  - reopen: a later show of the same dialog (the grid's rows exist already), for information.
//  - first open with the build: the dialog's first show as the user meets it, building its
//    controls (made at the first show) and opening, against the floor's table made and opened.
//  - save: OK (validation of the 480 rows, then the file written whole, atomically and synced to
//    the disk). Floor: the same rows, taken from the floor's table, written with a
//    QXmlStreamWriter to a temporary file, synced and renamed over the target: a durable save
//    is part of the same work, so the floor pays for the fsync too.
//
// The cases are interleaved round by round (their order alternating), and the medians of the
// rounds and their ratios are printed.
//
//   grid_bench [rounds]   (default 21)

#include "project/table_file.h"
#include "editors/modbus_tcp/modbus_tcp_editors.h"
#include "state/UComon.h"
#include "state/ULanguage.h"
#include "ground/file_save.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

constexpr int Rows = 480;

const QStringList Attributes = {"IP_Address", "Port", "SlaveID", "Type", "Address", "NPoint", "PollTime",
                                "OnChange", "MaxError", "Position", "StartBit", "Swap", "Mnemonic"};

// A full, valid write-request table.
QList<Table_Row_Out> Sample_Rows()
{
    QList<Table_Row_Out> rows;
    for (int i = 0; i < Rows; ++i) {
        const bool coil = i % 3 == 0;
        const QStringList values = {
            QStringLiteral("192.168.%1.%2").arg(i / 200).arg(1 + i % 200),
            QStringLiteral("502"),
            QString::number(1 + i % 247),
            coil ? QStringLiteral("Coil Status") : QStringLiteral("Holding Register"),
            QString::number(100 + i),
            QString::number(coil ? 16 : 4),
            QString::number(100 + 10 * (i % 50)),
            i % 2 ? QStringLiteral("Y") : QStringLiteral("N"),
            QStringLiteral("3"),
            QString::number((i * 4) % 2000),
            coil ? QString::number(i % 8) : QString(),
            i % 5 ? QStringLiteral("N") : QStringLiteral("Y"),
            QStringLiteral("Request %1 to the plant").arg(i + 1),
        };
        rows.append(Make_Table_Row(Attributes, values));
    }
    return rows;
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The floor's table, its columns made once (as the dialog's are at program start).
std::unique_ptr<QTableWidget> Floor_Table()
{
    auto t = std::make_unique<QTableWidget>();
    t->resize(884, 234);
    t->setColumnCount(Attributes.size() + 1);
    QStringList headers = {QStringLiteral("N")};
    headers += Attributes;
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->setVisible(false);
    return t;
}

void Floor_Open(QTableWidget& t, const QString& path)
{
    t.setRowCount(Rows);
    for (int r = 0; r < Rows; ++r)
        t.setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QXmlStreamReader x(&f);
    int row = -1;
    int depth = 0;
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType tok = x.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 2 && ++row < Rows) {
                const QXmlStreamAttributes attrs = x.attributes();
                for (int c = 0; c < Attributes.size(); ++c)
                    t.setItem(row, c + 1, new QTableWidgetItem(attrs.value(Attributes[c]).toString()));
            }
        } else if (tok == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    t.show();
    Settle();
}

// A durable save done the plainest way: the rows written to a temporary file beside the target,
// flushed and synced to the disk, then renamed over the target (the project's save does the same
// work: whole, atomic, and done only when every byte reached the disk).
void Floor_Save(const QTableWidget& t, const QString& path)
{
    const QString temporary = path + QStringLiteral(".new");
    QFile f(temporary);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.writeStartElement(QStringLiteral("ModbusWriteRequest"));
    for (int r = 0; r < t.rowCount(); ++r) {
        const QTableWidgetItem* key = t.item(r, 1);
        if (!key || key->text().trimmed().isEmpty())
            continue;
        w.writeEmptyElement(QStringLiteral("row"));
        for (int c = 0; c < Attributes.size(); ++c) {
            const QTableWidgetItem* it = t.item(r, c + 1);
            w.writeAttribute(Attributes[c], it ? it->text() : QString());
        }
    }
    w.writeEndElement();
    w.writeComment(QStringLiteral("SW_VERSION = 1.000"));
    f.flush();
    ::fsync(f.handle());
    f.close();
    std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData());
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Ms(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Runs both cases, their order alternating from round to round.
void Interleaved(int round, const std::function<void()>& project, const std::function<void()>& floor)
{
    if (round % 2) {
        floor();
        project();
    } else {
        project();
        floor();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 21;

    Reset_Shared_State();
    Device_Model = MODEL_DASKEL;
    Build_English_Texts();
    QTemporaryDir dir;
    Project_Folder = dir.path();
    Set_Files();
    const QString source = dir.filePath("source.xml");
    const QString floor_file = dir.filePath("floor.xml");
    if (!Write_Table_File(source, QStringLiteral("ModbusWriteRequest"), Sample_Rows()).ok) {
        std::fprintf(stderr, "cannot write the sample table\n");
        return 1;
    }
    const QByteArray source_bytes = [&] {
        QFile f(source);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    std::vector<double> first_p, first_f, open_p, open_f, reopen_p, save_p, save_f, part_check, part_rows, part_bytes, part_disk, part_read, part_load;
    for (int round = 0; round < rounds + 1; ++round) {
        // The project's file is the source again before every open.
        QFile::remove(Project_Path(Project_File::Modbus_Write_Req));
        QFile::copy(source, Project_Path(Project_File::Modbus_Write_Req));
        auto dialog = std::make_unique<TFModbusWriteRequest>();
        // Its controls made before the open, as the floor's table is; both timed.
        std::unique_ptr<QTableWidget> floor;
        double pb = 0, fb = 0;
        Interleaved(round, [&] { pb = Ms([&] { dialog->Ensure_Built(); }); }, [&] { fb = Ms([&] { floor = Floor_Table(); }); });
        Settle();

        double po = 0, fo = 0, ps = 0, fs = 0, pr = 0;
        auto project_open = [&] { po = Ms([&] { dialog->show(); Settle(); }); };
        auto floor_open = [&] { fo = Ms([&] { Floor_Open(*floor, source); }); };
        Interleaved(round, project_open, floor_open);
        if (dialog->sga->Cell(1, Rows) != QStringLiteral("192.168.2.80") || floor->item(Rows - 1, 1)->text() != QStringLiteral("192.168.2.80")) {
            std::fprintf(stderr, "the tables were not loaded\n");
            return 1;
        }
        // The floor's window goes before the saves: the dialog's closing must not repaint it.
        floor->hide();
        Settle();
        auto project_save = [&] { ps = Ms([&] { dialog->Btn_OK->click(); }); };
        auto floor_save = [&] { fs = Ms([&] { Floor_Save(*floor, floor_file); }); };
        Interleaved(round, project_save, floor_save);
        if (dialog->isVisible() || dialog->result() != QDialog::Accepted) {
            std::fprintf(stderr, "OK did not save the table\n");
            return 1;
        }
        pr = Ms([&] { dialog->show(); Settle(); });
        {
            // Where the save's time goes (for information).
            const Grid_Rows rows = dialog->sga->Rows();
            const Grid_Table& table = dialog->Config().table;
            QList<Table_Row_Out> out;
            QByteArray bytes;
            part_check.push_back(Ms([&] { Check_Grid_Rows(table, rows); }));
            part_rows.push_back(Ms([&] { out = Grid_File_Rows(table, rows); }));
            part_bytes.push_back(Ms([&] { bytes = Table_File_Bytes(table.root, out); }));
            part_disk.push_back(Ms([&] { Save_File_Atomic(dir.filePath("part.xml"), bytes); }));
            Xml_File file;
            part_read.push_back(Ms([&] { file = Read_Grid_File(table, source); }));
            part_load.push_back(Ms([&] { Load_Grid_Rows(table, file); }));
        }
        dialog->hide();
        floor->hide();
        Settle();
        if (round == 0)
            continue; // warm-up
        open_p.push_back(po);
        open_f.push_back(fo);
        first_p.push_back(pb + po);
        first_f.push_back(fb + fo);
        reopen_p.push_back(pr);
        save_p.push_back(ps);
        save_f.push_back(fs);
    }
    {
        QFile f(Project_Path(Project_File::Modbus_Write_Req));
        f.open(QIODevice::ReadOnly);
        if (f.readAll() != source_bytes)
            std::fprintf(stderr, "note: the saved file differs from the source\n");
    }

    const double op = Median(open_p), of = Median(open_f), rp = Median(reopen_p), sp = Median(save_p), sf = Median(save_f);
    std::printf("Daskel write-request grid, %d rows, %d rounds (medians)\n", Rows, rounds);
    std::printf("  open   editor %8.2f ms   floor %8.2f ms   ratio x%.2f\n", op, of, op / of);
    std::printf("  reopen editor %8.2f ms   floor %8.2f ms   ratio x%.2f\n", rp, of, rp / of);
    std::printf("  first open with the build  editor %8.2f ms   floor %8.2f ms   ratio x%.2f\n", Median(first_p),
                Median(first_f), Median(first_p) / Median(first_f));
    std::printf("  save   editor %8.2f ms   floor %8.2f ms   ratio x%.2f   (both durable: write, fsync, rename)\n", sp, sf, sp / sf);
    std::printf("  open parts: file read %.2f ms, rows from the file %.2f ms\n", Median(part_read), Median(part_load));
    std::printf("  save parts: checks %.2f ms, rows %.2f ms, XML text %.2f ms, atomic write %.2f ms\n", Median(part_check),
                Median(part_rows), Median(part_bytes), Median(part_disk));
    return 0;
}
