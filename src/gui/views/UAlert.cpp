#include "gui/views/UAlert.h"

#include <atomic>
#include <mutex>
#include <string>

namespace {
std::atomic<int32> defaultAnswer{1};

std::mutex lastMessageLock;
std::string& lastMessage()
{
    static std::string text;
    return text;
}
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

int32 UAlert::show(const char* message, const char* first, const char* second, const char* third, bool* option)
{
    // TODO: a modal alert window once the window layer exists; until then
    // the message is kept and the preset answer stands.
    (void)option;
    {
        std::lock_guard<std::mutex> hold(lastMessageLock);
        lastMessage() = message ? message : "";
    }
    const int32 buttons = third ? 3 : second ? 2 : 1;
    (void)first;
    const int32 answer = defaultAnswer.load();
    if (answer < 1)
        return 1;
    return answer > buttons ? buttons : answer;
}

const char* UAlert::getLastMessage()
{
    std::lock_guard<std::mutex> hold(lastMessageLock);
    return lastMessage().c_str();
}
