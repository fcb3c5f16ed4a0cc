#pragma once
#include "core/FString.h"

// Small modal dialogs shared by the whole application. Until the windows
// exist, every dialog answers from a script that tests fill (one queued
// answer per dialog shown, first in first out) and cancels at once when the
// script is empty. Main thread only, the script included.
class UCommonDialog
{
public:
    // Asks for a name and a password (150 characters each) under title, with
    // the prompt shown when given. OK writes the two texts into name and
    // password and answers true; Cancel answers false and leaves them.
    static bool askLogin(const char* title, const char* prompt, const char* initialName,
                         const char* initialPassword, FString& name, FString& password);

    // Queues the answer of the next login dialog: confirmed with the texts,
    // or cancelled.
    static void scriptLogin(bool confirm, const char* name = "", const char* password = "");
    // Forgets every queued answer and the counts.
    static void clearScript();
    // Login dialogs shown since the last clearScript, and the last one's title.
    static int32 getLoginCount();
    static FString getLastLoginTitle();
};
