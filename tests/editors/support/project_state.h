#pragma once
// The shared state of an open project for the editors' dialogs: project P1 of a model, in a
// folder of the test's own, the model's software code and the paths of its files set.

#include <QString>

void Open_Project_State(int model, const QString& folder);
