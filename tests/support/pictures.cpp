/*
 * Grabs a widget into <name>.png in the PLEXAR_GRAB_DIR folder; with the variable unset or empty
 * nothing happens, and a failed mkpath or save adds a non-fatal test failure.
 */
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QWidget>

QString Picture_Folder()
{
    return qEnvironmentVariable("PLEXAR_GRAB_DIR");
}

void Save_Picture(QWidget& w, const QString& name)
{
    const QString folder = Picture_Folder();
    if (folder.isEmpty())
        return;
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!QDir().mkpath(folder) || !w.grab().save(file))
        ADD_FAILURE() << "the picture " << file.toStdString() << " could not be saved";
}
