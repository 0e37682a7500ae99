/*
 * Fills the interface text list with the built-in English texts and turns ids into texts, giving
 * an empty text for an id outside the list.
 */
#include "state/ULanguage.h"

#include "state/UComon.h"
#include "state/lang_texts_data.h"

QStringList Lang_Texts;
int Lang_Count = 0;

void Build_English_Texts()
{
    Lang_Texts.clear();
    Lang_Texts.reserve(Built_In_Text_Count);
    for (int i = 0; i < Built_In_Text_Count; ++i) {
        QString text = QString::fromUtf16(Built_In_Texts[i]);
        // Substituted while building, so a later Maker_Web_Name change needs another
        // Build_English_Texts.
        text.replace(QStringLiteral("{Maker_Web_Name}"), Maker_Web_Name);
        Lang_Texts.append(text);
    }
    Lang_Count = Built_In_Text_Count;
}

QString LT(Text_Id id)
{
    const int n = static_cast<int>(id);
    return n >= 0 && n < Lang_Texts.size() ? Lang_Texts.at(n) : QString();
}

QStringList Text_Run(Text_Id first, Text_Id last)
{
    QStringList texts;
    // A last before first gives an empty list.
    for (int k = 0; k <= static_cast<int>(last) - static_cast<int>(first); ++k)
        texts.append(LT(Text_In_Run(first, k)));
    return texts;
}

QString Text_Or(std::optional<Text_Id> id, const QString& fallback)
{
    return id ? LT(*id) : fallback;
}
