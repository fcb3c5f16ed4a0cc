#pragma once
#include "core/FTypes.h"

// The modal alert that asks the user before something is lost or replaced.
// askSaveChanges shows the message with two or three buttons and answers the
// number of the button chosen, 1 for the first. No windows exist yet, so the
// answer is a preset one (the first button by default, so that runs without
// a user go on); tests preset other answers with setDefaultAnswer.
// Main thread only, like every alert.
class UAlert
{
public:
    // third may be null; option, when given, receives the state of the
    // alert's check box (left unchanged while no alert is shown).
    static int32 askSaveChanges(const char* message, const char* first, const char* second,
                                const char* third = nullptr, bool* option = nullptr);

    // Shows the message with up to three buttons (the first is "OK" when
    // none is given) and answers the number of the button chosen, as
    // askSaveChanges does.
    static int32 show(const char* message, const char* first = nullptr, const char* second = nullptr,
                      const char* third = nullptr, bool* option = nullptr);
    // The message of the last alert shown while no alert window exists, so
    // that what the user would have been told can be checked; "" before any.
    static const char* getLastMessage();

    // The answer askSaveChanges gives while no alert window can be shown;
    // values outside the buttons offered are clamped to them.
    static void setDefaultAnswer(int32 button);
    static int32 getDefaultAnswer();
};
