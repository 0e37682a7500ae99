#pragma once
// For the start benchmark's programs: once the program's main window has been painted for the
// first time, "shown" goes to standard output (on the turn of the message loop after that
// paint) and the program quits. The watch sits on the application, so the program's own start
// is left as it is; both programs of the benchmark carry the same watch.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace first_paint_detail {
class Watch : public QObject {
public:
    explicit Watch(std::function<bool(QObject*)> is_main_window)
        : QObject(qApp), Is_Main_Window(std::move(is_main_window))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !Seen && Is_Main_Window(watched)) {
            Seen = true;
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
    std::function<bool(QObject*)> Is_Main_Window;
    bool Seen = false;
};
} // namespace first_paint_detail

// Call after the QApplication exists and before its message loop runs.
inline void Report_First_Paint_And_Quit(std::function<bool(QObject*)> is_main_window)
{
    new first_paint_detail::Watch(std::move(is_main_window));
}
