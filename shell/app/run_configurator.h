#pragma once
// The configurator's entry once the application object exists, shared by its main and by any
// program built on the same start.

// Creates the main window first (it fills the shared state and the interface texts), then every
// dialog object, shows the main window and runs the message loop until the main window is
// closed; the dialogs end with it. Returns the loop's exit code.
int Run_Configurator();
