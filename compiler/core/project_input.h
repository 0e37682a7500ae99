#pragma once
// Reading the project's files for a compile: the general-parameters file and the table files.
// A missing file reads as "no file" (an empty table, the model's defaults); a file that is not
// well-formed XML stops the compile with the parser's message. While a Compile_Reads lives (one
// per compile), each file is read once and its rows are shared by every image that reads it.
// Every row is read on its own:
// a row that lacks an attribute gets that attribute's default, or stops the compile where the
// attribute is required - never a value of an earlier row.

#include "ground/project_xml.h"
#include "project/schema/project_schema.h"

#include <QHash>
#include <QString>

#include <array>
#include <memory>

struct Xml_File;

// Rows kept of a table file in a compile: more than any image can hold (the 100001-byte image
// buffer in entries of the smallest kind, 4 bytes); the rows beyond are counted for the
// capacity messages only. Besides its rows, a table file may have as many elements as any
// project file.
constexpr int Compile_Row_Limit = 100001 / 4 + 1;

// What a project file is read as: a table (rows up to Compile_Row_Limit, the rest counted) or
// the general parameters (no more elements than any project file may have).
enum class Input_Kind {
    Table,
    Par_Gen,
};

// The files of one compile: while an object lives (on this thread), each project file is read
// once, and later loads of the same path share that reading. Nothing is kept after it ends.
class Compile_Reads {
public:
    Compile_Reads();
    ~Compile_Reads();
    Compile_Reads(const Compile_Reads&) = delete;
    Compile_Reads& operator=(const Compile_Reads&) = delete;

    // The reading of path: shared while an object lives, else read now.
    static std::shared_ptr<const Xml_File> Read(const QString& path, Input_Kind kind);

private:
    QHash<QString, std::shared_ptr<const Xml_File>> files_;
    Compile_Reads* outer_;
};

class Table_Row {
public:
    Table_Row(std::shared_ptr<const Xml_File> file, int index, const QString& file_name)
        : f_(std::move(file)), index_(index), file_(file_name) {}

    int Number() const { return index_ + 1; } // 1-based, in file order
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
    const QString* Cell(const QString& name) const;

    std::shared_ptr<const Xml_File> f_;
    int index_;
    QString file_;
};

class Table_File {
public:
    // Loads path; its rows are the children of the document's root element (a declaration or
    // comments before it are passed over). Throws Compile_Error when the file exists but is not
    // well-formed XML.
    static Table_File Load(const QString& path);
    // Loads path as a table whose root element must have root_name: a file with another root
    // has no rows (Has_Root() tells it).
    static Table_File Load_Named(const QString& path, const QString& root_name);

    bool Exists() const { return exists_; }
    bool Has_Root() const { return has_root_; } // the file has its root (of the wanted name)
    const QString& Root_Name() const { return root_name_; } // the wanted name (Load_Named)
    // The message for a file that exists but holds no root of the wanted name.
    QString Missing_Root_Message() const;
    const QString& Name() const { return name_; } // file name without folder
    int Row_Count() const { return row_count_; } // every row of the file, kept or not
    // A kept row; a row beyond the kept ones stops the compile (the file has too many rows).
    Table_Row Row(int i) const;
    // The rows kept (read): the first Compile_Row_Limit. A table that skips rows stops the
    // compile with its own room before it comes to a row beyond them.
    int Rows_Kept() const;

    // Stops the compile when the file has more rows than the table holds.
    void Check_Capacity(int limit) const;

private:
    bool exists_ = false;
    bool has_root_ = false;
    QString name_;
    QString root_name_;
    std::shared_ptr<const Xml_File> file_;
    int row_count_ = 0;
};

// Message for a table file with more rows than its table holds.
QString Too_Many_Rows_Message(const QString& file_name, int rows, int limit);

class Par_Gen_File {
public:
    static Par_Gen_File Load(const QString& path);

    bool Exists() const { return texts_.Exists(); }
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
    QString name_;
    ParGen_Texts texts_;
};

