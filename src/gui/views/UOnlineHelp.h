#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

// The application's online help: opens help topics (and, later, the help
// map and the manual). At most one exists in the process; windows ask for it
// when the user presses the help key. Main thread only.
// TODO: the help map, the help book and the PDF manual join with the online
// help itself; this is what the window's help key needs of it.
class UOnlineHelp : public CmObject
{
    CM_CLASS(UOnlineHelp, CmObject)

public:
    UOnlineHelp();
    ~UOnlineHelp() override;
    UOnlineHelp(const UOnlineHelp&) = delete;
    UOnlineHelp& operator=(const UOnlineHelp&) = delete;

    // The process's online help, or null when the application has none.
    static UOnlineHelp* getOnlineHelp();

    // Opens the topic; false for an empty one.
    virtual bool openTopic(const char* topic);
    // The topic opened last (empty before the first).
    const FString& getLastTopic() const { return lastTopic; }

private:
    FString lastTopic;
};
