#pragma once
#include "core/FTypes.h"

// The framework's one exception type: a numeric code and a short message.
// Ordinary failures are return values; throw an FException only to abandon
// the current task, which the main loop's guard then reports in an alert. The
// message keeps at most kMessageSize - 1 characters (longer texts are cut);
// a null text gives an empty message. Plain value, no base class; any thread.
class FException
{
public:
    static constexpr int kMessageSize = 255;

    FException(int32 code, const char* message);
    virtual ~FException();

    const char* getMessage() const { return message; }
    int32 getCode() const { return code; }

private:
    int32 code;
    char message[kMessageSize];
};
