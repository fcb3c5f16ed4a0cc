#pragma once
#include <memory>
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"
#include "gui/views/UKeyCode.h"

class CmContainer;
class CmIterator;
class CmLinkedList;
class FAttributes;
class UDragPack;
class UDrawDevice;
class UScheme;

// The base of everything visible: a rectangle (frame) in its parent's local
// coordinates with a content area (bounds, relative to the frame's top-left
// corner) whose top-left corner is the origin of the view's own coordinates,
// an ordered list of sub-views (back to front: the last is drawn last and
// asked first about the mouse), a flag word and an optional draw device.
// A view holds exactly one reference to each sub-view: addSubView takes the
// caller's reference, removeSubView hands it back. Questions about the window,
// scheme, device and deferred drawing climb to the top of the tree, where a
// window answers them. Main (user-interface) thread only.
class UCursor;

class UView : public CmObject
{
    CM_CLASS(UView, CmObject)

public:
    // Flag word bits.
    enum Flags : uint32
    {
        kShown = 0x1,
        kFocusable = 0x4,
        kSecondaryClicks = 0x8,
        kHilited = 0x10,
        kLayoutSuspended = 0x20,
        kSizeNotify = 0x40,
        kDisabled = 0x80,
        kAttachLeft = 0x100,
        kAttachTop = 0x200,
        kAttachRight = 0x400,
        kAttachBottom = 0x800,
        kAttachAll = 0xf00,
        kPersistent = 0x1000,
        kNoDragAutoScroll = 0x2000,  // a drag over the view scrolls nothing
        kMouseOver = 0x4000,
    };
    // Direction bits of the packing operations: a column (else a row), and
    // the neighbours after the view move (else those before it).
    enum PackDirection : int32
    {
        kPackColumn = 1,
        kPackAfter = 2,
    };

    // A test on a view with a caller's argument, for the searches below.
    using Predicate = bool (*)(UView* view, void* argument);

    UView();
    // Bounds 0, 0, frame width, frame height; shown; the name copied.
    explicit UView(const URect& frame, const char* name = nullptr);
    UView(const UView&) = delete;
    UView& operator=(const UView&) = delete;
    ~UView() override;

