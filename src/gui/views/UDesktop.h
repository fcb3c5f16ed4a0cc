#pragma once
#include "core/FString.h"
#include "gui/views/IDesktop.h"
#include "gui/views/UWindow.h"

class UValue;
class UWindowPlane;

// The root of all framework windows: one window without a native window whose
// only sub-views are five planes, by index pop-ups (0), modal dialogs (1),
// panels (2), full-screen windows (3), documents and dialogs (4). Each plane
// keeps its windows front-first; every search goes through the planes in
// index order and through each plane front to back, the first match wins.
// The desktop also answers screen questions (it keeps no screen list: every
// question reads the displays again) and offers IDesktop and IDesktop2 to
// components through the host-class table. The application controller makes
// and releases the one desktop; getDesktop answers it. Main thread only.
class UDesktop : public UWindow
{
public:
    enum Plane
    {
        kPopupPlane = 0,
        kModalPlane = 1,
        kPanelPlane = 2,
        kFullScreenPlane = 3,
        kDocumentPlane = 4,
        kPlaneCount = 5,
    };

    UDesktop();
    ~UDesktop() override;

    // The one desktop, or null.
    static UDesktop* getDesktop();

    const char* getClassName() const override { return "UDesktop"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;

    // FUnknown: IDesktop and IDesktop2 answer the desktop face (a reference
    // is added to the desktop); the face's own addRef and release change
    // nothing.
    int32 queryInterface(const uint8* iid, void** obj) override;

    // Planes and front windows.
    UWindowPlane* getPopupPlane() const { return getPlane(kPopupPlane); }
    UWindowPlane* getModalPlane() const { return getPlane(kModalPlane); }
    UWindowPlane* getPanelPlane() const { return getPlane(kPanelPlane); }
    UWindowPlane* getFullScreenPlane() const { return getPlane(kFullScreenPlane); }
    UWindowPlane* getDocumentPlane() const { return getPlane(kDocumentPlane); }
    UWindowPlane* getPlane(int32 index) const;
    UWindow* getModalWindow() const;
    UWindow* getFrontPanel() const;
    UWindow* getBackPanel() const;
    UWindow* getFrontFullScreenWindow() const;
    UWindow* getFrontDocumentWindow() const;

    // Screens.
    int32 updateScreenCount();
    int32 getScreenCount() const { return screenCount; }
    static const URect& getDesktopRect();
    void syncFrame() override;
    bool getScreenRect(int32 index, URect& rect, bool usable);
    static const URect& getMainScreenRect();
    int32 getScreenIndexAt(const UPoint& point);
    URect& fitRectToScreen(URect& rect);
    bool moveRectOntoScreen(const UPoint& anchor, URect& rect, int32 margin);

    // Searches.
    using WindowPredicate = bool (UWindow::*)(void* argument);
    UWindow* findWindowWith(WindowPredicate predicate, void* argument);
    UWindow* findWindowByRef(WindowRef window);
    UWindow* findWindowByName(const FString& name);
    UWindow* findWindowAt(const UPoint& global);
    UWindow* findWindowByController(IController* controller);
    UWindow* findWindowForModel(const char* className, CmObject* model);
    UWindow* findWindowForModels(const char* className, CmLinkedList* models);
    UWindow* findWindowForStateKey(const char* stateKey, CmObject* model);
    void collectWindows(const char* className, CmContainer& list);
    void collectWindowsForModel(const char* className, CmContainer& list, CmObject* model);
    void collectWindowsForModels(const char* className, CmContainer& list, CmLinkedList* models);
    void collectControlledWindows(const char* className, CmContainer& list);
    int32 countWindows();
    void findSubViewsOfClass(const char* className, CmContainer& list, bool deep) override;

    // Whole desktop.
    int32 notify(FMessage* message) override;
    bool closeWindowsOfClass(const char* className);
    bool closeAllWindows();
    // Without a list: the document windows.
    void arrangeChildWindows(bool horizontal, CmLinkedList* windows) override;
    void cascadeChildWindows(CmLinkedList* windows, CmLinkedList* excluded) override;
    UDrawDevice* getDrawDevice(UPoint& offset) override;
    void close() override;
    // Drags over the desktop are welcome; documents dropped on it open:
    // every dragged path (or object that converts to one) of a type the
    // application opens goes to UApplication::openDocument.
    bool onDragEnter(const UPoint& where, UDragPack* drag) override;
    bool onDragLeave(const UPoint& where, UDragPack* drag) override;
    bool onDragOver(const UPoint& where, UDragPack* drag) override;
    int32 onDrop(const UPoint& where, UDragPack* drag) override;
    virtual void onRunLoopStart() {}
    using UWindow::update;
    virtual void update() {}
    virtual void setApplicationActive(bool) {}

    // Values under the mouse.
    bool findControlAt(UValue*& value, FString& name, bool editableOnly);
    virtual IValue* getFocusValue();
    virtual int32 findValue(IValue** value, ITextReceiver* receiver);

    // The IWindow faces of the front document window and the front panel.
    IWindow* getActiveWindow();
    IWindow* getActivePanel();
    IDesktop2* asIDesktop() { return &desktopInterface; }

private:
    // The face handed to components; forwards to the desktop.
    class Interface final : public IDesktop2
    {
    public:
        explicit Interface(UDesktop& desktop) : desktop(desktop) {}
        int32 queryInterface(const uint8* iid, void** obj) override;
        int32 addRef() override { return 1; }
        int32 release() override { return 1; }
        IValue* getFocusValue() override { return desktop.getFocusValue(); }
        IWindow* getActiveWindow() override { return desktop.getActiveWindow(); }
        IWindow* getActivePanel() override { return desktop.getActivePanel(); }
        int32 findValue(IValue** value, ITextReceiver* name) override { return desktop.findValue(value, name); }

    private:
        UDesktop& desktop;
    };

    // Each plane's windows, copied, in search order.
    template <typename Visit>
    UWindow* eachWindow(Visit visit);

    Interface desktopInterface{*this};
    int32 screenCount = 0;
};
