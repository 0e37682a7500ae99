/*
 * Loads the project's XML inputs and gives typed access to them. While a Compile_Reads exists, it
 * is the current set of its thread, and every Read on that thread goes through its cache keyed by
 * input kind and path, so a file read twice is parsed once. Nested sets restore the outer one when
 * destroyed. Table_File and Table_Row read rows and attributes with tolerant, required, strict and
 * variant conversions, and Par_Gen_File reads named element texts. Each failure is a Compile_Error
 * that carries the user's message.
 */
#include "compiler/core/project_input.h"

#include "compiler/core/compile_error.h"
#include "compiler/core/conversions.h"
#include "project/schema/project_schema.h"
#include "ground/xml_reader.h"
#include "ground/text_number.h"

#include <QFileInfo>

#include <algorithm>

namespace {
// The innermost live Compile_Reads of this thread; it is null when none exists.
thread_local Compile_Reads* current_reads = nullptr;

std::shared_ptr<const Xml_File> Load_Or_Stop(const QString& path, const QString& name, Input_Kind kind)
{
    std::shared_ptr<const Xml_File> x = Compile_Reads::Read(path, kind);
    // A missing file passes through for the caller to judge. Only a file that exists but does not
    // parse stops the compile, with its name before the parser's error.
    if (x->exists && !x->well_formed)
        throw Compile_Error(QStringLiteral("%1: %2").arg(name, x->error));
    return x;
}
} // namespace

// Sets must be destroyed in reverse order of creation, as scoped objects are, for the destructor
// to restore the right outer set.
Compile_Reads::Compile_Reads() : outer_(current_reads)
{
    current_reads = this;
}

Compile_Reads::~Compile_Reads()
{
    current_reads = outer_;
}

std::shared_ptr<const Xml_File> Compile_Reads::Read(const QString& path, Input_Kind kind)
{
    Xml_Read_Options o;
    // Table reads keep at most Compile_Row_Limit rows and raise the element cap by the same
    // amount; Par_Gen reads use the default options.
    if (kind == Input_Kind::Table) {
        o.max_rows = Compile_Row_Limit;
        o.max_elements = Compile_Row_Limit + Xml_Max_Elements;
    }
    // Without a live set, each call parses the file again and caches nothing.
    if (!current_reads)
        return std::make_shared<const Xml_File>(Read_Xml_File(path, o));
    // The kind is part of the key because the two kinds read with different options, so one path
    // can give two different results.
    const QString key = QString::number(static_cast<int>(kind)) + QLatin1Char(':') + path;
    auto it = current_reads->files_.constFind(key);
    if (it != current_reads->files_.constEnd())
        return it.value();
    auto x = std::make_shared<const Xml_File>(Read_Xml_File(path, o));
    current_reads->files_.insert(key, x);
    return x;
}

const QString* Table_Row::Cell(const QString& name) const
{
    return Xml_Row_View(*f_, index_).Cell(name);
}

bool Table_Row::Has(const QString& name) const
{
    return Cell(name) != nullptr;
}

QString Table_Row::Text(const QString& name) const
{
    const QString* c = Cell(name);
    return c ? *c : QString();
}

int Table_Row::Tolerant(const QString& name, int def) const
{
    return Tolerant_Int(Text(name), def);
}

bool Table_Row::Flag(const QString& name) const
{
    return Flag_Y(Text(name));
}

QString Table_Row::Missing_Message(const QString& name) const
{
    return QStringLiteral("Row %1 of the file \"%2\" has no attribute \"%3\"").arg(Number()).arg(file_, name);
}

// A missing attribute throws, but an empty one returns empty text.
QString Table_Row::Required(const QString& name) const
{
    if (!Has(name))
        throw Compile_Error(Missing_Message(name));
    return Text(name);
}

int Table_Row::Tolerant_Required(const QString& name, int def) const
{
    // A missing attribute throws, while a present one that is not an integer gives def.
    return Tolerant_Int(Required(name), def);
}

bool Table_Row::Flag_Required(const QString& name) const
{
    return Flag_Y(Required(name));
}

int Table_Row::Strict(const QString& name) const
{
    return Strict_Int(Required(name));
}

