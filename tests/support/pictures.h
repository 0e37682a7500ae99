#pragma once
// Pictures of windows for a person to look at. They are made only when the environment
// variable PLEXAR_GRAB_DIR names a folder (created when missing); otherwise nothing is grabbed
// and nothing is written. No check depends on them.

#include <QString>

class QWidget;

// The folder named by PLEXAR_GRAB_DIR, empty when pictures are not wanted.
QString Picture_Folder();

// When pictures are wanted, saves w as <folder>/<name>.png; a picture that cannot be saved
// fails the test.
void Save_Picture(QWidget& w, const QString& name);
