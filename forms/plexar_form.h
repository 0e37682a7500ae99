#pragma once
// Look shared by every form of the configurator: background colour RGB(248, 247, 237),
// Verdana 8 pt (a standard sans font where Verdana is missing), controls placed at fixed
// positions, and (all but the about box) a title area with L_SW_Code and L_SW_Desc.

#include "forms/tab_by_place.h"
#include "state/lang_text_ids.h"

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QRgb>
#include <QStringList>
#include <functional>
#include <span>

class QKeyEvent;

constexpr QRgb Form_Colour = 0xFFF8F7ED; // RGB(248, 247, 237)

// Verdana 8 pt, or the standard sans font when Verdana is not installed.
QFont Plexar_Font(int point_size = 8, bool bold = false);

// Background colour and font of a form.
void Apply_Form_Style(QWidget* form);

// Text colour of a label through its palette (cheaper than a style sheet of its own, which
// makes the widget go through the style-sheet style).
void Set_Text_Colour(QWidget* w, const QColor& colour);

// Adds the title area: L_SW_Code (grey, 32 px high, SW_Code_Text) and L_SW_Desc (grey bold;
// SW_Desc_Text until the dialog's Set_Lang gives it the dialog's own description).
struct Title_Area {
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
};
Title_Area Add_Title_Area(QWidget* form, int left = 16, int code_top = 8, int desc_top = 42);

// A label at a fixed position, its text plain.
QLabel* Make_Label(QWidget* parent, const QString& object_name, int left, int top, const QString& text = QString());
// Sizes a label to its text, as QLabel::adjustSize does; a one-line label's size is measured
// once per text, font and margins, and taken from that measure for every later label alike.
void Fit_Label(QLabel* label);

// A control's caption: the control by object name and the interface text (Text_Id) it shows.
struct Caption {
    const char* control;
    Text_Id text;
};

// Gives each control of the table its caption: a group box its title, a label its text (sized
// to it), a check box its text (sized to it and check_height high when check_height > 0), a
// push button its text. control finds a control of form by name. An entry whose control is
// missing, or is none of these kinds, is a fault of the table (a control renamed or replaced
// after the table was written): it is logged as a warning and kept among the form's
// Applied_Captions as not applied.
void Set_Captions(QWidget* form, const std::function<QWidget*(const QString&)>& control,
                  std::span<const Caption> captions, int check_height = 0);
// The same with the controls found among the form's descendants.
void Set_Captions(QWidget* form, std::span<const Caption> captions, int check_height = 0);

// A caption entry as Set_Captions last gave it to a control of a form: the control's name, its
// text (Text_Id), and whether the form had a control of that name that took the text.
struct Applied_Caption {
    QString control;
    Text_Id text;
    bool applied;
};
// The caption entries given to the form's controls, one per control name in the order the names
// were first given (a later entry for a name replaces the earlier one); empty for a form that
// never had captions given.
QList<Applied_Caption> Applied_Captions(const QWidget* form);

// A caption of a dialog that serves two directions (receive/transmit, read/write): the
// control takes its first text in the first direction and its second text in the other.
struct Paired_Caption {
    const char* control;
    Text_Id first;
    Text_Id second;
};
// Gives each control of the table the text of the direction (second: the other direction).
void Set_Captions(QWidget* form, std::span<const Paired_Caption> captions, bool second);

// Fits a window to its texts (Fit_Texts) and then, while it is shown, to its screen
// (Fit_To_Screen), starting from its own shape: at a show, after a language change, after a
// change of page. Every window of the program goes through it.
void Fit_Window(QWidget* window);

// Return or Enter on a window's focused button presses it, as Space does: true when the key was
// one of them (taken, whether a button had the focus or not).
bool Press_Focused_Button(QWidget* window, const QKeyEvent* event);

// As Tab chooses: w is a shown, enabled control of window that takes the focus by Tab, itself no
// focus proxy.
bool Takes_Tab_Focus(const QWidget* window, const QWidget* w);

// The control that a window's show gives the focus: the first control of its focus chain that
// takes the focus by Tab and is no push button (its first field), or its first push button when
// it has no field; nullptr when nothing takes the focus.
QWidget* First_Field(QWidget* window);

// Base of the configurator's modal dialogs. Enter in an edit field never presses a button;
// Esc runs Cancel_Requested (the dialog's Cancel), which by default rejects.
//
// Every show by the program starts where the first one does: the focus goes to the control that
// the dialog's FormShow gives it, else to its First_Field, whatever had it when the dialog was
// last hidden; the focused control shows its focus frame from the start. Tab goes by place
// (Order_Tab_By_Place, set at each show once FormShow has placed the controls).
//
// Every dialog object exists from program start, but its controls (the title area included)
// are built once, at its first show or before it by the first call that needs them: the
// dialog's public calls that use controls begin with Ensure_Built, and Show_Dialog builds
// before Prepare. Until then the control pointers are null, and Set_Lang of an unbuilt dialog
// leaves the texts to the build.
class TPlexarDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPlexarDialog(QWidget* parent = nullptr, bool with_title_area = true);

    // Builds the controls (title area, then Build_Controls) unless they are built already.
    void Ensure_Built();
    bool Is_Built() const { return built_; }
    // A show builds the controls first.
    void setVisible(bool visible) override;

    // Applies the interface texts of the dialog (captions, hints). Dialogs override it.
    virtual void Set_Lang() {}

    // Called by Show_Dialog before each modal show with the caller's argument (for example the
    // combined update dialog's form type). Default: nothing.
    virtual void Prepare(int arg) {}

    // Orders the Tab chain by place and gives the focus to the First_Field: at each show, and
    // when a dialog changes its page.
    void Focus_First_Field();

    // Client size of the dialog (fixed border): the size of its content where its screen
    // cannot hold it (Set_Window_Size).
    void Set_Client_Size(int width, int height);

    // Loads what the dialog shows (files, lists, fields). Runs once each time the program shows
    // the dialog; a show that the window system sends, as when it restores an iconified
    // window, runs nothing, so the user's edits stay until OK, Cancel or close. Default: nothing.
    virtual void FormShow() {}

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;

protected:
    // Creates the dialog's controls and applies its texts; the title area stands already.
    // Default: nothing.
    virtual void Build_Controls() {}
    // For the dialogs whose captions keep the language of their creation (they follow no
    // language change): the build takes its texts from the interface texts as they were when
    // this was called, normally in the constructor. Texts taken later (messages) are current.
    void Keep_Creation_Texts();

    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab go by place among the controls as they stand now.
    bool focusNextPrevChild(bool next) override;
    // Esc and the window's close button come here; the default rejects the dialog.
    virtual void Cancel_Requested() { reject(); }
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool with_title_area_ = true;
    bool built_ = false;
    bool keep_creation_texts_ = false;
    QStringList creation_texts_;
};