    // ---- virtual operations, in slot order ----------------------------------
    // Paints the sub-views that meet the update rectangle (local); false
    // without sub-views.
    virtual bool draw(const URect& updateRect);
    // The rectangle is frame-relative; the base draws nothing.
    virtual bool drawBackground(const URect& rect);
    virtual bool setHilite(bool state);
    virtual bool setMouseOver(bool state);
    virtual bool onActivate(bool active);
    // Marks the rectangle (local), clipped to the visible part, for the
    // window's next update; false without a window or when not visible.
    virtual bool invalidate(const URect& rect);
    virtual bool validate(const URect& rect);
    // Paints the rectangle (local) at once, or only invalidates it while the
    // window defers drawing.
    virtual bool redraw(const URect& rect);
    virtual bool isDrawingDeferred();
    // Shown, and the parent visible; false without a parent.
    virtual bool isVisible();
    virtual bool show();
    virtual bool hide();
    virtual UScheme* getScheme();
    // The background brush: the parent's answer, at the top the scheme's
    // brush for "windowback".
    virtual const UBrush& getBackColor();
    virtual bool onMouseDown(const UPoint& point);
    virtual bool onMouseUp(const UPoint& point);
    virtual bool onMouseMove(const UPoint& point);
    virtual bool onMouseEnter();
    virtual bool onMouseLeave();
    virtual void setEnabled(bool state);
    virtual bool onKeyDown(const UKeyCode& key);
    virtual bool onKeyUp(const UKeyCode& key);
    virtual bool isFocusable();
    virtual void onFocusGained();
    virtual void onFocusLost();
    virtual void drawFocus(bool on);
    virtual void onIdle(int64 ticks);
    virtual bool onDragEnter(const UPoint& where, UDragPack* drag);
    virtual bool onDragLeave(const UPoint& where, UDragPack* drag);
    virtual bool onDragOver(const UPoint& where, UDragPack* drag);
    virtual int32 onDrop(const UPoint& where, UDragPack* drag);
    // Appends the view on top and takes the caller's reference; false for null.
    virtual bool addSubView(UView* view);
    // Inserts before the element at index (0 <= index <= count).
    virtual bool insertSubView(int32 index, UView* view);
    // Takes the view out; its reference passes back to the caller.
    virtual bool removeSubView(UView* view);
    virtual void removeAllSubViews();
    virtual bool isAncestorOf(const UView* view) const;
    virtual bool bringSubViewToFront(UView* view);
    virtual bool sendSubViewToBack(UView* view);
    virtual void setName(const char* text);
    virtual void getToolTip(FString& text);
    virtual bool hasToolTip();
    // Moves and sizes the view (parent coordinates); with redraw the parent
    // invalidates exactly the area that changes.
    virtual bool setFrame(const URect& rect, bool redraw = true);
    virtual bool onMoved();
    // Lets the sub-views follow a size change by their size modes.
    virtual bool onSizeChanged(const URect& oldBounds);
    virtual bool placeSubView(UView* view, const URect& rect, bool redraw);
    // Fits the frame to the sub-views plus the margins; a negative margin
    // leaves that dimension alone.
    virtual void sizeToContent(int32 marginH, int32 marginV);
    virtual void syncFrame();
    virtual void syncBounds();
    // The top-most visible sub-view whose frame holds the point (local), else
    // this view; deep asks the found sub-view in turn.
    virtual UView* findSubViewAt(const UPoint& point, bool deep);
    // Appends every sub-view of the class (isKindOf), back to front and, when
    // deep, parent before its own sub-views.
    virtual void findSubViewsOfClass(const char* className, CmContainer& list, bool deep);
    virtual bool containsPoint(const UPoint& point);
    virtual UView* getWindow();
    virtual bool isAttached();
    virtual void enableControls(bool enable);
    // Replaces the own device; the view takes a reference to it.
    virtual void setDrawDevice(UDrawDevice* device);
    // The own device with a reference, else the parent's with offset grown by
    // this view's position in the parent; null without either. The caller
    // releases the device.
    virtual UDrawDevice* getDrawDevice(UPoint& offset);
    // Told of a click in the frame outside the content area (frame-relative).
    virtual bool onMouseDownOutsideBounds(const UPoint& point);
    // Adds this view's offset in its window to point (callers pass 0, 0).
    virtual bool getWindowOffset(UPoint& point);
    virtual bool detached(UView* oldParent);
    virtual bool attached(UView* newParent);

    // ---- the sub-view list ---------------------------------------------------
    UView* getParent() const { return parent; }
    UView* getFirstSubView() const;
    UView* getLastSubView() const;
    UView* getNextSubView(const UView* view) const;
    UView* getPreviousSubView(const UView* view) const;
    int32 indexOfSubView(const UView* view) const;
    int32 countSubViews() const;
    // A new iterator the caller deletes; null without sub-views.
    CmIterator* newSubViewIterator() const;
    bool isDescendantOf(const UView* view) const;
    int32 getDepth() const;
    UView* findAncestorOfClass(const char* className) const;
    UView* findSubView(Predicate predicate, void* argument, bool deep);
    UView* firstSubViewThat(Predicate predicate, void* argument);
    UView* lastSubViewThat(Predicate predicate, void* argument);
    UView* nextSubViewThat(Predicate predicate, void* argument, UView* start);
    UView* previousSubViewThat(Predicate predicate, void* argument, UView* start);
    // The identity predicate: the candidate is the argument.
    static bool isView(UView* view, void* argument);

    // ---- flags and state ---------------------------------------------------
    uint32 getFlags() const { return flags; }
    bool isShown() const { return (flags & kShown) != 0; }
    bool isEnabled() const { return (flags & kDisabled) == 0; }
    bool isHilited() const { return (flags & kHilited) != 0; }
    bool isMouseOver() const { return (flags & kMouseOver) != 0; }
    void setFocusable(bool state) { setFlag(kFocusable, state); }
    void suspendSubViewLayout(bool state) { setFlag(kLayoutSuspended, state); }
    void setSizeNotify(bool state) { setFlag(kSizeNotify, state); }
    void setSizeMode(uint32 mode) { flags = (flags & ~uint32(kAttachAll)) | (mode & kAttachAll); }
    uint32 getSizeMode() const { return flags & kAttachAll; }
    const FString& getName() const { return name; }
    void setToolTip(const char* text);

    // ---- view state archive ("FrameRect", "SubViews") ------------------------
    bool storeViewState(FAttributes& attributes);
    bool restoreViewState(FAttributes& attributes);

