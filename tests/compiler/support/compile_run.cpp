/*
 * Runs the compiler on a project that is written out to a temporary folder, and gives name lookups
 * over the resulting images. Expect_Same_Images_With_Prolog calls Compile_Files twice and compares
 * the two outputs.
 */
#include "tests/compiler/support/compile_run.h"

#include "tests/support/test_files.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

QByteArray Compiled::File(const QString& name) const
{
    // Returns the first file with that name; File and Names both walk out.files in the order the
    // compiler produced them.
    for (const Bank_File& f : out.files) {
        if (f.name == name)
            return f.data;
    }
    return QByteArray();
}

QStringList Compiled::Names() const
{
    QStringList names;
    for (const Bank_File& f : out.files)
        names << f.name;
    return names;
}

Compiled Compile_Files(int model, const QMap<QString, QString>& files)
{
    // The folder is removed when dir goes out of scope, so only the in-memory output outlives the
    // call.
    QTemporaryDir dir;
    Write_Project_Folder(dir.path(), files);
    Compiled c;
    c.out = Compile_Project(model, dir.path());
    return c;
}

void Expect_Same_Images_With_Prolog(int model, const QMap<QString, QString>& files)
{
    QMap<QString, QString> declared;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it)
        declared.insert(it.key(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved by hand -->\n") + it.value());
    const Compiled plain = Compile_Files(model, files);
    const Compiled with_prolog = Compile_Files(model, declared);
    ASSERT_TRUE(plain.out.ok) << plain.out.error.toStdString();
    ASSERT_TRUE(with_prolog.out.ok) << with_prolog.out.error.toStdString();
    // The names must match in order before contents are compared, so an extra, missing or
    // reordered file fails here.
    ASSERT_EQ(with_prolog.Names(), plain.Names());
    for (const QString& name : plain.Names())
        EXPECT_TRUE(with_prolog.File(name) == plain.File(name)) << "model " << model << ": " << name.toStdString();
}
