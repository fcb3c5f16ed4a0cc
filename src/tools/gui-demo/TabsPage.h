#pragma once
#include "gui/views/UView.h"

class UAlternateView;
class UIntValue;
class UMultiPane;
class UTabView;
class UWindow;

// A page of tabs and panes laid out in code: a multi-pane view with three
// panes and its tabs on top, and below it a row of tabs and an alternate
// view that follow one page value. The page owns the value. Main thread.
class TabsPage : public UView
{
public:
    TabsPage();
    TabsPage(const TabsPage&) = delete;
    TabsPage& operator=(const TabsPage&) = delete;
    ~TabsPage() override;
    CmObject* clone() const override { return nullptr; }

    // A new page added to the window's content, the window sized to it.
    static TabsPage* addTo(UWindow* window);

    UMultiPane* getPanes() const { return panes; }
    UTabView* getTabs() const { return tabs; }
    UAlternateView* getPages() const { return pages; }
    UIntValue* getPageValue() const { return pageValue; }

private:
    UIntValue* pageValue = nullptr;
    UMultiPane* panes = nullptr;
    UTabView* tabs = nullptr;
    UAlternateView* pages = nullptr;
};
