#pragma once
#include <vector>

#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FString.h"

class FAttributes;
class URect;
class UWindow;
class UWindowState;

// A saved arrangement of the open windows: a named list of window states in
// capture order, their front-to-back order (indices into the states) and the
// desktop size at the time of a workspace capture. capture makes it from the
// windows that some registered factory recognises; apply closes the layout
// windows, recreates the states' windows, scales them onto a smaller desktop
// and stacks them as captured. Main thread.
class UWindowLayout : public CmObject
{
    CM_REGISTERED_CLASS(UWindowLayout, CmObject)

public:
    static constexpr int16 kCaptured = 0x2;
    static constexpr int16 kWorkspace = 0x4;
    static constexpr int16 kLocked = 0x8;
    // Bounds of a layout read from outside.
    static constexpr int32 kMaxStates = 1000;
    // The record version written.
    static constexpr int32 kVersion = 5;

    UWindowLayout();
    // Clones every state; copies name, flags, ID, screen size and Z-order.
    UWindowLayout(const UWindowLayout& other);
    UWindowLayout& operator=(const UWindowLayout&) = delete;
    ~UWindowLayout() override;

    const FString& getName() const { return name; }
    void setName(const char* text) { name = text ? text : ""; }
    int32 getID() const { return id; }
    void setID(int32 value) { id = value; }
    int16 getFlags() const { return flags; }
    void setFlags(int16 value) { flags = value; }
    void setFlag(int16 bit, bool on) { flags = int16(on ? (flags | bit) : (flags & ~bit)); }
    bool hasCapture() const { return (flags & kCaptured) != 0; }
    bool isWorkspace() const { return (flags & kWorkspace) != 0; }
    bool isLocked() const { return (flags & kLocked) != 0; }
    int32 getScreenWidth() const { return screenWidth; }
    int32 getScreenHeight() const { return screenHeight; }
    void setScreenSize(int32 width, int32 height)
    {
        screenWidth = width;
        screenHeight = height;
    }

    int32 countStates() const { return states.getCount(); }
    UWindowState* getState(int32 index) const;
    // Takes the caller's reference.
    void addState(UWindowState* state);
    void removeAllStates();
    const std::vector<int32>& getZOrder() const { return zOrder; }
    std::vector<int32>& getZOrder() { return zOrder; }

    // The windows as they are now; true.
    bool capture(int32 context);
    // False, nothing changed, for a layout without a capture.
    bool apply(int32 context);
    // Restores the first state of the window's factory; true when that
    // reopened this very window, which the next apply then keeps.
    bool restoreWindow(int32 context, UWindow* window);
    bool getWindowRect(int32 index, URect& rect, FString& factoryID) const;
    // Places a restored window scaled onto a smaller desktop.
    static void placeWindow(UWindow* window, UWindowState* state, double xScale, double yScale);

    // Layout data hold windows' own keys: plain values and the members that
    // points and rectangles store; the readers build nothing else.
    static bool isLayoutDataClass(const char* className);

    // The layout applying or restoring now; null otherwise.
    static UWindowLayout* getLayoutBeingApplied();
    // The window a restore left pending for the next apply; null for none.
    static UWindow* getPendingWindow();
    // Forgets the pending restore (its window closed, or shut-down).
    static void clearPendingRestore();

    // The layout set of the settings file and project attributes.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
    // The binary record, versions 3 to 5 read, 5 written.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;

private:
    FString name;
    CmLinkedList states;
    std::vector<int32> zOrder;
    int32 id = -1;
    int32 screenWidth = 0;
    int32 screenHeight = 0;
    int16 flags = 0;
};
