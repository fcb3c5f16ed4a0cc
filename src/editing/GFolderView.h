#pragma once
#include "editing/GTreeView.h"

class GFolderViewer;

// The scroll view that holds one GFolderViewer as its content, the way a
// GTreeView holds its tree viewer; with scroll style bit 0x8 a column header
// is bound to the viewer's column list. The master is the tree viewer whose
// open folder is shown. Copies are refused. Main thread only.
class GFolderView : public GTreeViewBase
{
    CM_CLASS(GFolderView, GTreeViewBase)

public:
    // scrollBarWidth -1: the scheme's width (also the header's height).
    GFolderView(const URect& frame, GTreeViewer* master, int32 scrollStyle, int32 scrollBarWidth);
    // The master is the tree view's content viewer.
    GFolderView(const URect& frame, GTreeView* masterView, int32 scrollStyle, int32 scrollBarWidth);
    GFolderView(const GFolderView&) = delete;
    GFolderView& operator=(const GFolderView&) = delete;

    GFolderViewer* getViewer() const;
};
