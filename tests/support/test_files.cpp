/*
 * Reads and writes test files through QFile: missing parent folders are made first, a short write
 * counts as failure, and a file that cannot be opened reads as empty.
 */
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool Write_Test_File(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

QByteArray Read_Test_File(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QString Write_Project_Folder(const QString& folder, const QMap<QString, QString>& files)
{
    QDir().mkpath(folder + QStringLiteral("/bin"));
    // A file that fails to write is not reported; the folder comes back all the same.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        Write_Test_File(folder + QLatin1Char('/') + it.key(), it.value().toUtf8());
    return folder;
}

QString Program_Dir()
{
    return qEnvironmentVariable("PLEXAR_PROGRAM_DIR");
}
