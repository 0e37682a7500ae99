#pragma once
// Project files for compiler tests, written as the editors write them: the root element, the
// version comment after it, one "row" element per table row with its attributes in order.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>

using Attrs = QList<QPair<QString, QString>>;

// A table file with the given root and rows.
QString Table_Xml(const QString& root, const QList<Attrs>& rows);

// A general-parameters file "Par_Gen" with one text element per entry, in order.
QString Par_Gen_Xml(const Attrs& elements);

// Luntar's 33 general-parameters elements with the dialog's defaults, values replaced by
// overrides and the elements named in omit left out.
Attrs Luntar_Par_Gen(const QMap<QString, QString>& overrides = {}, const QStringList& omit = {});
// Heskar's 23 elements likewise.
Attrs Heskar_Par_Gen(const QMap<QString, QString>& overrides = {}, const QStringList& omit = {});

// Little-endian reads from an image.
uint32_t U8_At(const QByteArray& image, int offset);
uint32_t U16_At(const QByteArray& image, int offset);
uint32_t U32_At(const QByteArray& image, int offset);

// The byte sum of the 2044 parameter-header bytes from pos (what the header stores at 2044).
uint32_t Header_Sum_At(const QByteArray& image, int pos);
