#pragma once
// The common frame of a grid editor configuration: its file, row count, key column, client
// size and texts. Each table then adds its root, columns and rules.

#include "editors/common/grid_editor_config.h"

#include <QString>

// The texts of an editor (Lang_Texts indexes); ins_row -1 when it has no Insert Row button,
// delete_prompt_tail -1 when the delete prompt ends with the row number.
struct Grid_Editor_Texts {
    int caption, desc, number_header, ok, cancel, del_row, ins_row, delete_prompt, row_prefix;
    int delete_prompt_tail = -1;
};

// The editor of the given file with its texts; the size is the common one of the grid editors
// unless the table needs a wider one.
Grid_Editor_Config Editor_Config(QString (*file)(), int rows, int key_column, const Grid_Editor_Texts& t, int width = 774);
