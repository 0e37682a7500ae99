#pragma once
// The geometry of windows as text, to pin them: a window's size and each control's place and
// size within its parent, by the control's path of object names. A record is written to a file
// once from the windows as they are and later compared with them, the differences named window
// by window and control by control.

#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;

// One line per control of the window (every descendant widget that is no window of its own, in
// the order of the tree): "path x,y wxh", with " hidden" for a control hidden in the window.
// The path joins the object names from the window down; an unnamed widget is named by its
// class and its number among its unnamed siblings of that class ("QWidget#2").
QStringList Control_Geometry(const QWidget* window);

class Geometry_Record {
public:
    // Records the window as it stands under name (its size and its controls).
    void Add(const QString& name, const QWidget* window);

    // The record as text, and read back from it.
    QString Text() const;
    static Geometry_Record From_Text(const QString& text);

    // What differs from expected, readable: windows missing or added, sizes changed, controls
    // moved, resized, shown or hidden, missing or added. Empty when the records agree.
    QString Differences_From(const Geometry_Record& expected) const;

    bool Empty() const { return windows_.isEmpty(); }

private:
    struct Window {
        QString size;
        QStringList controls;
    };
    QStringList order_;
    QMap<QString, Window> windows_;
};

// Compares what the windows show with the record file under tests/data/ of the source folder.
// With PLEXAR_WRITE_GEOMETRY set, writes the record to that file instead (to pin the windows as
// they are). Fails the test on a difference, naming it.
void Check_Geometry_Record(const Geometry_Record& actual, const QString& file_name);
