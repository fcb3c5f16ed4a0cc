#pragma once
#include "core/FString.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/URect.h"
#include "gui/values/FController.h"
#include "gui/views/UView.h"

class IController;
class IWindowShape;
class UIntValue;
class UScheme;
class UStringValue;
class UValue;
class UWindow;

// The root content view the skin builds for a window. It carries what its
// future window needs (style, name, state key, size limits, ideal bounds,
// background, help topic, shape name, controller) and puts itself into a
// window of its own kind with setWindowized (1 document window, 2 panel,
// 3 pop-up window, 5 dialog; 4 uses the kind stored under the state key, 0
// takes it out again). While it is its window's only sub-view (the content),
// the position, size, limits, name, showing and hiding go to the window.
// A view windowized with kind 4 offers "Always on Top" in its context menu,
// switching between document window and panel. Holds one reference to its
// controller. Main thread only.
class UBaseView : public UView
{
    CM_CLASS(UBaseView, UView)

public:
    // Window kinds.
    static constexpr int32 kNoWindow = 0;
    static constexpr int32 kDocumentWindow = 1;
    static constexpr int32 kPanel = 2;
    static constexpr int32 kPopupWindow = 3;
    static constexpr int32 kStoredKind = 4;
    static constexpr int32 kDialog = 5;
    // windowFlags: the kind was taken from the settings.
    static constexpr uint32 kKindRestorable = 0x1;
    // baseFlags.
    static constexpr uint32 kPositionSet = 0x1;
    static constexpr uint32 kBackgroundValid = 0x2;
    static constexpr uint32 kControllerFocus = 0x4;
    // The tag of the "Always on Top" context-menu item.
    static constexpr int32 kAlwaysOnTopTag = 111000;

    UBaseView(const URect& frame, uint32 style, const char* name);
    ~UBaseView() override;

    // Virtual operations added.
    virtual void closeWindow();
    virtual void setHelpTopic(const char* topic);

    // UView operations.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
    int32 notify(FMessage* message) override;
    bool show() override;
    bool hide() override;
    UScheme* getScheme() override;
    bool onMouseDown(const UPoint& point) override;
    void setName(const char* text) override;
    bool placeSubView(UView* view, const URect& rect, bool redraw) override;
    bool detached(UView* oldParent) override;
    bool attached(UView* newParent) override;

    // The window whose only sub-view this view is, else null.
    UWindow* getContentWindow();

    void setPosition(const UPoint& position);
    void getPosition(UPoint& position);
    void setSize(const UPoint& size);
    void getSize(UPoint& size);
    void setSizeLimits(const URect& limits);
    const URect& getSizeLimits() const { return sizeLimits; }
    void setIdealBounds(const URect& rect);
    const URect& getIdealBounds() const { return idealBounds; }
    void setWindowStateRestored(bool state);
    void bringWindowToFront();

    void setScheme(UScheme* newScheme) { scheme = newScheme; }
    void setBackground(const UBrush& brush);
    void enableControllerFocus() { baseFlags |= kControllerFocus; }
    void setWindowKind(int32 kind) { windowKind = kind; }
    int32 getWindowKind() const { return windowKind; }
    uint32 getWindowStyle() const { return windowStyle; }
    // The style of the window setWindowized makes next.
    void setWindowStyle(uint32 style) { windowStyle = style; }
    uint32 getWindowFlags() const { return windowFlags; }
    const char* getHelpTopic() const { return helpTopic.text(); }
    const char* getShapeName() const { return shapeName.text(); }
    void setShapeName(const char* text) { shapeName = text ? text : ""; }
    IWindowShape* getShape();
    const FString& getStateKey() const { return stateKey; }
    void setStateKey(const char* key) { stateKey = key ? key : ""; }

    void setController(IController* newController);
    IController* getController() const { return controller; }
    bool takeControllerFocus();

    bool storeWindowKind(int32 kind, bool overwrite);
    // The new window (or, for kind 0, the window the view left, already
    // closed), null when there is none.
    UWindow* setWindowized(int32 kind, bool moveOnScreen, bool show);

private:
    void fillStateKey();
    // The controller's answer to a message: its object's notify when it has
    // one, else its own.
    int32 askOtherController(FMessage* message);
    bool hasOtherController();

    uint32 windowStyle = 0;
    int32 windowKind = 0;
    uint32 windowFlags = 0;
    FString stateKey;
    FString helpTopic;
    IController* controller = nullptr;
    FString shapeName;
    URect idealBounds;
    URect sizeLimits;
    UBrush background;
    uint32 baseFlags = 0;
    UScheme* scheme = nullptr;
};

// The controller of the window buttons of a skin: the values
// "window.minimize", "window.maximize", "window.close", "window.title" and
// "window.opacity", applied to the window of its owner controller (found on
// the desktop by controller). A controller that wants window buttons owns
// one and sets itself as owner; no reference is held to the owner or the
// window. Main thread only.
class UWindowController : public FController
{
    CM_CLASS(UWindowController, FController)

public:
    UWindowController();
    UWindowController(const UWindowController&) = delete;
    UWindowController& operator=(const UWindowController&) = delete;
    ~UWindowController() override;

    UValue* findValue(const char* name) override;
    int32 notify(FMessage* message) override;
    // The window whose controller is the owner; null without owner.
    virtual UWindow* getWindow();
    // Called by the values when they change.
    void update(CmObject* changedObject, int32 message) override;
    void applyValue(UValue* value);

    void setOwnerController(IController* owner) { ownerController = owner; }
    IController* getOwnerController() const { return ownerController; }

private:
    UValue* minimizeValue;
    UValue* maximizeValue;
    UValue* closeValue;
    UStringValue* titleValue;
    UIntValue* opacityValue;
    IController* ownerController = nullptr;
};
