#pragma once
#include "gui/layout/URowColumn.h"

// The source of a slots view's slots: how many there are, which hold
// nothing, and a new view for a slot (the slots view owns it). Not counted.
class ISlotProvider
{
public:
    virtual ~ISlotProvider() = default;
    virtual int32 getSlotCount(int32 context) = 0;
    virtual bool isSlotEmpty(int32 index, int32 context) = 0;
    virtual UView* createSlotView(int32 index, int32 context) = 0;
};

// A column whose sub-view i shows slot i of a provider: every slot up to the
// last used one and one free slot after it (only slot 0 when none is used).
// "Update Slot" with "Index" tells it a slot was filled or emptied; it then
// adds or removes views and fits its parent to its size. The provider must
// outlive it. Main thread.
class USlotsView : public URowColumn
{
    CM_CLASS(USlotsView, URowColumn)

public:
    USlotsView(const URect& frame, int32 context, ISlotProvider* provider);
    USlotsView(const USlotsView&) = delete;
    USlotsView& operator=(const USlotsView&) = delete;
    ~USlotsView() override;

    int32 notify(FMessage* message) override;
    // False for an index outside the provider's slots.
    bool updateSlot(int32 index);
    void fitParentToSize();

private:
    void appendSlotView(int32 index);

    int32 context = 0;
    ISlotProvider* provider = nullptr;
};
