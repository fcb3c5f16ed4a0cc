#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "containers/CmLinkedList.h"
#include "containers/CmTLinkedList.h"
#include "core/FString.h"
#include "core/FUID.h"
#include "core/FUnknown.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"
#include "gui/views/UView.h"

namespace tw::platform {
class NativeWindow;
class NativeWindowGroup;
class EventHandlerRecord;
class NativeView;
struct ShortRect;
}

class FMessage;
class FNPath;
class IController;
class IValue;
class IWindow;
class IWindowShape;
struct UKeyCode;
class UMenuBar;
class UScheme;
class UWindow;
struct UContextState;

// The platform's window handle: an opaque pointer to the native window.
using WindowRef = tw::platform::NativeWindow*;

// Told once when a window closes; the window does not own its notifications.
class ICloseWindowNotification
{
public:
    virtual void onWindowClosed(IWindow* window) = 0;

protected:
    ~ICloseWindowNotification() = default;
};

// The face a window shows to other components. The operations forward to the
// UWindow operations of the same names; addRef and release count on the
// window itself.
class IWindow : public FUnknown
{
public:
    virtual void makeTopLevel() = 0;
    virtual void setParentWindow(FUnknown* parent) = 0;
    virtual void setVisible(bool state) = 0;
    virtual void setWindowState(int32 state) = 0;
    virtual void select() = 0;
    virtual void getTitle(FString& title) = 0;
    virtual void setTitle(const char* title) = 0;
    virtual bool tryClose() = 0;
    virtual void refresh(bool now) = 0;
    virtual void addCloseNotification(ICloseWindowNotification* notification) = 0;
    virtual void removeCloseNotification(ICloseWindowNotification* notification) = 0;
    virtual IValue* findControllerObject(const char* name) = 0;

    static const FUID iid;

protected:
    ~IWindow() = default;
};

// The root of every view tree shown on screen: a view that owns one native
// window and answers what views ask at the top of their tree (the window, the
// draw device, the colour scheme, whether drawing is deferred). The style
// flags given at construction pick the native class and attributes; the
// window keeps its controller, focus view, menu bar, child windows, shape,
// background and opacity, and runs showing, hiding and activation with their
// messages. Derived kinds create the native window in their constructors
// (createWindow) and put themselves on a desktop plane. Other components see
// it through IWindow (queryInterface with IWindow::iid). Main thread only.
class UWindow : public UView, public IWindow
{
public:
    // Style flags.
    enum Style : uint32
    {
        kResizable = 0x1,
        kZoomBox = 0x4,
        kCollapseBox = 0x8,
        kCloseBox = 0x10,
        kStoreOpacityLow = 0x20,
        kNoFocusOnFront = 0x100,
        kTransparent = 0x200,
        kGrowBox = 0x800,
        kStoreSize = 0x1000,
        kStoreLocation = 0x2000,
        kStoreSubViews = 0x4000,
        kMovedByContent = 0x8000,
        kThemeBackground = 0x40000,
        kOldStyle = 0x80000,
        kOwnWindowForm = 0x1000000,
        kRootNotEmbedded = 0x2000000,
        kNoTitleBar = 0x10000000,
        kFollowsParentActivation = 0x20000000,
        kStoreOpacityHigh = 0x40000000,
    };
    // State flags.
    enum State : uint32
    {
        kDrawn = 0x1,
        kMinimized = 0x2,
        kMaximized = 0x4,
        kDrawingDeferred = 0x10,
        kStateRestored = 0x20,
        kBackgroundValid = 0x40,
        kOpened = 0x100,
        kPopupCloseOnDeactivate = 0x200,
        kPopupCloseOnTimeout = 0x400,
    };

    UWindow(const URect& frame, uint32 style, const char* name);
    UWindow();
    UWindow(const UWindow&) = delete;
    UWindow& operator=(const UWindow&) = delete;
    ~UWindow() override;

