#pragma once
// List editor over the J1939 frame table: a list of the frames, the list of the entries mapped
// onto the selected frame, and a panel that creates, changes, deletes, copies and pastes one
// entry. The frames come from the frame table file at every show; OK writes the editor's own
// file whole, Cancel writes nothing. A configuration (register maps, server SDOs) supplies the
// entries, their panel, checks and file layout through the hooks below.

#include "editors/common/unread_files.h"
#include "ground/op_result.h"
#include "project/table_file.h"
#include "forms/plexar_form.h"

#include <QList>
#include <QString>

class QComboBox;
class QListWidget;
class QPushButton;
class QStringListModel;

class TFrame_List_Editor : public TPlexarDialog {
    Q_OBJECT
public:
    // Object names of the entry list and of its two labels, given by the configuration: its
    // caption table and its callers know the controls by these names from their creation on.
    struct Entry_List_Names {
        const char* list;
        const char* desc1;
        const char* desc2;
    };
    TFrame_List_Editor(const Entry_List_Names& names, QWidget* parent = nullptr);

    // The controls are built at the first show, or before it by the first public call that
    // needs them; until then the pointers are null.

    // Frame list with its two labels, entry list with its two labels (named by the
    // configuration), buttons.
    QLabel* L_J1939_Frame_Desc1 = nullptr;
    QLabel* L_J1939_Frame_Desc2 = nullptr;
    QListWidget* LB_J1939_Frames = nullptr;
    QLabel* L_List_Desc1 = nullptr;
    QLabel* L_List_Desc2 = nullptr;
    QListWidget* LB_Entries = nullptr;
    QPushButton* Btn_Create = nullptr;
    QPushButton* Btn_Modify = nullptr;
    QPushButton* Btn_Delete = nullptr;
    QPushButton* Btn_Copy = nullptr;
    QPushButton* Btn_Paste = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    // Position of the selected frame, -1 when no valid frame is selected.
    int Selected_Frame() const;
    // Position of the selected entry of the selected frame, -1 when none is valid.
    int Selected_Entry() const;

    // True after a show found the frame table present but unreadable: OK then refuses to save.
    bool Frame_Table_Unreadable() const { return Frame_Table_Bad; }

    // Rebuilds the frame list (nothing selected afterwards).
    void Aggiorna_Lista_Frame();
    // Rebuilds the entry list from the selected frame (nothing selected afterwards).
    void Aggiorna_Lista_Entries();
    // Shows the selected entry in the panel, or clears the panel.
    void Aggiorna_Green_Fields();
    // Refills the byte lists for the selected frame and selects "None" in each.
    void Aggiorna_Lista_Byte();

    // Loads both files and resets the lists (run at every show by the program). An entries file
    // that holds entries while the frame table is missing or has no frames is named in a box,
    // with the frame table, and OK asks before it replaces it; so is one whose entries name frames
    // that the frame table does not have, or hold values in attributes that the file's table
    // does not have (the box says how many, and the first).
    void FormShow() override;
    // Shared by Create, Modify, Delete, Copy and Paste.
    void Btn_Click(QPushButton* sender);
    // Writes the editor's file and closes with OK; asks first when the show could not read it (or
    // showed none of its entries for want of frames), or another program changed it since.
    void Btn_OKClick();

    void LB_J1939_FramesClick();
    void LB_EntriesClick();

    // Header text over the frame list: its words set the tab stops of the frame lines, so the
    // tab-separated fields stand under the words whatever the language and the font.
    void Set_Frame_Header(const QString& text);

    // Fixed texts of the two refusals that protect the editor's file.
    static QString Unreadable_Frame_Table_Text(const QString& path, const QString& error, const QString& entry_path);
    static QString Refused_Save_Text();
    static QString Refused_Entries_Save_Text(const QString& path);
    // Shown when Create or Modify find a list without a choice (a pasted or loaded byte number
    // that the selected frame does not offer); nothing is stored then.
    static QString No_Choice_Text();

protected:
    // Frame list, entry list, their labels and the buttons; a configuration places them and
    // adds its panel in its own override, after calling this one.
    void Build_Controls() override;
    // Builds the controls and presses one of the five entry buttons (Btn_Create ... Btn_Paste).
    void Press(QPushButton* TFrame_List_Editor::*button);

    // What a show read of its two files. An entries file that is well formed but has more rows
    // than are read (too_many_rows) fills none of the lists, so saving would replace every entry
    // of it; one read while there are no frames fills none of them either (its rows tell how
    // many the window cannot show).
    struct Load_Report {
        QString frame_file;
        Table_File_Read frames;
        QString entry_file;
        Table_File_Read entries;
    };

    // Configuration hooks.
    virtual int Frame_Count() const = 0;
    virtual QString Frame_Text(int frame) const = 0;
    virtual int Frame_Byte_Count(int frame) const = 0;
    virtual int Entry_Count(int frame) const = 0;
    virtual QString Entry_Text(int frame, int entry) const = 0;
    virtual QString None_Text() const = 0;
    virtual QString Byte_Text() const = 0;
    // The editor's own file, which the show reads and OK writes.
    virtual QString Entries_File() const = 0;
    // Discards the lists and reads the frame table and the editor's file.
    virtual Load_Report Load_Lists() = 0;
    // Writes the editor's file; on failure the reason.
    virtual Op_Result Save_Lists() = 0;
    // Panel <-> entries.
    virtual void Show_Entry(int frame, int entry) = 0;
    virtual void Clear_Panel() = 0;
    // Error text of the panel's values for a new entry (entry = -1) or for that entry; empty if valid.
    virtual QString Check_Panel(int frame, int entry) const = 0;
    // Stores the panel into a new entry appended to the frame (entry = -1) or into that entry.
    virtual void Store_Panel(int frame, int entry) = 0;
    virtual void Remove_Entry(int frame, int entry) = 0;
    virtual void Copy_Entry(int frame, int entry) = 0;
    virtual void Paste_Buffer() = 0;
    // After the byte lists were refilled (other lists back to their first item, enabling).
    virtual void After_Byte_Refill() {}
    // After a frame was clicked (extra refreshes of a configuration).
    virtual void After_Frame_Click() {}
    // After an entry was clicked.
    virtual void After_Entry_Click() {}

    // The byte lists (all share one item model) and every list whose choice an entry stores.
    void Add_Byte_List(QComboBox* list);
    void Add_Choice_List(QComboBox* list);
    // True when a stored list has no choice (a position the frame does not offer).
    bool Choice_Missing() const;

    // Text of L_SW_Desc, kept over the show (the title area shows the model's text by default).
    QString Desc_Text;

private:
    void Create_Entry();
    void Modify_Entry();
    // Checks the panel for entry i of frame k (-1: a new entry), stores it and shows the list,
    // or reports the first fault.
    void Check_And_Store(int k, int i);

    QStringListModel* Byte_Model = nullptr;
    class Tab_Delegate* Frame_Delegate = nullptr;
    QList<QComboBox*> Byte_Lists;
    QList<QComboBox*> Choice_Lists;
    Entry_List_Names Names;
    bool Updating = false;
    bool Frame_Table_Bad = false;
    QString Entries_Not_Read; // the entries file that a save would replace unread, else empty
    QString Entry_File;       // the editor's own file, as the last show read it
    Unread_Files Unread;      // that file, when the show could not read it: OK asks first
};
