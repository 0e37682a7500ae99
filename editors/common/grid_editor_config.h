#pragma once
// What a grid editor dialog is made of: its table (columns, rows, rules, root), its file, its
// size, its texts and buttons, and the hooks that a few editors add. Plain data: tests build
// the configurations and validate rows through them without any widget.

#include "editors/common/grid_table.h"

#include <QString>
#include <functional>
#include <optional>

class TGrid_Editor;

struct Grid_Editor_Config {
    Grid_Table table;
    std::function<QString()> file_path; // read at every show and OK (the project can change)
    int width = 774;                    // client size
    int height = 337;
    std::optional<Text_Id> caption_text;
    std::optional<Text_Id> desc_text;
    std::optional<Text_Id> number_header_text; // header of column 0 (none: number_header)
    QString number_header = QStringLiteral("N\u00B0");
    std::optional<Text_Id> ok_text;            // none: "OK"
    std::optional<Text_Id> cancel_text;        // none: "Cancel"
    std::optional<Text_Id> del_row_text;       // none: no Delete Row button
    bool del_row_acts = true;                  // false: the button is shown but does nothing
    std::optional<Text_Id> ins_row_text;       // none: no Insert Row button
    std::optional<Text_Id> delete_prompt_text; // prompt + row number (+ delete_prompt_tail_text)
    std::optional<Text_Id> delete_prompt_tail_text;
    // Runs at every show before the file is loaded (list items that depend on the project).
    std::function<void(TGrid_Editor& editor)> before_load;
    // Double click on a cell (grid coordinates); true takes the click (no editing).
    std::function<bool(TGrid_Editor& editor, int row, int col)> double_click;
};

