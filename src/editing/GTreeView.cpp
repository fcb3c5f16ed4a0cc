/*
 * Wraps a tree viewer in a scroll view and gives other code one object to talk to. The constructor
 * creates the viewer as content view and, if asked, a column header that shares the viewer's
 * column list. Later calls look the viewer up again through getViewer() and forward to it,
 * answering with null, false, -1 or an empty list when there is none. Points are first converted
 * by toViewer(), and data objects are first turned into entries by the tree's findEntry().
 */
#include "editing/GTreeView.h"

#include <cstring>

#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeRows.h"
#include "editing/GTreeSelection.h"
#include "editing/GTreeViewer.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UColumnView.h"

// ---- GTreeViewBase ----

CmObject* GTreeViewBase::clone() const
{
    return nullptr;
}

GTreeViewBase::GTreeViewBase(const URect& frame, uint32 scrollStyle, int32 headerHeight)
    : UScrollView(frame, scrollStyle | kTransparent, 0, nullptr, headerHeight)
{
}

bool GTreeViewBase::onSizeChanged(const URect& oldBounds)
{
    const bool answer = UScrollView::onSizeChanged(oldBounds);
    // The viewer is resized only while attached. The second argument tells it whether the height
    // changed, so a change of width alone passes false.
    if (isAttached())
        if (auto* viewer = dynamic_cast<GTreeViewerBase*>(getContentView()))
            viewer->updateSize(false, oldBounds.getHeight() != getBounds().getHeight());
    return answer;
}

// ---- GTreeView ----

namespace {

int32 headerHeightFor(int32 options, int32 scrollBarWidth)
{
    return (options & GTreeViewerBase::kColumnHeader) ? GTreeViewBase::columnHeaderHeight(scrollBarWidth) : 0;
}

}  // namespace

int32 GTreeViewBase::columnHeaderHeight(int32 scrollBarWidth)
{
    // Zero counts as a given height; only a negative width asks the scheme, with 15 as the
    // fallback when no scheme exists.
    if (scrollBarWidth >= 0)
        return scrollBarWidth;
    UScheme* scheme = UScheme::getScheme();
    return scheme ? scheme->getMetric(UScheme::kScrollBarWidth) : 15;
}

CmObject* GTreeView::clone() const
{
    return nullptr;
}

GTreeView::GTreeView(const URect& frame, GTreeInformer* informer, int32 options, int32 scrollStyle,
                     int32 scrollBarWidth)
    : GTreeViewBase(frame, uint32(scrollStyle) | ((options & GTreeViewerBase::kColumnHeader) ? kHeader : 0u),
                    headerHeightFor(options, scrollBarWidth))
{
    auto* viewer = new GTreeViewer(URect(0, 0, frame.getWidth(), frame.getHeight()), informer, uint32(options));
    setContentView(viewer);  // the clip view takes over the viewer
    if (options & GTreeViewerBase::kColumnHeader)
        showColumnHeader(viewer, headerHeightFor(options, scrollBarWidth));
    if (options & GTreeViewerBase::kTransparent)
        setStyle2(getStyle2() | kNoScreenCopy);
}

void GTreeViewBase::showColumnHeader(GTreeViewerBase* viewer, int32 height)
{
    if (!viewer)
        return;
    // A list the viewer already has is kept. For a new one the local reference is released once
    // the viewer has been given it, and the header below then takes the list from the viewer, so
    // both work on the same columns.
    if (!viewer->getColumnList())
    {
        auto* list = new UColumnList(3);
        viewer->setColumnList(list);
        list->release();
    }
    auto* header = new UColumnView(URect(0, 0, getWidth(), height), viewer->getColumnList(), viewer);
    setHeaderView(header);
}

void GTreeView::parseTreeOptions(const char* text, int32& options)
{
    if (!text)
        return;
    static constexpr struct
    {
        const char* word;
        int32 bit;
    } kWords[] = {
        {"transparent", 0x4000}, {"hideLeaves", 0x1}, {"hideRoot", 0x2}, {"multiSelect", 0x10}, {"rubberSelect", 0x200},
    };
    // Bits are only added, never cleared, and words are found anywhere in the text, whatever
    // separates them. For example "hideRoot,multiSelect" with options 0 gives 0x2 | 0x10 = 0x12.
    // Matching is case-sensitive.
    for (const auto& entry : kWords)
        if (std::strstr(text, entry.word))
            options |= entry.bit;
}

GTreeViewer* GTreeView::getViewer() const
{
    // Null when the content view is missing or of another type, which is why the forwarding
    // methods test the result.
    return dynamic_cast<GTreeViewer*>(getContentView());
}

GTreeInformer* GTreeView::getInformer() const
{
    GTreeViewer* viewer = getViewer();
    return viewer ? viewer->getInformer() : nullptr;
}

void GTreeView::setColumnList(UColumnList* list)
{
    // Header and viewer must be given the same list, or the column titles and the cells below them
    // would follow different widths.
    if (auto* header = dynamic_cast<UColumnView*>(getHeaderView()))
        header->setColumnList(list);
    if (GTreeViewer* viewer = getViewer())
        viewer->setColumnList(list);
}

