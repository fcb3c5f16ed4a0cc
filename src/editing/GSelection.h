#pragma once
#include "containers/CmContainer.h"
#include "containers/CmDLinkedList.h"

// The objects selected in an editing viewer: a container (not owning its
// objects) that knows its owner, the viewer, and tells it through
// update(selection, 1) whenever its contents change. Notices are deferred
// (many changes in one pass reach the owner once) and can be suspended with
// setActive(false): resuming sends exactly one notice at once, so a compound
// change (empty, then add one object) is seen as one. The owner is not
// referenced. Main thread only.
class GSelection : public CmContainer
{
    CM_REGISTERED_CLASS(GSelection, CmContainer)

public:
    static constexpr int32 kActive = 0x1;

    explicit GSelection(CmObject* owner = nullptr);

    CmObject* getOwner() const { return owner; }
    void setOwner(CmObject* object) { owner = object; }
    bool isActive() const { return (flags & kActive) != 0; }
    int32 getFlags() const { return flags; }

    void onChanged(int32 message) override;
    // Not supported: answers false.
    bool removeAt(int32 index) override;
    // The stored items; by default what newIterator walks.
    virtual CmIterator* newItemIterator() const;
    // A kind bit: the kinds a tool works on are compared with it.
    virtual int32 getSelectionKind() const = 0;
    virtual void setActive(bool on);
    // Called before a viewer empties and drops the selection.
    virtual void willBeDiscarded();

protected:
    // A deferred notice while active.
    void notifyChange();

    CmObject* owner = nullptr;
    int32 flags = kActive;
};

// The general selection: the objects in the order they were added, each at
// most once (by identity), neither referenced nor released.
class GSelectionList : public GSelection
{
    CM_REGISTERED_CLASS(GSelectionList, GSelection)

public:
    explicit GSelectionList(CmObject* owner = nullptr);
    GSelectionList(const GSelectionList& other);
    GSelectionList& operator=(const GSelectionList&) = delete;

    bool add(CmObject* object) override;
    bool remove(CmObject* object) override;
    bool removeCurrent(CmIterator* iterator) override;
    void removeAll() override;
    bool containsEqual(const CmObject* object) const override;
    CmIterator* newIterator() const override;
    int32 getSelectionKind() const override { return 1; }

private:
    bool removeNode(const CmObject* object);

    CmDLinkedList items;
};
