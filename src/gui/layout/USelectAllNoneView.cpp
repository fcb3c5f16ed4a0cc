/*
 * Adds two selection items to a context menu and carries out the one chosen. notify handles both
 * ends: the menu message appends the items with this view as their target, and the later select
 * message comes back with the item's tag. The bit set, when there is one, takes precedence over
 * the table's selection in the state tests and in the action alike, so the items' enabled state
 * matches what they would change.
 */
#include "gui/layout/USelectAllNoneView.h"

#include "containers/CmBitSet.h"
#include "core/FMessage.h"
#include "frame/UMenu.h"
#include "gui/controls/UContextMenu.h"
#include "gui/graphics/URect.h"
#include "gui/layout/UMatrixView.h"

namespace {
URect extentOf(const UMatrixView* view)
{
    URect rect;
    if (view)
        view->getFrameExtent(rect);
    return rect;
}
}  // namespace

USelectAllNoneView::USelectAllNoneView(UMatrixView* matrixView_, CmBitSet* selection_)
    : UView(extentOf(matrixView_)), matrixView(matrixView_), selection(selection_)
{
    setSizeMode(kAttachAll);
}

USelectAllNoneView::~USelectAllNoneView() = default;

CmObject* USelectAllNoneView::clone() const
{
    // The copy shares the table and the bit set, and takes its frame from the table's extent at
    // this moment.
    return new USelectAllNoneView(matrixView, selection);
}

bool USelectAllNoneView::allSelected() const
{
    if (selection)
        return selection->countSet() == selection->getSize();
    // With neither a set nor a table this answers true and anySelected false, which disables both
    // items.
    if (!matrixView)
        return true;
    const int32 rows = matrixView->getRowCount();
    return matrixView->getSelection().countSet(rows) == rows;
}

bool USelectAllNoneView::anySelected() const
{
    if (selection)
        return !selection->isEmpty();
    return matrixView && matrixView->getSelection().countSet(matrixView->getRowCount()) > 0;
}

int32 USelectAllNoneView::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("ContextMenu")) {
        CmObject* menuObject = message->getObjectAttr("ContextMenu");
        if (!menuObject || !menuObject->isKindOf("UContextMenu") || !message->getObjectAttr("Where"))
            return -1;
        auto* menu = static_cast<UContextMenu*>(menuObject);
        // On a menu without items this entry is left out, so that Select All comes first.
        if (menu->countItems() > 0)
            menu->appendItem("~-~", 0, nullptr, nullptr, 0);
        // The items keep the state they are made with: the menu does not ask
        // this view again before it opens.
        if (UMenuItem* all = menu->appendItem("Select All", kSelectAllTag, this, nullptr, UMenuItem::kStatic))
            all->setEnabled(!allSelected());
        if (UMenuItem* none = menu->appendItem("Select None", kSelectNoneTag, this, nullptr, UMenuItem::kStatic))
            none->setEnabled(anySelected());
        return 2;
    }
    if (message->is("MenuSelect")) {
        const int32 tag = message->getIntAttr("Tag");
        if (tag != kSelectAllTag && tag != kSelectNoneTag)
            return 1;
        if (selection) {
            if (tag == kSelectAllTag)
                selection->setAll();
            else
                selection->clearAll();
        }
        else if (matrixView) {
            if (tag == kSelectAllTag)
                matrixView->selectAll();
            else
                matrixView->deselectAll();
        }
        // Writing to a separate bit set bypasses the table, so the redraw of its whole frame is
        // requested here.
        if (matrixView)
            matrixView->invalidate(extentOf(matrixView));
        return 1;
    }
    return 0;
}
