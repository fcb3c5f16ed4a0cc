#pragma once
#include "gui/views/UView.h"

class GFolderViewer;

// A one-line title above a folder view: "Viewing: " followed by the path of
// the folder shown, the display names from the root down separated by
// backslashes. The path is the view's name; it follows the folder viewer
// (a counted reference, the title is its dependent) after every change of
// folder and keeps its last text while no folder is open. Copies are
// refused. Main thread only.
class GFolderTitleView : public UView
{
    CM_CLASS(GFolderTitleView, UView)

public:
    GFolderTitleView(const URect& frame, GFolderViewer* viewer);
    ~GFolderTitleView() override;
    GFolderTitleView(const GFolderTitleView&) = delete;
    GFolderTitleView& operator=(const GFolderTitleView&) = delete;

    // Takes the path of the master's open folder as the view's name.
    virtual void updateTitle();

    void update(CmObject* subject, int32 message) override;
    bool draw(const URect& updateRect) override;
    bool drawBackground(const URect& rect) override;
    void syncBounds() override;

    GFolderViewer* getViewer() const { return viewer; }

private:
    GFolderViewer* viewer = nullptr;
};
