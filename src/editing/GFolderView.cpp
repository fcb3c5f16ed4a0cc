/*
 * Wraps a folder viewer in a scroll view: the constructor creates the viewer, installs it as the
 * content and, with kHeader set, adds a column header of the height already passed to the base
 * class.
 */
#include "editing/GFolderView.h"

#include "editing/GFolderViewer.h"
#include "editing/GTreeViewer.h"

CmObject* GFolderView::clone() const
{
    // The content viewer holds its master: a copy would share it uncounted.
    return nullptr;
}

GFolderView::GFolderView(const URect& frame, GTreeViewer* master, int32 scrollStyle, int32 scrollBarWidth)
    : GTreeViewBase(frame, uint32(scrollStyle) | kTransparent,
                    (scrollStyle & kHeader) ? columnHeaderHeight(scrollBarWidth) : 0)
{
    auto* viewer = new GFolderViewer(URect(0, 0, frame.getWidth(), frame.getHeight()), master);
    setContentView(viewer);  // the clip view takes over the viewer
    if (scrollStyle & kHeader)
        showColumnHeader(viewer, columnHeaderHeight(scrollBarWidth));
}

// A null tree view leads to a null master, and the viewer then has no folder and shows no rows.
GFolderView::GFolderView(const URect& frame, GTreeView* masterView, int32 scrollStyle, int32 scrollBarWidth)
    : GFolderView(frame, masterView ? masterView->getViewer() : nullptr, scrollStyle, scrollBarWidth)
{
}

GFolderViewer* GFolderView::getViewer() const
{
    return dynamic_cast<GFolderViewer*>(getContentView());
}
