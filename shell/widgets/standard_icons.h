#pragma once
// The standard icons of the application style, each made once and then shared by every
// widget that shows it (a QIcon is a shared value: copies cost nothing).

#include <QIcon>
#include <QStyle>

const QIcon& Standard_Icon(QStyle::StandardPixmap which);
