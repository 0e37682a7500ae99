#pragma once
// Test hook of automated runs: when the environment variable PLEXAR_CONFIGURATOR_AUTO_CLOSE is
// "1", the program writes "shown" to its standard output once its window has been painted for
// the first time (the turn of the message loop after that paint) and ends; without the
// variable nothing changes.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace auto_close_detail {
class First_Paint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Reported once the paint is done and the loop turns again.
            QTimer::singleShot(0, qApp, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};
} // namespace auto_close_detail

inline void Auto_Close_After_Show(QWidget& window)
{
    if (qEnvironmentVariable("PLEXAR_CONFIGURATOR_AUTO_CLOSE") != QLatin1String("1"))
        return;
    window.installEventFilter(new auto_close_detail::First_Paint(&window));
}
