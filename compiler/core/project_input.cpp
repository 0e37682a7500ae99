#include "compiler/core/project_input.h"

#include "compiler/core/compile_error.h"
#include "compiler/core/conversions.h"
#include "editors/core/project_xml.h"
#include "editors/core/text_number.h"
#include "shell/core/UComon.h"

#include <QFileInfo>

namespace {
QDomElement Root_Of(const Project_Xml& x, Root_Rule rule)
{
    return rule == Root_Rule::Document_Element ? x.doc.documentElement() : x.root;
}

Project_Xml Load_Or_Stop(const QString& path, const QString& name)
{
    Project_Xml x = Load_Project_Xml(path);
    if (x.exists && !x.well_formed)
        throw Compile_Error(QStringLiteral("%1: %2").arg(name, x.error));
    return x;
}
} // namespace

bool Table_Row::Has(const QString& name) const
{
    return e_.hasAttribute(name);
}

QString Table_Row::Text(const QString& name) const
{
    return e_.attribute(name);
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
    return QStringLiteral("Row %1 of the file \"%2\" has no attribute \"%3\"").arg(number_).arg(file_, name);
}

QString Table_Row::Required(const QString& name) const
{
    if (!Has(name))
        throw Compile_Error(Missing_Message(name));
    return Text(name);
}

int Table_Row::Tolerant_Required(const QString& name, int def) const
{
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

int Table_Row::Variant(const QString& name) const
{
    return Variant_Int(Has(name), Text(name));
}

Table_File Table_File::Load(const QString& path, Root_Rule rule)
{
    Table_File t;
    t.name_ = QFileInfo(path).fileName();
    const Project_Xml x = Load_Or_Stop(path, t.name_);
    t.exists_ = x.exists;
    const QDomElement root = Root_Of(x, rule);
    for (QDomElement row = root.firstChildElement(); !row.isNull(); row = row.nextSiblingElement())
        t.rows_.append(row);
    return t;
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

Par_Gen_File Par_Gen_File::Load(const QString& path, Root_Rule rule)
{
    Par_Gen_File p;
    p.name_ = QFileInfo(path).fileName();
    const Project_Xml x = Load_Or_Stop(path, p.name_);
    p.exists_ = x.exists;
    p.root_ = Root_Of(x, rule);
    return p;
}

bool Par_Gen_File::Has(const QString& name) const
{
    return !First_Child_Named(root_, name).isNull();
}

QString Par_Gen_File::Text(const QString& name) const
{
    return First_Child_Named(root_, name).text();
}

int Par_Gen_File::Guarded(const QString& name, int def) const
{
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
    return Has(name) && Switch_On(Text(name));
}

Project_Paths Project_Paths_For(int model, const QString& folder)
{
    // The same names the project's editors write (the variant models use their own).
    const bool variant_names = model == MODEL_LUNTAR || model == MODEL_HESKAR;
    auto path = [&](const char* name) { return folder + QLatin1Char('/') + QLatin1String(name); };
    Project_Paths p;
    p.ParGen = path("ParGen.xml");
    p.J1939_Receive = path(variant_names ? "RCobDef.xml" : "J1939_Receive.xml");
    p.Define_J1939_Rec = path(variant_names ? "RInfoCob.xml" : "Define_J1939_Rec.xml");
    p.J1939_Transmit = path(variant_names ? "TCobDef.xml" : "J1939_Transmit.xml");
    p.Define_J1939_Tra = path(variant_names ? "TInfoCob.xml" : "Define_J1939_Tra.xml");
    return p;
}
