#pragma once
// The one way a compile stops: the message that the user sees in the error box.

#include <QString>

#include <exception>

class Compile_Error : public std::exception {
public:
    explicit Compile_Error(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};