    // ---- coordinates -------------------------------------------------------
    const URect& getFrame() const { return frame; }
    const URect& getBounds() const { return bounds; }
    void getBounds(URect& rect) const { rect = bounds; }
    void setBounds(const URect& rect) { bounds = rect; }
    // Sets the frame and default bounds without invalidation or layout.
    void setFrameRect(const URect& rect);
    int32 getWidth() const { return bounds.getWidth(); }
    int32 getHeight() const { return bounds.getHeight(); }
    void getLocalRect(URect& rect) const;
    void getFrameExtent(URect& rect) const;
    void parentToLocal(UPoint& point) const;
    void localToParent(UPoint& point) const;
    void frameToParent(UPoint& point) const;
    void parentToFrame(UPoint& point) const;
    void localToWindow(UPoint& point);
    void windowToLocal(UPoint& point);
    void frameToWindow(UPoint& point);
    void windowToFrame(UPoint& point);
    void localToGlobal(UPoint& point);
    void globalToLocal(UPoint& point);
    void frameToGlobal(UPoint& point);
    void globalToFrame(UPoint& point);
    // The part of the content area (local) or of the frame (frame-relative)
    // that no ancestor clips away; true when not empty.
    bool getVisibleRect(URect& rect);
    bool getVisibleFrame(URect& rect);
    void getMousePosition(UPoint& point);
    // Appends this view and the visible views under the point, back to front.
    void collectViewsAt(const UPoint& point, CmContainer& list, bool deep);

    // ---- mouse, cursor and focus ---------------------------------------------
    static int32 getMouseButtons();
    void setMouseTracking(bool state);
    // The cursor for this view as owner; -1 restores the owner's cursor.
    void setCursor(int32 cursor);
    // Shows the cursor for this view; the controller takes over the caller's
    // reference (released when there is no controller).
    bool setCursor(UCursor* cursor);
    bool hasFocus() const;
    bool acceptsFocus();
    bool canTakeFocus();
    // The nearest "UScrollView" among parent, grandparent, great-grandparent.
    UView* findScrollView() const;
    UView* firstViewThat(Predicate predicate, void* argument);
    UView* lastViewThat(Predicate predicate, void* argument);
    UView* nextViewThat(Predicate predicate, void* argument, UView* start);
    UView* previousViewThat(Predicate predicate, void* argument, UView* start);
    UView* getFirstFocusCandidate();
    UView* getLastFocusCandidate();
    bool scrollRectIntoView(const URect& rect);
    bool scrollPointIntoView(const UPoint& point);

    // ---- drawing, invalidation, layout -----------------------------------------
    bool drawSubView(UView* view, const URect& rect);
    bool redrawVisible();
    bool invalidateFrame();
    bool invalidateAll();
    bool addSubViewPacked(UView* view, int32 gap, int32 direction);
    bool removeSubViewPacked(UView* view, int32 direction);

    // A frame or a list of sub-views changed somewhere: the draw order every
    // view keeps is stale. Whoever changes a view's frame or a sub-view list
    // other than through this class calls it.
    static void layoutChanged() { ++layoutGeneration; }

protected:
    void setFlag(uint32 mask, bool state) { flags = state ? (flags | mask) : (flags & ~mask); }

    UView* parent = nullptr;
    CmLinkedList* subViews = nullptr;
    uint32 flags = kShown;
    UDrawDevice* drawDevice = nullptr;
    URect bounds;
    URect frame;
    FString name;
    FString toolTip;

private:
    // The sub-views in list order with their frames, as a drawing last found
    // them, kept while no frame or list changed anywhere: a redraw of a small
    // area walks one array instead of the list and every view.
    struct DrawOrder
    {
        struct Entry
        {
            int32 left;
            int32 top;
            int32 right;
            int32 bottom;
            UView* view;
        };
        uint64 generation = 0;
        std::vector<Entry> views;
    };
    const DrawOrder& currentDrawOrder();

    static inline uint64 layoutGeneration = 1;
    std::unique_ptr<DrawOrder> drawOrder;
};

// A rectangle and a view, as a plain record; no behaviour.
class USubView : public CmObject
{
    CM_CLASS(USubView, CmObject)

public:
    USubView() = default;
    USubView(UView* view, const URect& rect) : rect(rect), view(view) {}
    UView* getView() const { return view; }
    void setView(UView* newView) { view = newView; }
    URect rect;

private:
    UView* view = nullptr;
};
