#pragma once
// Message boxes of the configurator. Every text is shown as plain text (a language file can
// never inject markup). Tests install a Message_Hook to answer the boxes without a modal loop.

#include <QString>
#include <functional>

class QWidget;

enum class Box_Kind {
    Error,       // error icon, OK
    Warning,     // warning icon, OK
    Information, // information icon, OK
    Plain,       // no icon, OK
    Question,    // question icon, Yes / No
};

// Called instead of showing a box while set; its return value is the answer of a question
// (true = Yes). Other kinds ignore it.
using Message_Hook_Fn = std::function<bool(Box_Kind kind, const QString& text, const QString& title)>;
void Set_Message_Hook(Message_Hook_Fn hook);
bool Has_Message_Hook();

// Error box: error icon and an OK button.
void Error_Box(QWidget* parent, const QString& text, const QString& title = QString());
void Warning_Box(QWidget* parent, const QString& text, const QString& title = QString());
void Information_Box(QWidget* parent, const QString& text, const QString& title = QString());
void Plain_Box(QWidget* parent, const QString& text, const QString& title = QString());
// Question with Yes and No; true for Yes. No is the default button and Escape's answer.
bool Question_Box(QWidget* parent, const QString& text, const QString& title = QString());
