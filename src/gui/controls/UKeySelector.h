#pragma once
#include "core/CmBuffer.h"
#include "core/CmObject.h"

struct UKeyCode;

// The items a type-ahead search walks. One walk: getFirstItem once; when it
// gives text, zero or more getNextItem and exactly one selectItem, which
// also ends the walk (an implementer frees a context it made there, or
// before answering null from getFirstItem). Texts are 8-bit, zero-terminated
// and valid until the next call.
class IKeySelector
{
public:
    virtual ~IKeySelector() = default;
    // The current item's text and index; null ends the walk.
    virtual const char* getFirstItem(int32& index, void*& context) = 0;
    // Advances to the next item, wrapping from the last to the first.
    virtual const char* getNextItem(int32& index, void* context) = 0;
    // Selects the item and shows it; -1 leaves the selection as it is.
    virtual void selectItem(int32 index, void* context) = 0;
};

// Type-ahead selection: printable characters typed in quick succession
// select the first item whose text begins with them (ignoring case); a pause
// of more than a second starts a new search. A new search begins after the
// current item, so typing one letter again steps through the items that
// begin with it. While searching it is an idle handler of the application
// controller, which ends the search. The owner outlives it. Main thread.
class UKeySelector : public CmObject
{
    CM_CLASS(UKeySelector, CmObject)

public:
    static constexpr uint32 kPauseMilliseconds = 1000;

    explicit UKeySelector(IKeySelector* owner);
    // Same owner, typed text and time; not an idle handler.
    UKeySelector(const UKeySelector& other);
    UKeySelector& operator=(const UKeySelector&) = delete;
    ~UKeySelector() override;

    // True when an item matched the key.
    bool onKey(const UKeyCode& key);
    // "Idle": ends the search after the pause.
    int32 notify(FMessage* message) override;

    void setOwner(IKeySelector* newOwner) { owner = newOwner; }
    bool isSearching() const { return lastKeyTime >= 0; }
    // The lower-case characters typed so far, not terminated.
    const CmBuffer& getTyped() const { return typed; }

private:
    bool matches(const char* text, char c) const;
    void endSearch();

    IKeySelector* owner;
    CmBuffer typed;
    int64 lastKeyTime = -1;
};
