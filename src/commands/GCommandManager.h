#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FString.h"

class GCommand;

// A named group of commands; it owns them.
class GCommandCategory : public CmObject
{
    CM_REGISTERED_CLASS(GCommandCategory, CmObject)

public:
    explicit GCommandCategory(const char* name = nullptr);
    GCommandCategory(const GCommandCategory& other);

    const char* getName() const { return name.text(); }
    GCommand* findCommand(const char* commandName) const;
    void addCommand(GCommand* command);  // takes the caller's reference
    int32 countCommands() const { return commands.getCount(); }

private:
    FString name;
    CmLinkedList commands;
};

// The process-wide registry of command categories and commands: instance()
// is made on first use and lives to the end of the run. Commands are found
// or made by (category, name); performCommand and checkCommand run them
// from anywhere: off the main thread performCommand posts "MenuSelect" to
// the command instead. Texts compare in the global case mode. Main thread,
// except performCommand.
// TODO: key commands, macros, handlers and the interpretation chain, the
// component face.
class GCommandManager : public CmObject
{
    CM_REGISTERED_CLASS(GCommandManager, CmObject)

public:
    GCommandManager();
    GCommandManager(const GCommandManager& other);
    ~GCommandManager() override;

    static GCommandManager* instance();

    GCommandCategory* findCategory(const char* name) const;
    bool addCategory(const char* name);
    GCommand* findCommand(const char* category, const char* name) const;
    // The command, created (with the title, or the translated name when
    // null) when it does not exist yet.
    GCommand* registerCommand(const char* category, const char* name, const char* title);

    // On the main thread: 0 when done, 4 when the command reports failure,
    // 1 otherwise (also for a command that does not exist). Elsewhere the
    // command gets a posted "MenuSelect" and the answer is 0.
    int32 performCommand(const char* category, const char* name);
    // 0 when the command can execute, 1 otherwise.
    int32 checkCommand(const char* category, const char* name);

    // Receivers of "Interpret"/"CanInterpret" (not referenced: a handler
    // removes itself before it goes). Adding one twice keeps one entry.
    void addHandler(CmObject* handler);
    void removeHandler(CmObject* handler);
    bool isHandler(const CmObject* handler) const { return handlers.contains(handler); }

private:
    CmLinkedList categories;
    CmLinkedList handlers;
};
