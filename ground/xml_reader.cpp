#include "ground/xml_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// The text of an attribute that is present but empty (a null text means "missing").
const QString Present_Empty = QStringLiteral("");

class Reader {
public:
    Reader(QXmlStreamReader& r, const Xml_Read_Options& o, Xml_File& f) : r_(r), o_(o), f_(f) {}

    void Run()
    {
        r_.setNamespaceProcessing(false);
        while (!r_.atEnd()) {
            switch (r_.readNext()) {
            case QXmlStreamReader::StartElement:
                Start();
                break;
            case QXmlStreamReader::EndElement:
                if (depth_ == 2)
                    row_ = nullptr;
                else if (depth_ == 3)
                    leaf_ = nullptr;
                --depth_;
                break;
            case QXmlStreamReader::Characters:
                // Blank-only text between elements is not content.
                if (r_.isWhitespace() && !r_.isCDATA())
                    break;
                if (row_)
                    row_->text += r_.text();
                if (leaf_)
                    leaf_->text += r_.text();
                break;
            case QXmlStreamReader::ProcessingInstruction:
            case QXmlStreamReader::EntityReference:
            case QXmlStreamReader::DTD:
                Not_Plain();
                break;
            default:
                break;
            }
        }
        if (r_.hasError()) {
            f_.error = QStringLiteral("%1 (line %2, column %3)").arg(r_.errorString()).arg(r_.lineNumber()).arg(r_.columnNumber());
            f_.root_found = false;
            f_.root_name.clear();
            f_.columns.clear();
            f_.column_of.clear();
            f_.rows.clear();
            f_.row_count = 0;
            return;
        }
        f_.well_formed = true;
    }

private:
    void Not_Plain()
    {
        if (leaf_)
            leaf_->plain = false;
        else if (row_)
            row_->plain = false;
    }

    void Start()
    {
        ++depth_;
        if (depth_ > Xml_Max_Depth) {
            r_.raiseError(QStringLiteral("elements are nested deeper than %1 levels").arg(Xml_Max_Depth));
            return;
        }
        if (depth_ == 1) {
            f_.root_name = r_.qualifiedName().toString();
            f_.root_found = o_.root_name.isEmpty() || f_.root_name == o_.root_name;
            return;
        }
        if (!f_.root_found)
            return;
        if (depth_ == 2) {
            ++f_.row_count;
            if (o_.max_rows >= 0 && static_cast<int>(f_.rows.size()) >= o_.max_rows) {
                row_ = nullptr;
                return;
            }
            row_ = &f_.rows.emplace_back();
            row_->name = r_.qualifiedName().toString();
            Read_Attributes(*row_);
            return;
        }
        if (depth_ == 3 && row_) {
            row_->plain = false;
            leaf_ = &row_->children.emplace_back();
            leaf_->name = r_.qualifiedName().toString();
            return;
        }
        Not_Plain();
    }

    void Read_Attributes(Xml_Row& row)
    {
        const QXmlStreamAttributes attrs = r_.attributes();
        row.cells.assign(f_.columns.size(), QString());
        for (qsizetype i = 0; i < attrs.size(); ++i) {
            const QXmlStreamAttribute& a = attrs[i];
            const int c = Column_Of(i, a.qualifiedName());
            if (static_cast<int>(row.cells.size()) <= c)
                row.cells.resize(f_.columns.size());
            const QStringView v = a.value();
            row.cells[c] = v.isEmpty() ? Present_Empty : v.toString();
        }
    }

    // The rows of a file mostly repeat their attributes in one order: the column of the
    // attribute at this position in the last row is tried first.
    int Column_Of(qsizetype pos, QStringView name)
    {
        if (pos < static_cast<qsizetype>(order_.size())) {
            const int c = order_[pos];
            if (f_.columns[c] == name)
                return c;
        }
        const QString key = name.toString();
        auto it = f_.column_of.constFind(key);
        int c;
        if (it != f_.column_of.constEnd()) {
            c = it.value();
        } else {
            c = static_cast<int>(f_.columns.size());
            f_.columns.append(key);
            f_.column_of.insert(key, c);
        }
        if (pos >= static_cast<qsizetype>(order_.size()))
            order_.resize(pos + 1);
        order_[pos] = c;
        return c;
    }

    QXmlStreamReader& r_;
    const Xml_Read_Options& o_;
    Xml_File& f_;
    int depth_ = 0;
    Xml_Row* row_ = nullptr;
    Xml_Leaf* leaf_ = nullptr;
    std::vector<int> order_;
};

} // namespace

int Xml_File::Column(QStringView name) const
{
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c] == name)
            return c;
    }
    return -1;
}

const QString* Xml_File::Cell(int row, int column) const
{
    if (column < 0 || row < 0 || row >= static_cast<int>(rows.size()))
        return nullptr;
    const std::vector<QString>& cells = rows[static_cast<std::size_t>(row)].cells;
    if (column >= static_cast<int>(cells.size()) || cells[static_cast<std::size_t>(column)].isNull())
        return nullptr;
    return &cells[static_cast<std::size_t>(column)];
}

const Xml_Row* Xml_File::First_Row_Named(QStringView name) const
{
    for (const Xml_Row& r : rows) {
        if (r.name == name)
            return &r;
    }
    return nullptr;
}

Xml_File Read_Xml_Bytes(const QByteArray& bytes, const Xml_Read_Options& options)
{
    Xml_File f;
    f.exists = true;
    QXmlStreamReader r(bytes);
    Reader(r, options, f).Run();
    return f;
}

Xml_File Read_Xml_File(const QString& path, const Xml_Read_Options& options)
{
    Xml_File f;
    f.exists = QFileInfo(path).isFile();
    if (!f.exists) {
        f.error = QStringLiteral("file not found");
        return f;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        f.error = file.errorString();
        return f;
    }
    // Small files are parsed from memory; large ones stream, so that a file refused for its
    // rows is never held whole.
    constexpr qint64 In_Memory = qint64(4) << 20;
    if (file.size() <= In_Memory) {
        const QByteArray data = file.readAll();
        QXmlStreamReader r(data);
        Reader(r, options, f).Run();
    } else {
        QXmlStreamReader r(&file);
        Reader(r, options, f).Run();
    }
    return f;
}
