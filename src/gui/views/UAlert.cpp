#include "gui/views/UAlert.h"

#include <atomic>

namespace {
std::atomic<int32> defaultAnswer{1};
}

int32 UAlert::askSaveChanges(const char* message, const char* first, const char* second, const char* third,
                             bool* option)
{
    // TODO: show a modal alert window with the message and the buttons once
    // the window layer exists; until then the preset answer stands.
    (void)message;
    (void)first;
    (void)second;
    (void)option;
    const int32 buttons = third ? 3 : 2;
    const int32 answer = defaultAnswer.load();
    if (answer < 1)
        return 1;
    return answer > buttons ? buttons : answer;
}

void UAlert::setDefaultAnswer(int32 button)
{
    defaultAnswer.store(button);
}

int32 UAlert::getDefaultAnswer()
{
    return defaultAnswer.load();
}
