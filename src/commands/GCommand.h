#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

// One registered command, named by a category and a name ("File"/"Open");
// the title is what menus show (the translated name when none is given).
// Nothing in a command knows what it does: the object that interprets its
// pair acts. As a menu item's target it answers "MenuSelect" by executing
// and "MenuCanSelect" by its check. Flags: 3 at construction; bit 2 marks a
// command not yet placed in a host menu. Main thread.
// TODO: actions and the interpretation chain, default keys, macros.
class GCommand : public CmObject
{
    CM_REGISTERED_CLASS(GCommand, CmObject)

public:
    GCommand() = default;
    GCommand(const char* category, const char* name, const char* title);
    GCommand(const GCommand& other) = default;

    const char* getCategory() const { return category.text(); }
    const char* getName() const { return name.text(); }
    const char* getTitle() const { return title.text(); }
    int32 getFlags() const { return flags; }
    void setFlags(int32 value) { flags = value; }

    // 0 when done, 4 when the command reports failure, 1 when nothing
    // performed it.
    virtual int32 execute();
    // 0 when it can execute, 1 otherwise.
    virtual int32 check();

    int32 notify(FMessage* message) override;
    // A value the command owns was edited: runs the command when the value
    // is on (a "UValue" whose getValue is not 0).
    void update(CmObject* subject, int32 message) override;

private:
    FString category;
    FString name;
    FString title;
    int32 flags = 3;
};
