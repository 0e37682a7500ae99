#pragma once
// Writing a set of bank files all or nothing: every file is first written whole to a temporary
// file beside its target; only when all are written do they replace their targets, one rename
// each. When a replacement fails, the files already replaced get their old content back, so
// the folder never holds a mix of old and new files.

#include "compiler/Compile_Bank.h"
#include "ground/op_result.h"

#include <QList>
#include <QString>

// Writes files into folder (which must exist; it is never created). On failure the error names
// the file and the system's reason; the folder is then as it was.
Op_Result Write_Bank_Files(const QString& folder, const QList<Bank_File>& files);
