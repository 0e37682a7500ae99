#pragma once
// Small fixtures for tests: temporary folders and files written from text.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

// Writes a file (creating its folders); returns false on failure.
bool Write_Test_File(const QString& path, const QByteArray& data);
QByteArray Read_Test_File(const QString& path);

// Writes a project folder from "file name -> XML text" (UTF-8), with its "bin" subfolder.
// Returns the folder's path.
QString Write_Project_Folder(const QString& folder, const QMap<QString, QString>& files);

// Folder of the built programs (configurator, serial updater).
QString Program_Dir();
