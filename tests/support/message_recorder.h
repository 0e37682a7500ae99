#pragma once
// Recording the message boxes that a test's dialogs show, instead of showing them.

#include "forms/message_box.h"
#include "state/UComon.h"
#include "state/ULanguage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Installs a message hook that appends {kind, text} of every box to boxes (any list whose
// elements are built from a Box_Kind and a QString) and answers it with *answer (OK/Yes when
// answer is null). boxes and answer must outlive the hook: remove it in the tear-down with
// Set_Message_Hook(nullptr).
template <class Boxes>
void Record_Message_Boxes(Boxes& boxes, const bool* answer = nullptr)
{
    Set_Message_Hook([&boxes, answer](Box_Kind kind, const QString& text, const QString&) {
        boxes.push_back({kind, text});
        return answer ? *answer : true;
    });
}

// The same for tests that look at the texts alone: appends each box's text to texts.
template <class Texts>
void Record_Message_Texts(Texts& texts)
{
    Set_Message_Hook([&texts](Box_Kind, const QString& text, const QString&) {
        texts.push_back(text);
        return true;
    });
}

// A test of dialogs over a project folder of its own: the shared state put back and the English
// texts built before each test, the message boxes recorded in boxes and answered with answer
// (Yes/OK unless a test sets it false); the state put back after it.
template <class Boxes>
class Recorded_Boxes_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Shared_State();
        Build_English_Texts();
        ASSERT_TRUE(dir.isValid());
        Record_Message_Boxes(boxes, &answer);
    }
    void TearDown() override
    {
        Set_Message_Hook(nullptr);
        Reset_Shared_State();
    }

    QTemporaryDir dir;
    Boxes boxes; // a list of {Box_Kind, QString}
    bool answer = true;
};
