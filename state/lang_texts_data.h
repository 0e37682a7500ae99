#pragma once
// The built-in English interface texts (see lang_texts_data.cpp).

constexpr int Built_In_Text_Count = 827;
extern const char16_t* const Built_In_Texts[Built_In_Text_Count];
