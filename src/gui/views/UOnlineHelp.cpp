#include "gui/views/UOnlineHelp.h"

namespace {

UOnlineHelp* theHelp = nullptr;

}  // namespace

CmObject* UOnlineHelp::clone() const
{
    return nullptr;
}

UOnlineHelp::UOnlineHelp()
{
    if (!theHelp)
        theHelp = this;
}

UOnlineHelp::~UOnlineHelp()
{
    if (theHelp == this)
        theHelp = nullptr;
}

UOnlineHelp* UOnlineHelp::getOnlineHelp()
{
    return theHelp;
}

bool UOnlineHelp::openTopic(const char* topic)
{
    if (!topic || !*topic)
        return false;
    lastTopic = topic;
    // TODO: the topic's page of the help book is opened once the help map exists.
    return true;
}
