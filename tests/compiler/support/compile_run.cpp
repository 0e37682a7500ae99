#include "tests/compiler/support/compile_run.h"

#include "tests/support/test_files.h"

#include <QStringList>
#include <QTemporaryDir>

QByteArray Compiled::File(const QString& name) const
{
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
    QTemporaryDir dir;
    Write_Project_Folder(dir.path(), files);
    Compiled c;
    c.out = Compile_Project(model, dir.path());
    return c;
}
