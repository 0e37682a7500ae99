#pragma once
// The grids that the main window opens: every model and hardware variant (Daskel with its DM1
// editors on), each main window started on a project whose general parameters choose the
// variant, its buttons pressed as the program does, and the dialogs that they open.

#include "tests/shell/main_window_fixture.h"

#include "editors/common/grid_table.h"
#include "forms/plexar_form.h"

#include <QImage>

#include <memory>
#include <vector>

class TPlexarGrid;

struct Variant {
    int model;
    const char* device_type; // Device_Type of the general parameters (nullptr: none)
};

// Every model, the models with hardware variants once per variant.
std::vector<Variant> Variants();

// The table of a dialog's grid: a grid editor's or the node guarding dialog's; nullptr for others.
const Grid_Table* Table_Of(TPlexarDialog* d);

// The grid's number column and header as they stand at the grid's left edge (the grid's own
// column 0, or the view of it over a grid scrolled sideways), width pixels wide.
QImage Number_Strip(TPlexarGrid* grid, int width);

// The same number column: the strips agree over their common height (a sideways scroll bar
// takes the bottom of the grid).
bool Same_Numbers(const QImage& a, const QImage& b);

class Grid_Dialogs_Test : public Main_Window_Test {
protected:
    void TearDown() override;

    // The main window of the variant with a project whose general parameters choose it, and
    // the dialogs that its buttons open (in opened, in the order of the buttons).
    std::unique_ptr<TFPlexareFirmWare> Start_Variant(const Variant& v, std::vector<Dialog_Id>& opened);
    // Closes the variant's main window and its dialogs, and puts the shared state back.
    void End_Variant(std::unique_ptr<TFPlexareFirmWare>& w);
};
