#pragma once
#include "gui/views/UView.h"

class GFolderTitleView;
class GFolderView;
class GTreeInformer;
class GTreeView;
class USeparatorView;

// A two-pane browser over a tree: on the left a GTreeView showing only the
// folders, on the right a GFolderView with the contents of the folder
// selected there (optionally under a GFolderTitleView), and a separator the
// user drags to share the width. The panes are sub-views, owned through the
// view hierarchy (the folder view and the title inside a plain container).
// Copies are refused. Main thread only.
class GExplorerView : public UView
{
    CM_CLASS(GExplorerView, UView)

public:
    // columnTitle, when given, names the view and is the left pane's single
    // column header, and gives the right pane a header too. leftWidth <= 0
    // halves the width; scrollBarWidth -1 is the scheme's.
    GExplorerView(const URect& frame, GTreeInformer* informer, const char* columnTitle, bool withTitle,
                  int32 leftWidth, int32 scrollBarWidth);
    GExplorerView(const GExplorerView&) = delete;
    GExplorerView& operator=(const GExplorerView&) = delete;

    GTreeView* getTreeView() const { return treeView; }
    GFolderView* getFolderView() const { return folderView; }
    GFolderTitleView* getTitleView() const { return titleView; }
    USeparatorView* getSeparator() const { return separator; }

private:
    GTreeView* treeView = nullptr;
    GFolderView* folderView = nullptr;
    GFolderTitleView* titleView = nullptr;
    USeparatorView* separator = nullptr;
};
