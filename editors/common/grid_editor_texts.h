#pragma once
// The common frame of a grid editor configuration: its file, row count, key column, client
// size and texts. Each table then adds its root, columns and rules.

#include "editors/common/grid_editor_config.h"

#include <QString>
#include <optional>

// The texts of an editor, each named (designated initializers, in this order); a text left out
// is none: no Insert Row (or Delete Row) button, a delete prompt that ends with the row number,
// the fixed "N°", "OK" and "Cancel".
struct Grid_Editor_Texts {
    std::optional<Text_Id> caption = std::nullopt;
    std::optional<Text_Id> desc = std::nullopt;
    std::optional<Text_Id> number_header = std::nullopt;
    std::optional<Text_Id> ok = std::nullopt;
    std::optional<Text_Id> cancel = std::nullopt;
    std::optional<Text_Id> del_row = std::nullopt;
    std::optional<Text_Id> ins_row = std::nullopt;
    std::optional<Text_Id> delete_prompt = std::nullopt;
    std::optional<Text_Id> row_prefix = std::nullopt;
    std::optional<Text_Id> delete_prompt_tail = std::nullopt;
};

// The editor of the given file with its texts; the size is the common one of the grid editors
// unless the table needs a wider one.
Grid_Editor_Config Editor_Config(std::function<QString()> file, int rows, int key_column, const Grid_Editor_Texts& t, int width = 774);
