#pragma once
// Icons of the configurator. The main window's pictures are drawn (at whatever size a button
// asks for, so they stay sharp and cost no image decoding at start); the standard icons of the
// application style are each made once and then shared by every widget that shows them (a QIcon
// is a shared value: copies cost nothing).

#include <QIcon>
#include <QStyle>

const QIcon& Standard_Icon(QStyle::StandardPixmap which);

// The main window's pictures: the arrow of every step button and the three picture buttons.
enum class Window_Picture { Step_Arrow, Information, Options, Close };
const QIcon& Window_Icon(Window_Picture which);