GTreeEntry* GTreeView::getOpenEntry() const
{
    GTreeViewer* viewer = getViewer();
    return viewer ? viewer->getOpenEntry() : nullptr;
}

GTreeViewer* GTreeView::toViewer(const UPoint& point, UPoint& inner)
{
    GTreeViewer* viewer = getViewer();
    if (!viewer || !contentContainsPoint(point))
        return nullptr;
    // The conversion goes through window coordinates, since view and viewer have different
    // origins. inner is written only on success; callers must test the returned viewer before
    // using it.
    inner = point;
    localToWindow(inner);
    viewer->windowToLocal(inner);
    return viewer;
}

bool GTreeView::getEntryAtPoint(const UPoint& point, GTreeEntry** entry, int32* row)
{
    UPoint inner;
    GTreeViewer* viewer = toViewer(point, inner);
    return viewer && viewer->getEntryAtPoint(inner, entry, row);
}

int32 GTreeView::getRowOfEntry(GTreeEntry* entry)
{
    GTreeViewer* viewer = getViewer();
    return viewer ? viewer->getRowOfEntry(entry) : -1;
}

bool GTreeView::setEntrySelected(GTreeEntry* entry, bool select)
{
    GTreeViewer* viewer = getViewer();
    return viewer && viewer->setEntrySelected(entry, select);
}

bool GTreeView::clickExpanderAt(const UPoint& point)
{
    UPoint inner;
    GTreeViewer* viewer = toViewer(point, inner);
    return viewer && viewer->clickExpanderAt(inner);
}

void GTreeView::select(CmObject* object, bool state)
{
    GTreeViewer* viewer = getViewer();
    GTree* tree = viewer ? viewer->getTree() : nullptr;
    GTreeEntry* entry = tree && object ? tree->findEntry(object) : nullptr;
    if (!entry)
        return;
    // This changes the selection alone: the viewer's current and open entries aren't set here,
    // unlike in setCurrent().
    GSelection* selection = viewer->getSelection();
    if (state)
        selection->add(entry);
    else
        selection->remove(entry);
}

void GTreeView::clearSelection()
{
    if (GTreeViewer* viewer = getViewer())
        viewer->getSelection()->removeAll();
}

std::vector<CmObject*> GTreeView::getSelection()
{
    std::vector<CmObject*> objects;
    GTreeViewer* viewer = getViewer();
    GTreeSelection* selection = viewer ? viewer->getTreeSelection() : nullptr;
    if (!selection)
        return objects;
    CmIterator* stored = selection->getEntries().newIterator();
    // Yields plain data objects, not the informer's substitutes that iterating the selection
    // itself would give. Entries without a data object are left out, so the result can be shorter
    // than the selection.
    while (CmObject* entry = stored->next())
        if (CmObject* data = static_cast<GTreeEntry*>(entry)->getDataObject())
            objects.push_back(data);
    delete stored;
    return objects;
}

void GTreeView::setCurrent(GTreeEntry* entry)
{
    GTreeViewer* viewer = getViewer();
    if (!viewer)
        return;
    // forgetEntries() drops both pointers without touching the entries, as needed before a
    // rebuild. The other branch selects the entry and expands its ancestors, but with scroll false
    // it neither scrolls nor redraws.
    if (!entry)
        viewer->forgetEntries();
    else
        viewer->scrollToEntry(entry, false, false);
}

GTreeEntry* GTreeView::getCurrent() const
{
    GTreeViewer* viewer = getViewer();
    return viewer ? viewer->getCurrent() : nullptr;
}

bool GTreeView::doubleClick(CmObject* object)
{
    GTreeViewer* viewer = getViewer();
    GTreeInformer* informer = getInformer();
    GTree* tree = viewer ? viewer->getTree() : nullptr;
    GTreeEntry* entry = tree && object ? tree->findEntry(object) : nullptr;
    if (!entry || !informer)
        return false;
    return viewer->openByDoubleClick(entry, informer->getNameColumn());
}

void GTreeView::updateSize(bool fromRows, bool withHeight)
{
    if (GTreeViewer* viewer = getViewer())
        viewer->updateSize(fromRows, withHeight);
}

std::vector<FString> GTreeView::getLines()
{
    std::vector<FString> lines;
    GTreeViewer* viewer = getViewer();
    GTree* tree = viewer ? viewer->getTree() : nullptr;
    if (!tree)
        return lines;
    const int32 count = viewer->getRowCount();
    // With the root hidden the first shown level has depth 1, so one level is taken off: depth 1
    // gets no indent and depth 3 gets four spaces. The clamp below keeps a negative depth from
    // becoming a huge size_t.
    const int32 base = (viewer->getTreeOptions() & GTreeViewerBase::kHideRoot) ? 1 : 0;
    for (int32 i = 0; i < count; ++i)
    {
        GTreeRow row;
        row.index = i;
        if (!viewer->findRow(row))
            break;
        const std::string indent(size_t(std::max(row.depth - base, 0)) * 2, ' ');
        lines.push_back(FString((indent + viewer->getDisplayName(row.entry)).c_str()));
    }
    return lines;
}
