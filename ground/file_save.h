#pragma once
// Whole-file saves: the new content replaces the file at once, or the old file stays as it was.
// A save succeeds only when every byte was written and synced to the disk.

#include "ground/op_result.h"

#include <QByteArray>
#include <QString>

// Writes data to path through a temporary file that replaces the target on success.
// On failure the error is the system's reason ("No space left on device"); the file at path is
// then as it was. A FIFO, a socket or a device at path (or at the end of a link there) is never
// replaced: the save fails with Not_A_File_Reason's text ("it is a device, not a file").
Op_Result Save_File_Atomic(const QString& path, const QByteArray& data);

// Writes all of data to the open file descriptor fd, unbuffered, and syncs it to the disk.
// On failure the error is the system's reason.
Op_Result Write_All_Synced(int fd, const QByteArray& data);

// The call that syncs a written file to the disk (fsync, by default): 0 on success, else -1
// with errno set. Every save above goes through it. Replacing it shows how the saves behave
// when a disk fails the sync, which a real disk seldom does on demand.
using File_Sync = int (*)(int fd);
// Makes sync the call of every later save and returns the one it replaces; nullptr puts fsync
// back.
File_Sync Set_File_Sync(File_Sync sync);

// The message the user sees for a file that could not be written: its name and the reason.
QString Write_Failed_Message(const QString& file_name, const QString& reason);
