#pragma once
// Whole-file saves: the new content replaces the file at once, or the old file stays as it was.

#include <QByteArray>
#include <QString>

// Writes data to path through a temporary file that replaces the target on success.
// On failure returns false and, when error is given, the system's reason.
bool Save_File_Atomic(const QString& path, const QByteArray& data, QString* error = nullptr);
