#pragma once
#include "core/FString.h"
#include "gui/dialogs/UWindowFactory.h"

class UView;

// One device panel of the studio: a name (also its command name in the
// category "Devices" and its menu title), a cookie handed to the creator,
// and the creator that makes the panel's view or window. While the panel is
// open the maker holds its view (not counted) and is a dependent of it, so
// the view going away closes the panel. As a window factory of the window
// manager, open panels take part in saved window layouts. The studio keeps
// its makers sorted by name. Main thread.
class PPanelMaker : public UWindowFactory
{
    CM_CLASS(PPanelMaker, UWindowFactory)

public:
    using Creator = UView* (*)(int32 cookie);

    PPanelMaker(const char* name, int32 cookie, Creator creator, int32 translated);
    PPanelMaker(const PPanelMaker& other);
    PPanelMaker& operator=(const PPanelMaker&) = delete;
    // Closes the panel.
    ~PPanelMaker() override;

    // By name (framework comparison, mode 0) against another maker.
    int32 compare(const CmObject* other) const override;
    // The view going away (change 2) closes the panel.
    void update(CmObject* changedObject, int32 code) override;

    // UWindowFactory: the name; the panel's window; an open panel's window,
    // else the panel opened without showing it.
    const char* getFactoryID() override { return name.text(); }
    bool isFactoryOf(UWindow* window) override;
    bool isLayoutWindow(UWindow*, int32) override { return true; }
    UWindow* createWindow(int32 context) override;

    const FString& getName() const { return name; }
    int32 getCookie() const { return cookie; }
    Creator getCreator() const { return creator; }
    bool isTranslated() const { return translated != 0; }
    UView* getView() const { return view; }
    // The window the open panel's view is in, or null.
    UWindow* getWindow() const;
    // Holds the new view (null forgets the old one, which is not closed).
    void setView(UView* newView);
    // Forgets the view and closes the window it is in.
    void close();

private:
    FString name;
    int32 cookie;
    UView* view = nullptr;
    Creator creator;
    int32 translated;
};