    // CmObject / FUnknown: the IWindow id answers the IWindow face.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return UView::addRef(); }
    int32 release() override { return UView::release(); }
    const char* getClassName() const override { return "UWindow"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
    int32 notify(FMessage* message) override;

    // UView operations a window answers itself.
    bool drawBackground(const URect& rect) override;
    bool setHilite(bool state) override;
    bool onActivate(bool state) override;
    bool invalidate(const URect& rect) override;
    bool validate(const URect& rect) override;
    bool isDrawingDeferred() override;
    bool isVisible() override;
    bool show() override;
    bool hide() override;
    UScheme* getScheme() override;
    const UBrush& getBackColor() override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseUp(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseEnter() override;
    bool onMouseLeave() override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    void onFocusLost() override;
    void setName(const char* text) override;
    bool setFrame(const URect& rect, bool redraw = true) override;
    bool onMoved() override;
    bool onSizeChanged(const URect& oldBounds) override;
    void syncFrame() override;
    void syncBounds() override;
    UView* getWindow() override;
    bool isAttached() override;
    UDrawDevice* getDrawDevice(UPoint& offset) override;
    bool getWindowOffset(UPoint& point) override;

    // Operations a window adds.
    virtual void setModified(bool state);
    virtual uint32 getStyle() const { return style; }
    virtual void redrawWindow(bool now);
    virtual bool requestClose();
    virtual bool canClose();
    virtual void close();
    virtual bool activate();
    virtual bool deactivate();
    virtual bool onMinimized(bool state);
    virtual bool onMaximized(bool state);
    virtual void setPosition(const UPoint& position);
    virtual void getPosition(UPoint& position);
    virtual void setSize(const UPoint& size);
    virtual void getSize(UPoint& size);
    virtual void setSizeLimits(const URect& limits);
    virtual void getSizeLimits(URect& limits);
    virtual void setIdealBounds(const URect& rect);
    virtual void getIdealBounds(URect& rect);
    virtual void initIdealBounds();
    virtual void moveOnScreen();
    virtual void onResizeStart();
    virtual void onResizeEnd();
    virtual bool canChangeBounds() { return true; }
    virtual void setMinimized(bool state);
    virtual void setMaximized(bool state);
    virtual void bringToFront();
    virtual bool isFrontWindow();
    virtual WindowRef getWindowRef() const { return windowRef; }
    virtual void setShape(IWindowShape* newShape);
    virtual void setBackground(const UBrush& brush);
    virtual void setOpacity(float alpha);
    virtual UView* getFocusView();
    virtual void setFocusView(UView* view);
    virtual void setMenuBar(UMenuBar* bar);
    virtual void addChildWindow(UWindow* window);
    virtual bool removeChildWindow(UWindow* window);
    virtual UWindow* getParentWindow() const { return parentWindow; }
    virtual CmLinkedList& getChildWindows() { return childWindows; }
    // Tiles the windows side by side (horizontal) or one above the other; a
    // plain window has no tiling of its own.
    virtual void arrangeChildWindows(bool horizontal, CmLinkedList* windows);
    virtual void cascadeChildWindows(CmLinkedList* windows, CmLinkedList* excluded);
    virtual void setHelpTopic(const char* topic);
    // The icon of the bundle at path becomes the window's (kProxyIconSide
    // pixels square); false when there is none to be had.
    virtual bool setProxyPath(const FNPath* path);
    static constexpr int kProxyIconSide = 64;
    virtual bool drawWindow(const URect& rect);
    virtual void beginUpdate(URect& rect);
    virtual void endUpdate();
    virtual void getMousePosition(UPoint& position);
    virtual bool createWindow();
    virtual int32 getTitleBarHeight() const { return 20; }
    virtual bool ownsWindowRef(WindowRef window) const;
    virtual bool isOrContainsKindOf(const char* className);
    virtual bool containsGlobalPoint(const UPoint& point);
    virtual bool isNamed(const char* text);

    // IWindow, in the window's own slot order.
    void setVisible(bool state) override;
    void select() override;
    void setTitle(const char* title) override;
    void getTitle(FString& title) override;
    bool tryClose() override;
    void refresh(bool now) override;
    void setWindowState(int32 state) override;
    void makeTopLevel() override;
    void setParentWindow(FUnknown* parent) override;
    void addCloseNotification(ICloseWindowNotification* notification) override;
    void removeCloseNotification(ICloseWindowNotification* notification) override;
    IValue* findControllerObject(const char* name) override;

    // Not virtual.
    void setController(IController* newController);
    IController* getController() const { return controller; }
    void setFocusController(IController* newFocus);
    IController* getFocusController() const { return focusController; }
    void setDrawingDeferred(bool state);
    static bool postClose(UWindow* window);
    UMenuBar* getMenuBar() const { return menuBar; }
    void setZoomable(bool state);
    static void setLiveResize(bool state);
    static bool isLiveResize();
    bool canCloseAll();
    const FString& getStateKey();
    // A key set here is kept instead of the one getStateKey would make.
    void setStateKey(const char* key) { stateKey = key ? key : ""; }
    // State bit 0x20: set, the next show does not restore stored state.
    void setStateRestored(bool restored) { state = restored ? (state | kStateRestored) : (state & ~uint32(kStateRestored)); }
    void storeState();
    bool isMinimized();
    bool isMaximized();
    // True while the window mover drags a window: setPosition then takes
    // positions unchanged instead of keeping the window on a screen.
    static void setMoverDragging(bool state);
    static bool isMoverDragging();
    uint32 getState() const { return state; }
    float getOpacity() const { return opacity; }
    const FString& getHelpTopic() const { return helpTopic; }
    IWindow* asIWindow() { return static_cast<IWindow*>(this); }
    // The native handlers' records, written by the window event handlers.
    tw::platform::NativeView* getRootView() const { return rootView; }
    void setRootView(tw::platform::NativeView* view) { rootView = view; }
    tw::platform::EventHandlerRecord* getOldStyleHandler() const { return oldStyleHandler; }
    void setOldStyleHandler(tw::platform::EventHandlerRecord* handler) { oldStyleHandler = handler; }
    // Whether the window holds a screen now (made by getDrawDevice or beginUpdate).
    bool hasDrawDevice() const { return drawDevice != nullptr; }
    // A secondary click that no view takes itself: "RightMouseClick" to the
    // controller, else the "Popup Menu" context menu.
    bool onSecondaryClick(const UPoint& where);
    // The window's only sub-view when it is a "UBaseView" (keys go to it).
    UView* getContentBaseView() const;
    // The record of what the window's graphics context holds, shared by its screens.
    // Screens share it, so that a screen outliving its window never reads a freed record.
    UContextState* getContextState() const { return drawState.get(); }
    const std::shared_ptr<UContextState>& getSharedContextState() const { return drawState; }
    // The screen's bookkeeping of the window's device field (no reference is held).
    void attachScreen(UDrawDevice* screen);
    void detachScreen(UDrawDevice* screen);
    // Dialog windows call it with "windowTransparency"; looks the skin colour up only.
    static void applyTransparency(UWindow* window, const char* colorName);

    // Process-wide switches of the window layer (main thread).
    static void setCloseDuringModal(bool state);
    static bool isCloseDuringModal();
    static void setMinimizeChildren(bool state);
    static bool isMinimizeChildren();

    // The overlay windows covering this window (UTransparentWindow): the
    // native group they share with it and how many are attached; only the
    // overlays read and write them.
    tw::platform::NativeWindowGroup* getOverlayGroup() const { return overlayGroup; }
    void setOverlayGroup(tw::platform::NativeWindowGroup* group) { overlayGroup = group; }
    int32 getOverlayCount() const { return overlayCount; }
    void setOverlayCount(int32 count) { overlayCount = count; }

    // Defers drawing of a window (or of a view's window; null allowed) for a
    // scope; on leaving, restores the old state and redraws when drawing was
    // not deferred before.
    class DrawingDeferrer
    {
    public:
        explicit DrawingDeferrer(UWindow* window);
        explicit DrawingDeferrer(UView* view);
        ~DrawingDeferrer();
        DrawingDeferrer(const DrawingDeferrer&) = delete;
        DrawingDeferrer& operator=(const DrawingDeferrer&) = delete;

    private:
        UWindow* window = nullptr;
        bool wasDeferred = false;
    };

protected:
    // Sets or clears state bits that window kinds keep for themselves (the
    // pop-up window's 0x200 and 0x400).
    void setStateBits(uint32 bits, bool on) { state = on ? (state | bits) : (state & ~bits); }
    // The native attributes and class the style asks for (class 0: none).
    uint32 getNativeAttributes() const;
    uint32 getNativeClass() const;
    // Reads the stored "Size", "Location", "Opacity" and "Subviews" from the
    // window's settings group (the first show, while state 0x20 is clear).
    void restoreStoredState();
    // Takes the old-style handler off the native window (which must still be
    // there) and forgets it.
    void removeOldStyleHandler();
    // Lets go of the draw device, which the field holds without a reference:
    // a screen that someone still holds stops pointing at this window.
    void dropDrawDevice();
    // Closes the child windows; each leaves the list as it closes.
    void closeChildWindows();
    // The native rectangle of a frame: each edge held to the 16-bit range,
    // an inverted frame made empty at its left and top edges.
    static tw::platform::ShortRect toNativeRect(const URect& rect);

    IController* controller = nullptr;
    IController* focusController = nullptr;
    WindowRef windowRef = nullptr;
    URect idealBounds;
    URect sizeLimits;
    UBrush background;
    FString helpTopic;
    FString stateKey;
    int32 stateGroupId = 0;
    UMenuBar* menuBar = nullptr;
    IWindowShape* shape = nullptr;
    uint32 style = 0;
    float opacity = 1.0f;
    UView* focusView = nullptr;
    uint32 state = 0;
    CmLinkedList childWindows;
    UWindow* parentWindow = nullptr;
    std::shared_ptr<UContextState> drawState;
    tw::platform::EventHandlerRecord* oldStyleHandler = nullptr;
    tw::platform::NativeView* rootView = nullptr;
    CmTLinkedList<ICloseWindowNotification*> closeNotifications;
    bool closed = false;  // close has run: a second close does nothing
    tw::platform::NativeWindowGroup* overlayGroup = nullptr;
    int32 overlayCount = 0;

private:
    bool hasSubView(UView* view) const { return indexOfSubView(view) >= 0; }
    // Invalidates the old and the new place (window coordinates) of every
    // view whose place differs between the two lists, and of views in one
    // list only.
    void invalidateChangedPlaces(const std::vector<std::pair<const UView*, URect>>& before,
                                 const std::vector<std::pair<const UView*, URect>>& after);
    // Tells the menu bars that list the window under this parent (its own
    // bar and the bars of its ancestors; the application's bar when the
    // controller's kind is not 1) of a change of the window.
    void tellMenuBars(UWindow* window, void (UMenuBar::*report)(UWindow*));

    friend class UDesktop;
};
