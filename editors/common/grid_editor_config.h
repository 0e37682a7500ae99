#pragma once
// What a grid editor dialog is made of: its table (columns, rows, rules, root), its file, its
// size, its texts and buttons, and the hooks that a few editors add. Plain data: tests build
// the configurations and validate rows through them without any widget.

#include "editors/common/grid_table.h"

#include <QString>
#include <functional>

class TGrid_Editor;

struct Grid_Editor_Config {
    Grid_Table table;
    std::function<QString()> file_path; // read at every show and OK (the project can change)
    int width = 774;                    // client size
    int height = 337;
    int caption_text = -1;              // Lang_Texts indexes
    int desc_text = -1;
    int number_header_text = -1;        // header of column 0
    QString number_header = QStringLiteral("N\u00B0");
    int ok_text = -1;
    int cancel_text = -1;
    int del_row_text = -1;              // -1: no Delete Row button
    bool del_row_acts = true;           // false: the button is shown but does nothing
    int ins_row_text = -1;              // -1: no Insert Row button
    int delete_prompt_text = -1;        // prompt + row number (+ delete_prompt_tail_text)
    int delete_prompt_tail_text = -1;
    // Runs at every show before the file is loaded (list items that depend on the project).
    std::function<void(TGrid_Editor& editor)> before_load;
    // Double click on a cell (grid coordinates); true takes the click (no editing).
    std::function<bool(TGrid_Editor& editor, int row, int col)> double_click;
};

