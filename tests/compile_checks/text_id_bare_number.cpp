// Every kind of place that takes a text id, each given a named text. Built with BARE_NUMBER set
// to one of the places, that place gets a bare number instead, and the build must fail: a
// number does not convert to a text id. Built as it stands, it must compile, so that a failure
// of the other builds is that conversion and nothing else.

#include "editors/common/grid_editor_texts.h"
#include "state/ULanguage.h"
#include "forms/plexar_form.h"

#ifndef BARE_NUMBER
#define BARE_NUMBER 0
#endif

#if BARE_NUMBER == 1
#define INTERFACE_TEXT 27
#else
#define INTERFACE_TEXT T_OK_27
#endif

#if BARE_NUMBER == 2
#define CAPTION_TEXT 28
#else
#define CAPTION_TEXT T_Cancel_28
#endif

#if BARE_NUMBER == 3
#define RULE_TEXT 89
#else
#define RULE_TEXT T_PGN_Must_Be_Between_0x0000_And_0xFFFF_89
#endif

#if BARE_NUMBER == 4
#define EDITOR_TEXT 72
#else
#define EDITOR_TEXT T_Receive_J1939_72
#endif

QString Text_Id_Places()
{
    const Caption captions[] = {{"Btn_Cancel", CAPTION_TEXT}};
    const Grid_Rule rule = Range_Rule(1, 0, 65535, RULE_TEXT);
    const Grid_Editor_Texts texts{.caption = EDITOR_TEXT};
    return LT(INTERFACE_TEXT) + LT(captions[0].text) + Text_Or(texts.caption) + (rule.check ? QString() : QString());
}
