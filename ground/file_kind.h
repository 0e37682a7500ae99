#pragma once
// What stands at a path that is there but is no regular file to read (a link is followed).

#include <QString>

// Empty for a regular file or for nothing at the path; else the reason the project's readers
// give for it: "it is a folder, not a file", "it is a FIFO, not a file", "it is a socket, not a
// file", "it is a device, not a file".
QString Not_A_File_Reason(const QString& path);
