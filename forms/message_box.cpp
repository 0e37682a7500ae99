/*
 * Shows the configurator's message boxes through one helper that every public function calls with
 * its kind. When a hook is stored in the function-local static, it answers instead of a
 * QMessageBox. Without the hook, a question returns whether Yes was pressed, and every other kind
 * returns true after OK.
 */
#include "forms/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace {
Message_Hook_Fn& hook_ref()
{
    // The function-local static is created at first use, so the hook is ready even when called
    // during another file's static initialisation.
    static Message_Hook_Fn hook;
    return hook;
}

bool show_box(QWidget* parent, Box_Kind kind, const QString& text, const QString& title)
{
    if (hook_ref())
        return hook_ref()(kind, text, title);
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // An empty title falls back to the application's name.
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    switch (kind) {
    case Box_Kind::Error: box.setIcon(QMessageBox::Critical); break;
    case Box_Kind::Warning: box.setIcon(QMessageBox::Warning); break;
    case Box_Kind::Information: box.setIcon(QMessageBox::Information); break;
    case Box_Kind::Plain: box.setIcon(QMessageBox::NoIcon); break;
    case Box_Kind::Question: box.setIcon(QMessageBox::Question); break;
    }
    if (kind == Box_Kind::Question) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Return and Escape both answer No: a question is never answered Yes by a stray key.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return true;
}
} // namespace

void Set_Message_Hook(Message_Hook_Fn hook) { hook_ref() = std::move(hook); }
bool Has_Message_Hook() { return static_cast<bool>(hook_ref()); }

// The return value of show_box is dropped for every kind except Question.
void Error_Box(QWidget* parent, const QString& text, const QString& title) { show_box(parent, Box_Kind::Error, text, title); }
void Warning_Box(QWidget* parent, const QString& text, const QString& title) { show_box(parent, Box_Kind::Warning, text, title); }
void Information_Box(QWidget* parent, const QString& text, const QString& title) { show_box(parent, Box_Kind::Information, text, title); }
void Plain_Box(QWidget* parent, const QString& text, const QString& title) { show_box(parent, Box_Kind::Plain, text, title); }
bool Question_Box(QWidget* parent, const QString& text, const QString& title) { return show_box(parent, Box_Kind::Question, text, title); }
