/*
 * Builds a browser with a folder tree on the left and the contents of the open folder on the
 * right, all within the constructor. The order there matters: the folder view takes the tree
 * view's viewer as its master, the title takes the folder view's viewer, and the separator needs
 * both panes. After that the panes keep in step through their viewers.
 */
#include "editing/GExplorerView.h"

#include "editing/GFolderTitleView.h"
#include "editing/GFolderView.h"
#include "editing/GTreeViewer.h"
#include "gui/controls/USeparatorView.h"
#include "gui/layout/UColumnList.h"
#include "gui/views/UView.h"

namespace {

// The left pane: folders only, with a column header when titled.
constexpr int32 kHideLeaves = 0x1;
constexpr int32 kPaneScrollStyle = 0x13;
constexpr int32 kPlainScrollStyle = 0x11;
constexpr int32 kTitleHeight = 20;
constexpr int32 kTitleColumnWidth = 50;
constexpr uint32 kFollowAllSides = 0xF00;
constexpr uint32 kFollowWidth = 0x700;
constexpr int32 kSimpleSeparator = 0x100;

}  // namespace

CmObject* GExplorerView::clone() const
{
    // The pane pointers belong to this view's hierarchy.
    return nullptr;
}

GExplorerView::GExplorerView(const URect& frame, GTreeInformer* informer, const char* columnTitle, bool withTitle,
                             int32 leftWidth, int32 scrollBarWidth)
    : UView(frame, columnTitle)
{
    const int32 width = getWidth();
    const int32 height = getHeight();
    // In a view 400 wide, a leftWidth of 120 gives panes of 120 and 280, and one of 0 or less
    // gives 200 each.
    const int32 left = leftWidth > 0 ? leftWidth : width / 2;
    const int32 right = leftWidth > 0 ? width - leftWidth : width / 2;

    const int32 treeOptions = kHideLeaves | (columnTitle ? GTreeViewerBase::kColumnHeader : 0);
    treeView = new GTreeView(URect(0, 0, left, height), informer, treeOptions, kPaneScrollStyle, scrollBarWidth);
    if (columnTitle)
    {
        auto* list = new UColumnList(3);
        list->addColumn(kTitleColumnWidth, columnTitle, -1, 0);
        treeView->setColumnList(list);
        // Drops the reference that came with new; from here on the list lives by the tree view's
        // hold on it.
        list->release();
    }
    addSubView(treeView);

    const URect folderFrame = withTitle ? URect(0, kTitleHeight, right, height) : URect(0, 0, right, height);
    const int32 folderStyle = (withTitle ? kPaneScrollStyle : kPlainScrollStyle) | (columnTitle ? 0x8 : 0);
    folderView = new GFolderView(folderFrame, treeView, folderStyle, scrollBarWidth);
    folderView->setSizeMode(kFollowAllSides);

    auto* container = new UView(URect(left, 0, width, height));
    container->addSubView(folderView);
    if (withTitle)
    {
        titleView = new GFolderTitleView(URect(0, 0, right, kTitleHeight), folderView->getViewer());
        titleView->setSizeMode(kFollowWidth);
        container->addSubView(titleView);
    }
    addSubView(container);

    separator = new USeparatorView(treeView, container, kSimpleSeparator, nullptr);
    addSubView(separator);
}
