#pragma once
// Interface texts: the list of texts addressed by number, filled with the built-in English
// texts and overlaid by a language file of the LANGUAGE folder.

#include <QString>
#include <QStringList>
#include <optional>
#include "state/lang_text_ids.h"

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

// The interface text of the id: its entry of Lang_Texts (an empty text when the list is not
// filled that far). The one place where an id becomes the index of the list.
QString LT(Text_Id id);
// The interface text of the id, or fallback where there is no text.
QString Text_Or(std::optional<Text_Id> id, const QString& fallback = QString());

// Entry k (from 0) of a run of texts that stand one after the other in the table because they
// belong together, one per item (a frame's bytes, an address's octets, a list's choices):
// first is the run's first text.
constexpr Text_Id Text_In_Run(Text_Id first, int k)
{
    return static_cast<Text_Id>(static_cast<int>(first) + k);
}
// The interface texts of a run from first to last (both included).
QStringList Text_Run(Text_Id first, Text_Id last);
