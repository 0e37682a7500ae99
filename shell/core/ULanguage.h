#pragma once
// Interface texts: the list of texts addressed by number, filled with the built-in English
// texts and overlaid by a language file of the LANGUAGE folder.

#include <QString>
#include <QStringList>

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

// Entry n of Lang_Texts; an empty text for an index outside the list.
QString LT(int n);
