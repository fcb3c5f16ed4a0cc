#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/values/IController.h"

// One named member of a controller list: it counts its controller (addRef
// when made, release when it dies), and so does each copy of it.
class FControllerEntry : public CmObject
{
    CM_CLASS(FControllerEntry, CmObject)

public:
    FControllerEntry(const char* name, IController* controller);
    FControllerEntry(const FControllerEntry& other);
    FControllerEntry& operator=(const FControllerEntry&) = delete;
    ~FControllerEntry() override;

    const FString& getName() const { return name; }
    IController* getController() const { return controller; }

private:
    FString name;
    IController* controller;
};

// A controller made of named sub-controllers that the skin reaches by name,
// or, with dotted paths on, by a path "mixer.channel" through nested
// controllers (falling back to an entry named by the whole path). It offers
// a message to its members in order until one answers 1; a member that sends
// a message back to the list meanwhile gets 0. It finds no values itself.
// Main thread.
class FControllerList : public IController
{
public:
    FControllerList();
    FControllerList(const FControllerList&) = delete;
    FControllerList& operator=(const FControllerList&) = delete;
    ~FControllerList() override;

    // Appends an entry (the entry counts the controller); answers it.
    IController* addController(const char* name, IController* controller);
    // Removes the first entry holding the controller.
    void removeController(IController* controller);
    int32 countControllers() const { return entries.getCount(); }

    void setDottedPaths(bool state) { dottedPaths = state; }
    bool hasDottedPaths() const { return dottedPaths; }

    UValue* findValue(const char* name) override;
    IController* getController(const char* path) override;
    // 1 from a member ends the offer; 2 when a member answered 2; else 0.
    int32 notify(FMessage* message) override;

private:
    // The entry named exactly so (global case mode), or null.
    IController* findEntry(const char* name) const;
    // The walk along a dotted path; null when a part is missing.
    IController* walkPath(const char* path);

    CmLinkedList entries;  // owns its FControllerEntry objects
    bool dottedPaths = false;
    bool notifying = false;
};
