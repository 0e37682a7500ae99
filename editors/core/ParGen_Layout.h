#pragma once
// Layout of the general parameters dialog: which group boxes the model shows, where they
// stand and how high they are, which rows of the J1939 box and of the address boxes are shown
// and where, for a model, a hardware variant (Luntar, Heskar) and the set of collapsed boxes.
// The dialog applies the result to its controls; it is a plain function so it can be checked
// without widgets.

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

constexpr int ParGen_Client_Width = 312;
constexpr int ParGen_Box_Width = 296;
constexpr int ParGen_Collapsed_Height = 26;

struct ParGen_Box_Place {
    QString box;  // object name, e.g. "GB_J1939"
    int top = 0;
    int height = 0;
};

// Placement of a control inside its box. left / top -1: the control keeps its position.
struct ParGen_Control_Place {
    bool shown = true;
    int left = -1;
    int top = -1;
};

struct ParGen_Layout {
    QList<ParGen_Box_Place> boxes;                 // the model's boxes, top to bottom
    QMap<QString, ParGen_Control_Place> controls;  // controls the layout shows, hides or moves
    int buttons_top = 0;                           // top of Btn_OK and Btn_Cancel
    int client_height = 0;
    int client_width = ParGen_Client_Width;

    const ParGen_Box_Place* Box(const QString& name) const;
};

// Every group box of the dialog (object names).
QStringList ParGen_All_Boxes();
// The model's boxes, top to bottom.
QStringList ParGen_Boxes(int model);
// The controls of a box's first row, hidden while the box is collapsed.
QStringList ParGen_First_Row(const QString& box);

// variant: the chosen index of the hardware-variant list (0 the older device; 1 or -1, no chosen
// item, the newer one); only Luntar and Heskar use it. collapsed: names of collapsed boxes.
// custom_expanded_again: the custom box has been collapsed and expanded since the dialog was
// created (it is then 278 high instead of 260).
ParGen_Layout Compute_ParGen_Layout(int model, int variant, const QSet<QString>& collapsed,
                                    bool custom_expanded_again = false);