// This does not go through Required, so a missing attribute raises the Null variant message rather
// than Missing_Message.
int Table_Row::Variant(const QString& name) const
{
    return Variant_Int(Has(name), Text(name));
}

Table_File Table_File::Load(const QString& path)
{
    Table_File t;
    t.name_ = QFileInfo(path).fileName();
    t.file_ = Load_Or_Stop(path, t.name_, Input_Kind::Table);
    t.exists_ = t.file_->exists;
    t.has_root_ = t.file_->root_found;
    t.row_count_ = t.has_root_ ? t.file_->row_count : 0;
    return t;
}

Table_File Table_File::Load_Named(const QString& path, const QString& root_name)
{
    Table_File t = Load(path);
    t.root_name_ = root_name;
    // The root counts only if the file exists, has a root and that root is named root_name.
    // Otherwise the row count drops to 0, so the table reads as empty.
    t.has_root_ = t.exists_ && t.has_root_ && t.file_->root_name == root_name;
    if (!t.has_root_)
        t.row_count_ = 0;
    return t;
}

QString Table_File::Missing_Root_Message() const
{
    return QStringLiteral("The file \"%1\" has no element \"%2\"").arg(name_, root_name_);
}

Table_Row Table_File::Row(int i) const
{
    const int kept = static_cast<int>(file_->rows.size());
    // With 10 rows counted but 8 kept, i = 8 reports too many rows, while i = 10 reports "has no
    // row 11", since the message numbers rows from 1.
    if (i >= kept && i < row_count_)
        throw Compile_Error(Too_Many_Rows_Message(name_, row_count_, kept));
    if (i < 0 || i >= kept)
        throw Compile_Error(QStringLiteral("The file \"%1\" has no row %2").arg(name_).arg(i + 1));
    return Table_Row(file_, i, name_);
}

int Table_File::Rows_Kept() const
{
    // The minimum covers both a row limit that cut rows off and a missing root that set row_count_
    // to 0.
    return std::min(row_count_, static_cast<int>(file_->rows.size()));
}

QString Too_Many_Rows_Message(const QString& file_name, int rows, int limit)
{
    return QStringLiteral("The file \"%1\" has %2 rows; its table holds at most %3").arg(file_name).arg(rows).arg(limit);
}

void Table_File::Check_Capacity(int limit) const
{
    if (Row_Count() > limit)
        throw Compile_Error(Too_Many_Rows_Message(name_, Row_Count(), limit));
}

Par_Gen_File Par_Gen_File::Load(const QString& path)
{
    Par_Gen_File p;
    p.name_ = QFileInfo(path).fileName();
    p.texts_ = ParGen_Texts(*Load_Or_Stop(path, p.name_, Input_Kind::Par_Gen));
    return p;
}

bool Par_Gen_File::Has(const QString& name) const
{
    return texts_.Find(name) != nullptr;
}

QString Par_Gen_File::Text(const QString& name) const
{
    return texts_.Text(name);
}

int Par_Gen_File::Guarded(const QString& name, int def) const
{
    // An absent element gives def without parsing; present text that is not an integer also gives
    // def.
    if (!Has(name))
        return def;
    return Tolerant_Int(Text(name), def);
}

int Par_Gen_File::Strict(const QString& name) const
{
    if (!Has(name))
        throw Compile_Error(QStringLiteral("The element \"%1\" is missing in the file \"%2\"").arg(name, name_));
    return Strict_Int(Text(name));
}

std::array<int, 4> Par_Gen_File::Guarded_Parts(const QString& prefix, const std::array<int, 4>& defaults) const
{
    std::array<int, 4> parts{};
    // For example, prefix "X" reads X1 to X4, and each missing element takes the default at the
    // same index.
    for (std::size_t i = 0; i < 4; ++i)
        parts[i] = Guarded(prefix + QString::number(i + 1), defaults[i]);
    return parts;
}

std::array<int, 4> Par_Gen_File::Strict_Parts(const QString& prefix) const
{
    std::array<int, 4> parts{};
    for (int i = 0; i < 4; ++i)
        parts[static_cast<std::size_t>(i)] = Strict(prefix + QString::number(i + 1));
    return parts;
}

bool Par_Gen_File::Switch(const QString& name) const
{
    // An absent element counts as off.
    return Has(name) && Switch_On(Text(name));
}

