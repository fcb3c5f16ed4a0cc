#pragma once
#include <vector>

#include "gui/layout/URowColumn.h"

class CmBitSet;
class UExpandView;
class UValue;

// A column of collapsible sections: the expand views added to it (their
// class exactly, not subclasses) are tracked in the order they came. The
// rack is their expand-aware parent, so they open one at a time within it;
// it tells its bound value (edit to 0) when one opens or closes, stores and
// restores which are open by their ids with the window state, and cycles
// through them. A section that leaves the rack leaves the list too. Main
// thread.
class URackView : public URowColumn
{
    CM_CLASS(URackView, URowColumn)

public:
    URackView(const URect& frame, UValue* value);
    URackView(const URackView&) = delete;
    URackView& operator=(const URackView&) = delete;
    ~URackView() override;

    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
    int32 notify(FMessage* message) override;
    bool addSubView(UView* view) override;
    bool removeSubView(UView* view) override;

    // Each tracked section's id with 1 when it is open, else 0.
    bool storeExpandStates(FAttributes* attributes);
    // Open exactly the sections whose id has an entry above 0.
    bool restoreExpandStates(FAttributes* attributes);
    void setExpandStates(const CmBitSet& bits);
    int32 getFirstExpandedIndex() const;
    bool isAllCollapsed() const;
    void expandExclusive(UExpandView* view, bool expand);
    void expandPrevious();
    void expandNext();
    void expandFirst();
    void setAllExpanded(bool state);
    UExpandView* findExpandView(const char* id) const;
    bool isExpanded(const char* id) const;
    bool setExpanded(const char* id, bool state, bool exclusive);

    int32 countExpandViews() const { return int32(expandViews.size()); }
    UExpandView* getExpandView(int32 index) const;
    UValue* getValue() const { return value; }

private:
    std::vector<UExpandView*> expandViews;  // no references: sub-views
    UValue* value = nullptr;
};
