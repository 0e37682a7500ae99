/*
 * Creates each standard icon of the application style on its first request and keeps it for later
 * calls.
 */
#include "shell/widgets/standard_icons.h"

#include <QApplication>
#include <QHash>

const QIcon& Standard_Icon(QStyle::StandardPixmap which)
{
    static QHash<int, QIcon> icons;
    auto it = icons.find(which);
    if (it == icons.end())
        it = icons.insert(which, QApplication::style()->standardIcon(which));
    return *it;
}
