#pragma once
#include "core/CmObject.h"

class FUnknown;

// A component's command handler in the command manager's handler list: it
// turns "Interpret" and "CanInterpret" into the handler's interpretCommand
// (0 done or possible -> 1, 4 refused -> -1, anything else -> 0) and
// "EditorCanInterpret" into its optional editor face. Holds one reference
// to the handler (a copy takes its own). Main thread.
class GPlugCommandHandler : public CmObject
{
    CM_CLASS(GPlugCommandHandler, CmObject)

public:
    explicit GPlugCommandHandler(FUnknown* handler);
    GPlugCommandHandler(const GPlugCommandHandler& other);
    ~GPlugCommandHandler() override;

    FUnknown* getHandler() const { return handler; }
    int32 notify(FMessage* message) override;

private:
    FUnknown* handler;
};
