#pragma once
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/views/UKeyCode.h"

// One registered command, named by a category and a name ("File"/"Open");
// the title is what menus show (the translated name when none is given).
// Nothing in a command knows what it does: executing it builds an action
// (GAction) with the pair and hands it to the command manager's
// interpretation chain, where whoever answers "Interpret" for the pair acts.
// As a menu item's target it answers "MenuSelect" by executing and
// "MenuCanSelect" by asking the chain; observing a value (a button), it
// executes when the value turns on. Default keys are the keys the command
// gets when the key commands are reset. Flags: 1 enabled (a disabled
// command refuses with -1), 2 may be a step of a macro (commands of
// components never are). Results of the chain: 1 done, 0 nobody handled
// it, -1 refused. Main thread.
class GCommand : public CmObject
{
    CM_REGISTERED_CLASS(GCommand, CmObject)

public:
    static constexpr int32 kEnabled = 1;
    static constexpr int32 kMacroCapable = 2;

    GCommand();
    // A null title takes the translated name.
    GCommand(const char* category, const char* name, const char* title);
    // The translated name as title; a key with any byte set becomes the
    // first default key.
    GCommand(const char* category, const char* name, const UKeyCode& key);
    GCommand(const GCommand& other);

    const char* getCategory() const { return category.text(); }
    const char* getName() const { return name.text(); }
    const char* getTitle() const { return title.text(); }
    void setName(const char* text) { name = text ? text : ""; }
    void setTitle(const char* text) { title = text ? text : ""; }
    int32 getFlags() const { return flags; }
    void setFlags(int32 value) { flags = value; }
    bool isEnabled() const { return (flags & kEnabled) != 0; }
    // A command that cannot be a macro step cannot be disabled either.
    void setEnabled(bool state);

    // False for a key whose three bytes are all zero.
    bool addDefaultKey(const UKeyCode& key);
    int32 countDefaultKeys() const { return int32(defaultKeys.size()); }
    UKeyCode getDefaultKey(int32 index) const;

    // A value the command owns or observes was edited: runs the command
    // when the value is on (a "UValue" whose getValue is not 0).
    void update(CmObject* subject, int32 message) override;
    int32 notify(FMessage* message) override;

    // Runs the command: key is the packed key that fired it (0: none). The
    // chain's answer: 1 done, 0 not handled, -1 refused or disabled.
    virtual int32 execute(int32 key);
    // Asks the chain ("CanInterpret"); a message's "MenuItem" reaches the
    // handlers as the action's "CommandMenuItem". The enabled bit is not read.
    virtual bool canExecute(FMessage* message);
    virtual bool canUseInMacro();

    // The last command executed (category, name, title, keys and flags),
    // leaving out those of category "File" and those named "Key Commands".
    static const GCommand& lastFiredCommand();

private:
    void copyInto(GCommand& other) const;

    FString category;
    FString name;
    FString title;
    std::vector<UKeyCode> defaultKeys;
    int32 flags = kEnabled | kMacroCapable;
};
