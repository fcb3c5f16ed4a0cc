#pragma once
#include "containers/CmContainer.h"
#include "containers/CmLinkedList.h"
#include "editing/GSelection.h"

class GTreeEntry;
class GTreeSelection;

// The selection of a tree viewer: the selected GTreeEntry objects in the
// order they were selected (the first is the anchor of Shift-selection, the
// last the moving end). Stored are the entries (not referenced); iterated as
// a container it yields what they stand for: the informer's selection object
// for an entry's data object, the data object itself, or the entry when it
// has none (newItemIterator walks the entries themselves). Main thread only.
class GTreeSelection : public GSelection
{
    CM_CLASS(GTreeSelection, GSelection)

public:
    GTreeSelection();
    explicit GTreeSelection(CmObject* owner);
    ~GTreeSelection() override;
    GTreeSelection(const GTreeSelection&) = delete;
    GTreeSelection& operator=(const GTreeSelection&) = delete;

    bool add(CmObject* entry) override;
    bool remove(CmObject* entry) override;
    bool removeCurrent(CmIterator* iterator) override;
    void removeAll() override;
    bool containsEqual(const CmObject* object) const override;
    CmIterator* newIterator() const override;
    CmIterator* newItemIterator() const override;
    int32 getSelectionKind() const override { return 1; }

    // The stored entries in selection order (not referenced).
    const CmLinkedList& getEntries() const { return entries; }
    GTreeEntry* getFirstEntry() const;
    GTreeEntry* getLastEntry() const;
    // The element an iteration yields for an entry.
    CmObject* mapEntry(CmObject* entry) const;

private:
    CmLinkedList entries;
};

// Walks a GTreeSelection's entries and yields each one mapped to what it
// stands for (GTreeSelection::mapEntry).
class GTreeSelectionIterator : public CmIterator
{
public:
    explicit GTreeSelectionIterator(const GTreeSelection* selection);
    ~GTreeSelectionIterator() override;
    GTreeSelectionIterator(const GTreeSelectionIterator&) = delete;
    GTreeSelectionIterator& operator=(const GTreeSelectionIterator&) = delete;

    bool isDone() const override;
    CmObject* current() const override;
    CmObject* next() override;
    CmObject* previous() override;
    void first() override;
    void last() override;
    // The stored entry under the iterator, unmapped.
    CmObject* currentEntry() const;

private:
    const GTreeSelection* selection;
    CmIterator* entries;
};
