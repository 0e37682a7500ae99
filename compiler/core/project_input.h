#pragma once
// Reading the project's files for a compile: the general-parameters file and the table files.
// A missing file reads as "no file" (an empty table, the model's defaults); a file that is not
// well-formed XML stops the compile with the parser's message. Every row is read on its own:
// a row that lacks an attribute gets that attribute's default, or stops the compile where the
// attribute is required - never a value of an earlier row.

#include <QDomElement>
#include <QList>
#include <QString>

#include <array>

// Which node of the document is the table's root.
enum class Root_Rule {
    First_Node,       // the document's first top-level node (most readers)
    Document_Element, // the document element (the compact images)
};

class Table_Row {
public:
    Table_Row(const QDomElement& element, const QString& file_name, int number)
        : e_(element), file_(file_name), number_(number) {}

    int Number() const { return number_; } // 1-based, in file order
    bool Has(const QString& name) const;
    QString Text(const QString& name) const; // empty text when missing

    // Guarded reads: a missing attribute gives the default.
    int Tolerant(const QString& name, int def) const;
    bool Flag(const QString& name) const;

    // Unguarded reads: a missing attribute stops the compile.
    QString Required(const QString& name) const;
    int Tolerant_Required(const QString& name, int def) const;
    bool Flag_Required(const QString& name) const;
    int Strict(const QString& name) const;
    int Variant(const QString& name) const;

    QString Missing_Message(const QString& name) const;

private:
    QDomElement e_;
    QString file_;
    int number_;
};

class Table_File {
public:
    // Loads path; throws Compile_Error when the file exists but is not well-formed XML.
    static Table_File Load(const QString& path, Root_Rule rule);

    bool Exists() const { return exists_; }
    const QString& Name() const { return name_; } // file name without folder
    int Row_Count() const { return static_cast<int>(rows_.size()); }
    Table_Row Row(int i) const { return Table_Row(rows_.at(i), name_, i + 1); }

    // Stops the compile when the file has more rows than the table holds.
    void Check_Capacity(int limit) const;

private:
    bool exists_ = false;
    QString name_;
    QList<QDomElement> rows_;
};

// Message for a table file with more rows than its table holds.
QString Too_Many_Rows_Message(const QString& file_name, int rows, int limit);

class Par_Gen_File {
public:
    static Par_Gen_File Load(const QString& path, Root_Rule rule);

    bool Exists() const { return exists_; }
    bool Has(const QString& name) const;
    QString Text(const QString& name) const;

    // Guarded: a missing element or a text that is not an integer gives def.
    int Guarded(const QString& name, int def) const;
    // The guarded values of the elements prefix1 .. prefix4, each with its own default.
    std::array<int, 4> Guarded_Parts(const QString& prefix, const std::array<int, 4>& defaults) const;
    // Unguarded: a missing element or a text that is not an integer stops the compile.
    int Strict(const QString& name) const;
    // The strict values of the elements prefix1 .. prefix4 (the parts of an address).
    std::array<int, 4> Strict_Parts(const QString& prefix) const;
    // Set when the element's text is exactly "1"; a missing element clears it.
    bool Switch(const QString& name) const;

private:
    bool exists_ = false;
    QString name_;
    QDomElement root_;
};

// The project's file paths for a model (the names the editors write).
struct Project_Paths {
    QString ParGen;
    QString J1939_Receive;
    QString J1939_Transmit;
    QString Define_J1939_Rec;
    QString Define_J1939_Tra;
};
Project_Paths Project_Paths_For(int model, const QString& folder);
