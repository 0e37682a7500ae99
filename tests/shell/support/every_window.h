#pragma once
// Every window of the configurator as a user meets it, for every model and hardware variant: the
// main window without a project and with one, each dialog that its buttons open, the general
// parameters unfolded and folded, the new/open project, options and about boxes, the update
// dialogs (both roads of the combined one) and the register map of the request editors' models.

#include "tests/shell/support/grid_dialogs.h"

#include <functional>

class Every_Window_Test : public Grid_Dialogs_Test {
protected:
    // Runs visit on each window while it is shown as the program shows it, with a name that
    // tells the model, the variant and the window ("Luntar variant 1: FParGen folded").
    // texts runs after each main window's start and before its dialogs are shown, as a language
    // chosen in the options dialog would (nullptr: the built-in texts).
    using Visit_Fn = std::function<void(const QString& name, QWidget* window)>;
    void Visit_Every_Window(const Visit_Fn& visit, const std::function<void()>& texts = nullptr);
};
