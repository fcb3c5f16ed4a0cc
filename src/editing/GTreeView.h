#pragma once
#include <vector>

#include "gui/views/UView.h"

class GTreeInformer;
class GTreeEntry;

// Shows the tree of an informer: one line per visible entry with its name,
// a selection of entries and a current entry. Registers itself as a viewer
// of the informer (retained) for its lifetime. Main thread only.
// TODO: the editing tools make it a scroll view holding a GTreeViewer with
// the viewer options, scroll style, scroll bars, keyboard and mouse
// selection, icons and expand boxes; updateSize then sizes the viewer.
class GTreeView : public UView
{
    CM_CLASS(GTreeView, UView)

public:
    static constexpr int32 kLineHeight = 18;

    GTreeView(const URect& frame, GTreeInformer* informer, int32 viewerOptions, int32 scrollStyle,
              int32 scrollBarWidth);
    ~GTreeView() override;
    GTreeView(const GTreeView&) = delete;
    GTreeView& operator=(const GTreeView&) = delete;

    GTreeInformer* getInformer() const { return informer; }

    // Selection by data object; no reference is taken.
    void select(CmObject* object, bool state);
    void clearSelection() { selection.clear(); }
    const std::vector<CmObject*>& getSelection() const { return selection; }
    void setCurrent(GTreeEntry* entry) { current = entry; }
    GTreeEntry* getCurrent() const { return current; }
    // A double click on the entry of the data object (the entry action, flags 1).
    bool doubleClick(CmObject* object);
    void updateSize(bool horizontal, bool vertical);
    // The visible entries' names, indented two spaces a level (for drawing and tests).
    std::vector<FString> getLines();

    bool draw(const URect& updateRect) override;

private:
    GTreeInformer* informer;
    std::vector<CmObject*> selection;
    GTreeEntry* current = nullptr;
};
