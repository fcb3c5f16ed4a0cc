#pragma once
#include "core/FUnknown.h"

// The command manager as plug-in components see it: registering commands,
// installing a handler of their own, firing commands (from any thread) and
// listing categories and commands. Texts are NUL-terminated 8-bit strings;
// texts handed out point into the manager's own strings and stay valid while
// the category or command exists. Results: 0 done or yes; 1 no, not found or
// not possible; 2 invalid argument; 4 the command refused to run; -1 for an
// index not found. Main thread, except fireCommand.
class IActionManager : public FUnknown
{
public:
    virtual int32 registerCommandName(const char* category, const char* name) = 0;
    virtual int32 unregisterCommandName(const char* category, const char* name) = 0;
    // The handler (an IPlugCommandHandler) is used as it is.
    virtual int32 addCommandHandler(FUnknown* handler) = 0;
    virtual int32 removeCommandHandler(FUnknown* handler) = 0;
    virtual int32 fireCommand(const char* category, const char* name) = 0;
    virtual int32 checkCommand(const char* category, const char* name) = 0;
    virtual int32 countCategories() = 0;
    virtual int32 getCategoryName(int32 index, const char** name) = 0;
    virtual int32 getCategoryIndex(const char* name) = 0;
    virtual int32 getCategoryTitle(int32 index, const char** title) = 0;
    virtual int32 getCommandCount(int32 categoryIndex) = 0;
    virtual int32 getCommandName(int32 categoryIndex, int32 commandIndex, const char** name) = 0;
    virtual int32 getCommandTitle(int32 categoryIndex, int32 commandIndex, const char** title) = 0;
    virtual int32 getCommandIndex(int32 categoryIndex, const char* name) = 0;
    virtual int32 getLastCommand(const char** category, const char** name) = 0;

    static const FUID iid;

protected:
    ~IActionManager() = default;
};

// A component's command handler, as the manager calls it.
class IPlugCommandHandler : public FUnknown
{
public:
    // 0 when it handles the command (with checkOnly 1: would handle it), 4
    // when it refuses it, anything else when it does not know it.
    virtual int32 interpretCommand(const char* category, const char* name, int32 checkOnly) = 0;

protected:
    ~IPlugCommandHandler() = default;
};

// The optional editor face of a component's command handler.
class IPlugEditorCommandHandler : public FUnknown
{
public:
    // 0 when the handler takes the command on behalf of an editor.
    virtual int32 editorCanInterpret(const char* category, const char* name) = 0;

    static const FUID iid;

protected:
    ~IPlugEditorCommandHandler() = default;
};
