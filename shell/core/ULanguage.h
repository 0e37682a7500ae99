#pragma once
// Interface texts: the list of texts addressed by number, filled with the built-in English
// texts and overlaid by a language file of the LANGUAGE folder.

#include <QString>
#include <QStringList>
#include "shell/core/lang_text_ids.h"

// The interface texts, indexed from 0; after filling it holds Lang_Count entries.
extern QStringList Lang_Texts;
// Number of built-in texts (827) once Build_English_Texts has run.
extern int Lang_Count;

// Clears Lang_Texts, appends the 827 built-in texts in index order and sets Lang_Count.
void Build_English_Texts();
// Reads a language file and replaces the entries it defines.
void Load_Lng_File(const QString& path);
// Built-in texts overlaid by the file of Language_Name in Language_Folder (English as fallback).
void Load_Language();

// Path of a language's file in Language_Folder; empty for a name with a path separator,
// which therefore reads as a missing language file.
QString Language_File_Path(const QString& language_name);
// A language file's bytes as text: a UTF-8 or UTF-16 byte-order mark selects that encoding;
// without one the file is UTF-8 when it is valid UTF-8, else Windows-1252.
QString Decode_Language_File(const QByteArray& data);
// Applies one line of a language file to Lang_Texts; false when the line defines no text.
bool Apply_Language_Line(const QString& line);

// Entry n of Lang_Texts; an empty text for an index outside the list.
QString LT(int n);
