#pragma once
#include "core/FString.h"

// The platform controller: the process-wide values the application frame
// keeps for the whole run. So far only the application title, which names
// per-application files (the legacy settings file) and clients.
// Main thread.
// TODO: the controller's start-up (standard folders, bundle, event loop)
// comes with the application frame; the title is set by the application
// object then.
class UController
{
public:
    // "Uninitialized" until the application sets it.
    static const FString& getApplicationTitle();
    static void setApplicationTitle(const char* title);
};
