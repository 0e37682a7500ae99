#pragma once
// The grid editor dialog: a title area, one grid whose rows are a project table's rows and a
// button panel. Every show by the program clears the grid and reloads the table file (a
// restore of the iconified window keeps the edits); OK validates the rows
// (stopping at the first failing rule with its message) and rewrites the file whole; Cancel
// discards the edits; Delete Row asks and moves the rows below up; Insert Row (where the
// table has it) moves the rows down without asking. Each editor is a configuration of it.

#include "editors/common/grid_editor_config.h"
#include "editors/common/plexar_grid.h"
#include "editors/common/unread_files.h"
#include "forms/plexar_form.h"

#include <QPushButton>
#include <QWidget>
#include <functional>

class TGrid_Editor : public TPlexarDialog {
    Q_OBJECT
public:
    TGrid_Editor(Grid_Editor_Config config, QWidget* parent = nullptr);

    // The window title and description; the controls' texts once they are built.
    void Set_Lang() override;

    // The calls below build the controls first when the dialog was never shown.

    // Clears the grid and reloads it from the table file (run by every show by the program).
    // Rows of the file beyond the grid's last row are not loaded; a warning says that OK drops
    // them, so no row that the grid never showed and checked reaches the file again. A file that
    // cannot be read leaves the grid empty, and OK asks before it replaces that file; so it asks
    // before it replaces one whose rows hold data that the grid does not show (Show_Grid_File).
    void FormShow() override;
    // Validates the rows; shows the first failure's box and returns false.
    bool Controllo_dati();
    void Btn_OKClick();
    void Btn_CancelClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Delete_Row(int num_row);
    void Insert_Row(int num_row);

    const Grid_Editor_Config& Config() const { return config_; }

    // Null until the controls are built.
    TPlexarGrid* sga = nullptr;
    QWidget* P_Button = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_DelRow = nullptr;
    QPushButton* Btn_InsRow = nullptr;

protected:
    // The grid (the table's columns and rows), the button panel and the texts.
    void Build_Controls() override;
    void Cancel_Requested() override { Btn_CancelClick(); }
    // Places the grid, the button panel and OK and Cancel for the client width.
    void Lay_Out();
    // The buttons of the panel in the tab order of where they stand, left to right.
    void Order_Buttons();
    Grid_Editor_Config config_;

private:
    QString desc_;
    Unread_Files unread_; // the table file, when the last show could not read it
};

// The warning shown when a table file holds more rows than the grid.
QString Surplus_Rows_Text(int file_rows, int grid_rows);

// Puts the rows of a table file that a show read (well formed) into the grid and queues the
// dialog's boxes about it: data that the grid does not show and OK would not write back (noted
// in unread, so that OK asks before it replaces the file), and rows past the grid's last row
// (which OK drops, as the warning says).
void Show_Grid_File(QWidget* dialog, TPlexarGrid& grid, const Grid_Table& table, const QString& path,
                    const Xml_File& file, Unread_Files& unread);
