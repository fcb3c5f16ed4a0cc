#pragma once
#include "gui/values/UValue.h"

class GCommand;

// A switch that runs a command: its owner is the command (not counted), so a
// user edit tells the command, which runs itself when the value is then
// on. Made with a command, or with the category and name under which the
// command manager knows it (no owner when it knows none). Main thread.
class GCommandValue : public UValue
{
    CM_REGISTERED_CLASS(GCommandValue, UValue)

public:
    GCommandValue() = default;
    explicit GCommandValue(GCommand* command);
    GCommandValue(const char* category, const char* name);
    GCommandValue(const GCommandValue& other) = default;

    // The owner when it is a command, else null.
    GCommand* getCommand() const;
};
