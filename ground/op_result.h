#pragma once
// The outcome of an operation that either succeeds or fails with a text for the user.
//
// How failures cross a boundary between the parts of the configurator:
// - A function that can only succeed or fail returns Op_Result: ok, and on failure the message
//   to show (the system's reason included). A failed operation leaves error non-empty; a
//   successful one leaves it empty.
// - A function with a payload, or with several kinds of failure that callers treat
//   differently, returns its own result struct in the same shape (ok or a status enum, the
//   error text, the payload), or a typed enum (enum class) when there is no text to carry.
// - Plain numbers stay only where a file, a command line or the user's screen fixes them (an
//   interface text number, a code that a message box shows as it is).
// - Exceptions do not cross a boundary. Two parts use them inside: the image compiler (its one
//   error class, caught where a compile ends and turned into its result) and the updater's
//   serial port component (its port error class, caught by the download worker).

#include <QString>

#include <utility>

struct Op_Result {
    bool ok = true;
    QString error; // why it failed; empty when ok

    static Op_Result Success() { return {}; }
    static Op_Result Failure(QString text) { return {false, std::move(text)}; }
    // The outcome of a call that reports through a flag and a text it fills on failure.
    static Op_Result Of(bool ok, QString text) { return ok ? Success() : Failure(std::move(text)); }
    explicit operator bool() const { return ok; }
};
