#pragma once
// The configurator's dialog objects: created once, right after the main window, and kept until
// the program ends.

#include <functional>

class QWidget;

// Creates every dialog object in the fixed creation order (the order of Dialog_Id), registers
// each with Register_Dialog, and lets Change_Language reach the main window's Set_Lang.
// The dialogs are children of parent (the main window), so they end with it; call
// Clear_Dialogs() before the main window is deleted.
void Create_Dialogs(QWidget* parent, std::function<void()> main_window_set_lang);
