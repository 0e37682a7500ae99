/*
 * Fills the shared part of a grid editor configuration from the file getter, row count, key
 * column, texts and width.
 */
#include "editors/common/grid_editor_texts.h"

Grid_Editor_Config Editor_Config(std::function<QString()> file, int rows, int key_column, const Grid_Editor_Texts& t, int width)
{
    Grid_Editor_Config cfg;
    cfg.file_path = std::move(file);
    cfg.table.rows = rows;
    cfg.table.key_column = key_column;
    cfg.width = width;
    // The height is always the common 337; only the width varies per table.
    cfg.height = 337;
    cfg.caption_text = t.caption;
    cfg.desc_text = t.desc;
    cfg.number_header_text = t.number_header;
    cfg.ok_text = t.ok;
    cfg.cancel_text = t.cancel;
    cfg.del_row_text = t.del_row;
    cfg.ins_row_text = t.ins_row;
    cfg.delete_prompt_text = t.delete_prompt;
    cfg.delete_prompt_tail_text = t.delete_prompt_tail;
    cfg.table.row_prefix_text = t.row_prefix;
    return cfg;
}
