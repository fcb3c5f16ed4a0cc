/*
 * Builds a fixed-size page of three stacked views, each given one named pane per entry of a shared
 * name list. The tab strip and the alternate view take the same value object, so they follow one
 * index; the multi-pane view is built without it.
 */
#include "tools/gui-demo/TabsPage.h"

#include "gui/controls/UAlternateView.h"
#include "gui/controls/UTabView.h"
#include "gui/layout/UMultiPane.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UWindow.h"

namespace {

constexpr int32 kPageWidth = 340;
constexpr int32 kPageHeight = 280;
const char* const kPaneNames[] = {"Audio", "MIDI", "Tempo"};

UView* paneNamed(const char* name, const URect& frame)
{
    auto* pane = new UView(frame, name);
    pane->setSizeMode(UView::kAttachAll);
    return pane;
}

}  // namespace

// The 2 is the last index of the three pane names, so a fourth name needs it raised too.
TabsPage::TabsPage() : UView(URect(0, 0, kPageWidth, kPageHeight)), pageValue(new UIntValue(0, 2))
{
    panes = new UMultiPane(URect(10, 10, kPageWidth - 10, 190), 0x1);
    for (const char* name : kPaneNames)
        panes->addSubView(paneNamed(name, URect(0, 0, panes->getBounds().getWidth(), panes->getBounds().getHeight())));
    UView::addSubView(panes);

    tabs = new UTabView(URect(10, 200, kPageWidth - 10, 222), 0);
    for (const char* name : kPaneNames)
        tabs->addSubView(paneNamed(name, URect(0, 0, 10, 10)));
    tabs->setIndexValue(pageValue);
    UView::addSubView(tabs);

    pages = new UAlternateView(URect(10, 226, kPageWidth - 10, 270), pageValue, 0);
    for (const char* name : kPaneNames)
        pages->addSubView(paneNamed(name, URect(0, 0, kPageWidth - 20, 44)));
    UView::addSubView(pages);
}

TabsPage::~TabsPage()
{
    pageValue->release();
}

TabsPage* TabsPage::addTo(UWindow* window)
{
    auto* page = new TabsPage;
    window->addSubView(page);
    // Left and top stay as they are: a frame starting at 100, 50 ends at 440, 330.
    URect frame(window->getFrame());
    frame.right = frame.left + kPageWidth;
    frame.bottom = frame.top + kPageHeight;
    window->setFrame(frame, false);
    return page;
}
