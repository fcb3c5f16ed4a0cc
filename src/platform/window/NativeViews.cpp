// The native view tree of each window: frames and layout bindings, dirty
// regions and their drawing, hit testing, conversions, registered classes and
// foreign child views.
#include "platform/window/NativeViews.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/draw/DrawContext.h"
#include "platform/window/WindowInternals.h"
#include "platform/window/WindowPort.h"

namespace tw::platform {

namespace {

// The side of a window's grow box.
constexpr float kGrowBoxSize = 15.0f;
// A feature bit of the layer's own: the grow box draws no background.
constexpr uint64 kGrowBoxTransparent = uint64(1) << 63;

// Built on the first call. The table shares each class with the views made from it
// (view->viewClass), so clearing the table does not free a class that still has views.
std::map<std::string, std::shared_ptr<NativeViewClass>>& viewClasses()
{
    static std::map<std::string, std::shared_ptr<NativeViewClass>> classes;
    return classes;
}

// A coordinate beyond the 16-bit range (or not a number) cannot be converted
// as it stands; it is held at the range's edge.
int16 toShortCoordinate(float v)
{
    // NaN is the one value that differs from itself. It has to go before the clamp, which would
    // pass it through to an undefined integer conversion.
    if (!(v == v))
        return 0;
    // 40000 is held at 32767. Inside the range the cast cuts toward zero, so -3.7 becomes -3.
    return int16(std::clamp(v, -32768.0f, 32767.0f));
}

// The far edges are added up as floats and clamped on their own: x = 32000 with a width of 2000
// gives left 32000 and right 32767, with no 16-bit overflow on the way.
ShortRect toShortRect(const FloatRect& r)
{
    return {toShortCoordinate(r.y), toShortCoordinate(r.x), toShortCoordinate(r.y + r.height),
            toShortCoordinate(r.x + r.width)};
}

IntRect toIntRect(const FloatRect& r)
{
    return {int32(std::floor(r.x)), int32(std::floor(r.y)), int32(std::ceil(r.x + r.width)),
            int32(std::ceil(r.y + r.height))};
}

IntRect boundsOf(const NativeView* view)
{
    return toIntRect({0, 0, view->frame.width, view->frame.height});
}

// The window is read from the top view of the tree, since createWindowViews stores it on the root.
// The result is null for a tree that belongs to no window or whose window is no longer valid.
WindowRef windowOf(const NativeView* view)
{
    while (view->parent != nullptr)
        view = view->parent;
    return view->window != nullptr && view->window->valid ? view->window : nullptr;
}

// Adds up the frames from the view to its top view, then the window's structure corner. With the
// window at (100, 50), a content view at (0, 22) and a view at (10, 5) in it, the result is (110,
// 77). Without a valid window the sum stays relative to the top of the tree.
FloatPoint globalOrigin(const NativeView* view)
{
    FloatPoint origin;
    for (; view != nullptr; view = view->parent)
    {
        origin.x += view->frame.x;
        origin.y += view->frame.y;
        if (view->parent == nullptr && view->window != nullptr && view->window->valid)
        {
            const ShortRect structure = view->window->structure();
            origin.x += structure.left;
            origin.y += structure.top;
        }
    }
    return origin;
}

// A view counts as within itself. addSubview relies on this to refuse a view as its own child, and
// forgetFocusInside to catch focus on the subtree's top view.
bool isWithin(const NativeView* view, const NativeView* ancestor)
{
    for (; view != nullptr; view = view->parent)
        if (view == ancestor)
            return true;
    return false;
}

// A removed or dying subtree must not stay its window's keyboard focus.
void forgetFocusInside(NativeView* subtree)
{
    // The window is reached through the parent links, so this has to run before the subtree is cut
    // from its parent.
    WindowRef window = windowOf(subtree);
    if (window != nullptr && window->keyboardFocus != nullptr && isWithin(window->keyboardFocus, subtree))
        window->keyboardFocus = nullptr;
}

// Works out one axis of a subview's frame after its parent grew by parentDelta. An edge of kind 2
// moves by that amount, an edge of another kind except none stays put. For start 10, length 20 and
// delta 50: start held and end of kind 2 gives start 10, length 70; with the start unbound
// instead, the view moves to 60 and keeps length 20.
float bindAxis(float start, float length, float parentDelta, uint16 startKind, uint16 endKind, float& newLength)
{
    float end = start + length;
    newLength = length;
    if (startKind == kHILayoutBindNone && endKind == kHILayoutBindNone)
        return start;
    if (startKind == 2)
        start += parentDelta;
    if (endKind == 2)
        end += parentDelta;
    // An edge without a binding follows the bound one at the old length, so the view moves instead
    // of stretching.
    if (startKind == kHILayoutBindNone)
        start = end - length;
    else if (endKind == kHILayoutBindNone)
        end = start + length;
    // A shrinking parent can push the end before the start. The length then stops at 0, because
    // setViewFrame refuses a negative size and would leave the whole frame as it was.
    newLength = std::max(0.0f, end - start);
    return start;
}

// Goes one level down. setViewFrame calls back here for a subview whose own size changed, which
// carries the resize through the tree and stops it where nothing changes size.
void layoutSubviews(NativeView* view, float dw, float dh)
{
    // The loop runs over a copy because setViewFrame sends events, and a handler that adds or
    // removes subviews would upset an iteration over the list itself.
    const std::vector<NativeView*> subviews = view->subviews;
    for (NativeView* sub : subviews)
    {
        const LayoutBindings& b = sub->bindings;
        FloatRect f = sub->frame;
        float width = f.width;
        float height = f.height;
        f.x = bindAxis(f.x, f.width, dw, b.left, b.right, width);
        f.y = bindAxis(f.y, f.height, dh, b.top, b.bottom, height);
        f.width = width;
        f.height = height;
        setViewFrame(sub, f);
    }
}

// Where a view's origin lies in its window's port (whose origin is the
// content view's): the sum of the frames below the content view.
FloatPoint originInPort(const NativeView* view, const NativeView* content)
{
    // With a content view at (0, 22), a view at (10, 5) inside it gives (10, 5), while the root at
    // (0, 0) gives (0, -22). The loop ends at the content view in the first case and at null in
    // the second.
    FloatPoint origin;
    for (; view != nullptr && view != content; view = view->parent)
    {
        origin.x += view->frame.x;
        origin.y += view->frame.y;
    }
    if (view == nullptr && content != nullptr)
    {
        // Outside the content view (the root): measured back from it.
        origin.x -= content->frame.x;
        origin.y -= content->frame.y;
    }
    return origin;
}

// The window's pixels for the draw events of one pass: a context begun on
// the port on first need (by a view that draws) and ended with the pass,
// flipped to v downward; null without a port.
class PassContext
{
public:
    explicit PassContext(WindowRef window) : window_(window) {}
    // Runs at the end of the pass in either case; context_ is still null when no view asked for
    // it.
    ~PassContext() { endWindowContext(window_, context_); }
    PassContext(const PassContext&) = delete;
    PassContext& operator=(const PassContext&) = delete;

    DrawContext* get()
    {
        if (!begun_ && window_ != nullptr)
        {
            // Set before the attempt, so a window that yields no context is asked once per pass
            // and later calls return null straight away.
            begun_ = true;
            context_ = beginWindowContext(window_);
            if (context_ != nullptr)
            {
                // The shift by the height comes before the flip, so the picture stays inside the
                // port: at a height of 400, v = 30 lands at 370.
                context_->translate(0, context_->height());
                context_->scale(1, -1);
            }
        }
        return context_;
    }
    const NativeView* content() const { return window_ != nullptr ? window_->contentView : nullptr; }

private:
    WindowRef window_;
    DrawContext* context_ = nullptr;
    bool begun_ = false;
};

// Tells whether a handler still in force takes the draw event. renderTree asks first so that views
// without one do not cause a context to be begun.
bool drawsItself(const NativeView* view)
{
    const EventTypeSpec draw{kEventClassControl, kEventControlDraw};
    for (const auto& handler : view->target.handlers)
        if (!handler->removed && handler->accepts(draw))
            return true;
    return false;
}

// Draws the tree's dirty views. A view that draws gets the pass's context,
// moved to the view's origin and clipped to its bounds, and put back
// afterwards.
void renderTree(NativeView* view, const PixelRegion& inherited, PassContext& pass)
{
    // A hidden view returns before its dirty region is cleared, so what it and its subviews still
    // owe waits until it is shown again.
    if (!view->visible)
        return;
    // What the parent redraws is added to the view's own dirt, because the parent has just painted
    // the area beneath this view.
    PixelRegion region = view->dirty;
    region.add(inherited);
    region.intersect(boundsOf(view));
    // Cleared before the draw event goes out, so an area that a handler marks dirty while drawing
    // is kept for the next pass.
    view->dirty.clear();
    // Holds the view through its handlers and the walk of its subviews; the matching release is
    // the last step.
    retainView(view);
    // A foreign view gets no draw event from here, but the walk still goes on to its subviews.
    if (!region.isEmpty() && !view->foreign)
    {
        EventRef draw = PlatformEvent::create(kEventClassControl, kEventControlDraw);
        draw->set(kEventParamDirectObject, typeHIObjectRef, view);
        // The event carries a pointer to the local region, so a handler must copy what it wants to
        // keep beyond the event.
        const PixelRegion* handed = &region;
        draw->set(kEventParamRgnHandle, typeQDRgnHandle, handed);
        DrawContext* context = drawsItself(view) ? pass.get() : nullptr;
        if (context != nullptr)
        {
            const FloatPoint origin = originInPort(view, pass.content());
            context->saveState();
            context->translate(origin.x, origin.y);
            context->clipToRect({0, 0, view->frame.width, view->frame.height});
            void* drawnOn = context;
            draw->set(kEventParamCGContextRef, typeCGContextRef, drawnOn);
        }
        // Sent without a context parameter when the view has no draw handler or the window gave no
        // context. Subviews follow after the parent has drawn, so they end up on top of it.
        sendEventToEventTarget(draw, &view->target, EventPropagation::DontPropagate);
        draw->release();
        if (context != nullptr)
            context->restoreState();
    }
    const std::vector<NativeView*> subviews = view->subviews;
    for (NativeView* sub : subviews)
    {
        // Moves the redrawn area into the subview's coordinates. For a subview at x = 10, the span
        // 0 to 20 becomes -10 to 10, and the call below cuts it to the subview's bounds.
        PixelRegion forSub = region;
        forSub.offset(-int32(std::floor(sub->frame.x)), -int32(std::floor(sub->frame.y)));
        renderTree(sub, forSub, pass);
    }
    releaseView(view);
}

// Whether anything in the tree has something to draw.
bool hasDirtyView(const NativeView* view)
{
    // Skips hidden views just as renderTree does, so dirt that could not be drawn does not start a
    // pass.
    if (!view->visible)
        return false;
    if (!view->dirty.isEmpty())
        return true;
    for (const NativeView* sub : view->subviews)
        if (hasDirtyView(sub))
            return true;
    return false;
}

}  // namespace

// --- Window views ---

void createWindowViews(WindowRef window)
{
    // The root covers title bar and content, with the content view below the bar. A title bar of
    // 22 over a content of 400 by 300 gives a root of 400 by 322, a content view at (0, 22) and a
    // grow box at (385, 307).
    const int16 titleBar = window->titleBarHeight();
    const float width = float(window->content.width());
    const float height = float(window->content.height());
    auto* root = new NativeView;
    root->window = window;
    root->frame = {0, 0, width, height + titleBar};
    auto* content = new NativeView;
    content->id = kViewWindowContentId;
    content->frame = {0, float(titleBar), width, height};
    // Bound on all four sides, so the content view stretches with the root while the title bar's
    // height stays above it.
    content->bindings = {kHILayoutBindTop, kHILayoutBindLeft, kHILayoutBindBottom, kHILayoutBindRight};
    addSubview(root, content);
    // addSubview took a reference for the parent; this gives back the creator's, which leaves the
    // tree as the owner.
    releaseView(content);
    // Framed resizable windows have a grow box in the lower right corner; a
    // frameless window has none, so the program resizes it itself.
    if ((window->attributes & kWindowResizableAttribute) != 0 && titleBar > 0)
    {
        auto* grow = new NativeView;
        grow->id = kViewWindowGrowBoxId;
        grow->frame = {width - kGrowBoxSize, height + titleBar - kGrowBoxSize, kGrowBoxSize, kGrowBoxSize};
        // Both edges of each axis are bound to the lower right, so the box moves with that corner
        // and keeps its size.
        grow->bindings = {kHILayoutBindBottom, kHILayoutBindRight, kHILayoutBindBottom, kHILayoutBindRight};
        // Added after the content view, which puts it later in the list: it is drawn over the
        // content and found first by getViewAt.
        addSubview(root, grow);
        releaseView(grow);
    }
    // The window keeps the creator's reference to the root, and disposeWindowViews releases it.
    window->rootView = root;
    window->contentView = content;
}

void setGrowBoxTransparent(NativeView* growBox, bool transparent)
{
    // Exactly one of the two masks holds the bit, so the call either sets or clears it and leaves
    // the other features alone.
    if (growBox != nullptr && growBox->id == kViewWindowGrowBoxId)
        changeViewFeatures(growBox, transparent ? kGrowBoxTransparent : 0, transparent ? 0 : kGrowBoxTransparent);
}

bool isGrowBoxTransparent(NativeView* growBox)
{
    return growBox != nullptr && (growBox->features & kGrowBoxTransparent) != 0;
}

void layoutWindowViews(WindowRef window)
{
    if (window->rootView == nullptr)
        return;
    const float titleBar = float(window->titleBarHeight());
    // Resizing the root is enough: setViewFrame lays out the content view and the grow box from
    // their bindings.
    setViewFrame(window->rootView,
                 {0, 0, float(window->content.width()), float(window->content.height()) + titleBar});
}

void disposeWindowViews(WindowRef window)
{
    NativeView* root = window->rootView;
    // The window lets go of its views before they are released, so a destruct handler that asks
    // the window finds no root, content or focus.
    window->rootView = nullptr;
    window->contentView = nullptr;
    window->keyboardFocus = nullptr;
    if (root == nullptr)
        return;
    // The root may outlive the window if someone else retained it. Without this link windowOf
    // answers null for its tree.
    root->window = nullptr;
    releaseView(root);
}

void resetViewClasses()
{
    viewClasses().clear();
}

NativeView* getRootView(WindowRef window)
{
    return window != nullptr && window->valid ? window->rootView : nullptr;
}

// Searches depth first, a view before its subviews. If an id occurs twice, the first in that order
// is returned.
NativeView* findViewById(NativeView* start, ViewId id)
{
    if (start == nullptr)
        return nullptr;
    if (start->id == id)
        return start;
    for (NativeView* sub : start->subviews)
        if (NativeView* found = findViewById(sub, id))
            return found;
    return nullptr;
}

WindowRef getViewWindow(NativeView* view)
{
    return view != nullptr ? windowOf(view) : nullptr;
}

// --- Making and ending views ---

NativeView* createView()
{
    // The caller owns the first reference and gives it back with releaseView, also after adding
    // the view to a parent.
    return new NativeView;
}

EventStatus registerViewClass(const std::string& classId, EventHandlerProc proc, std::span<const EventTypeSpec> types,
                              NativeViewClassRef* out)
{
    if (out != nullptr)
        *out = nullptr;
    auto& classes = viewClasses();
    // An id already in the table is refused, and the class registered under it stays as it is.
    if (proc == nullptr || classId.empty() || classes.count(classId) != 0)
        return paramErr;
    auto viewClass = std::make_shared<NativeViewClass>();
    viewClass->classId = classId;
    viewClass->proc = proc;
    viewClass->types.assign(types.begin(), types.end());
    // createViewOfClass and releaseView send these events to the class's handler, so they are
    // added when the caller's list lacks them, without doubling those it has.
    for (EventKind kind : {kEventHIObjectConstruct, kEventHIObjectInitialize, kEventHIObjectDestruct})
    {
        const EventTypeSpec spec{kEventClassHIObject, kind};
        if (std::find(viewClass->types.begin(), viewClass->types.end(), spec) == viewClass->types.end())
            viewClass->types.push_back(spec);
    }
    // A plain pointer into the table's object: the caller does not own it and gives it up through
    // unregisterViewClass.
    if (out != nullptr)
        *out = viewClass.get();
    classes.emplace(classId, std::move(viewClass));
    return noErr;
}

EventStatus unregisterViewClass(NativeViewClassRef viewClass)
{
    // Found by identity: a reference kept from before a reset of the table
    // is never followed.
    auto& classes = viewClasses();
    auto found = std::find_if(classes.begin(), classes.end(),
                              [viewClass](const auto& entry) { return entry.second.get() == viewClass; });
    if (viewClass == nullptr || found == classes.end())
        return paramErr;
    // Its views' handlers would outlive the class their code belongs to.
    if (viewClass->liveViews > 0)
        return hiObjectClassHasInstancesErr;
    classes.erase(found);
    return noErr;
}

EventStatus createViewOfClass(const std::string& classId, EventRef initEvent, NativeView** out)
{
    if (out == nullptr)
        return paramErr;
    *out = nullptr;
    auto found = viewClasses().find(classId);
    if (found == viewClasses().end())
        return paramErr;
    // Copied because liveViews does not count this view while construct runs: a handler could
    // unregister the class in that time, and the copy keeps it alive.
    const std::shared_ptr<NativeViewClass> viewClass = found->second;
    auto* view = new NativeView;
    EventHandlerRef handler = nullptr;
    // Installed without user data, since the instance is known only once the construct event has
    // been answered. It is filled in below, so later events reach the handler with it.
    installEventHandler(&view->target, viewClass->proc, viewClass->types, nullptr, &handler);

    EventRef construct = PlatformEvent::create(kEventClassHIObject, kEventHIObjectConstruct);
    // The parameter works both ways: the view goes in as an object reference, and the handler's
    // instance is read back under the same name as a plain pointer. If that read fails, creation
    // ends with paramErr.
    construct->set(kEventParamHIObjectInstance, typeHIObjectRef, view);
    EventStatus status = sendEventToEventTarget(construct, &view->target, EventPropagation::DontPropagate);
    void* instance = nullptr;
    if (status == noErr && construct->get(kEventParamHIObjectInstance, typeVoidPtr, instance) != noErr)
        status = paramErr;
    construct->release();
    // Construct has to be handled, so eventNotHandledErr fails here too, unlike for initialize
    // below.
    if (status != noErr)
    {
        delete view;  // never constructed: no destruct event
        return status;
    }
    // Set once construct has succeeded, because releaseView takes viewClass as the sign that a
    // destruct event is due and liveViews must go down.
    view->viewClass = viewClass;
    ++viewClass->liveViews;
    view->instanceData = instance;
    handler->userData = instance;

    EventRef initialize = initEvent != nullptr
                              ? initEvent->copyAs(kEventClassHIObject, kEventHIObjectInitialize)
                              : PlatformEvent::create(kEventClassHIObject, kEventHIObjectInitialize);
    status = sendEventToEventTarget(initialize, &view->target, EventPropagation::DontPropagate);
    initialize->release();
    if (status != noErr && status != eventNotHandledErr)
    {
        // The view is constructed by now, so it ends through releaseView, which sends the destruct
        // event and corrects liveViews.
        releaseView(view);
        return status;
    }
    *out = view;
    return noErr;
}

// The frame is stored without telling the backend; later changes through setViewFrame are passed
// on to it.
NativeView* createForeignView(uint64 foreignHandle, const FloatRect& frame)
{
    auto* view = new NativeView;
    view->foreign = true;
    view->foreignHandle = foreignHandle;
    view->frame = frame;
    return view;
}

bool isForeignView(NativeView* view)
{
    return view != nullptr && view->foreign;
}

uint64 getForeignHandle(NativeView* view)
{
    return view != nullptr ? view->foreignHandle : 0;
}

uint64 getEmbeddingHandle(WindowRef window)
{
    return window != nullptr && window->valid ? windowBackend().embeddingHandle(window) : 0;
}

void foreignCodeReturned()
{
    windowBackend().foreignCodeReturned();
}

void retainView(NativeView* view)
{
    if (view != nullptr)
        ++view->references;
}

void releaseView(NativeView* view)
{
    // Goes on only when the last reference is given back. The destruct event comes next, while the
    // subviews are still attached, then the subviews are let go and the view is deleted.
    if (view == nullptr || --view->references > 0)
        return;
    if (view->viewClass != nullptr)
    {
        EventRef destruct = PlatformEvent::create(kEventClassHIObject, kEventHIObjectDestruct);
        destruct->set(kEventParamDirectObject, typeHIObjectRef, view);
        view->references = 1;  // handlers may look at it; nothing may keep it
        sendEventToEventTarget(destruct, &view->target, EventPropagation::DontPropagate);
        destruct->release();
    }
    for (NativeView* sub : view->subviews)
    {
        // A subview that someone else retained lives on, so its link to the dying parent is cut
        // first.
        sub->parent = nullptr;
        releaseView(sub);
    }
    // Lowered after the destruct event, so unregisterViewClass refuses to drop the class while its
    // handler is still running for this view.
    if (view->viewClass != nullptr)
        --view->viewClass->liveViews;
    delete view;
}

// --- Tree ---

EventStatus addSubview(NativeView* parent, NativeView* child)
{
    // Refuses a child that is the parent itself or one of its ancestors, since that would close a
    // loop and the walks up the parent links would not end.
    if (parent == nullptr || child == nullptr || isWithin(parent, child))
        return paramErr;
    // Taken before the child leaves its old parent, whose reference may be the last one. It then
    // serves as the new parent's reference.
    retainView(child);
    if (child->parent != nullptr)
        removeFromSuperview(child);
    child->parent = parent;
    // The end of the list is the top: drawn last, hit first. The event follows, so its handler
    // sees the child already in place.
    parent->subviews.push_back(child);
    EventRef added = PlatformEvent::create(kEventClassControl, kEventControlAddedSubControl);
    added->set(kEventParamDirectObject, typeHIObjectRef, parent);
    added->set(kEventParamControlSubControl, typeHIObjectRef, child);
    sendEventToEventTarget(added, &parent->target, EventPropagation::DontPropagate);
    added->release();
    return noErr;
}

EventStatus removeFromSuperview(NativeView* view)
{
    if (view == nullptr || view->parent == nullptr)
        return paramErr;
    // The parent hears of it first: whoever follows the view lets go of it
    // while it is still there. A handler may move it elsewhere meanwhile.
    NativeView* parent = view->parent;
    // Keeps the view alive through the handler and the steps after it, whatever happens to the
    // parent's reference.
    retainView(view);
    EventRef removing = PlatformEvent::create(kEventClassControl, kEventControlRemovingSubControl);
    removing->set(kEventParamDirectObject, typeHIObjectRef, parent);
    removing->set(kEventParamControlSubControl, typeHIObjectRef, view);
    sendEventToEventTarget(removing, &parent->target, EventPropagation::DontPropagate);
    removing->release();
    // If a handler already removed or moved the view, the old parent's list and reference were
    // dealt with then, and doing it again would release too much.
    if (view->parent == parent)
    {
        forgetFocusInside(view);
        std::erase(parent->subviews, view);
        view->parent = nullptr;
        // Gives back the parent's reference from addSubview; the release below gives back the one
        // taken here.
        releaseView(view);
    }
    releaseView(view);
    return noErr;
}

NativeView* getSuperview(NativeView* view)
{
    return view != nullptr ? view->parent : nullptr;
}

std::vector<NativeView*> getSubviews(NativeView* view)
{
    // The caller gets a copy of the list, so changing the tree while walking it does not disturb
    // the walk. The views in it are not retained.
    return view != nullptr ? view->subviews : std::vector<NativeView*>();
}

void setViewId(NativeView* view, ViewId id)
{
    if (view != nullptr)
        view->id = id;
}

ViewId getViewId(NativeView* view)
{
    return view != nullptr ? view->id : ViewId{};
}

EventStatus setViewFrame(NativeView* view, const FloatRect& frame)
{
    if (view == nullptr || frame.width < 0 || frame.height < 0)
        return paramErr;
    const FloatRect previous = view->frame;
    // An unchanged frame sends no event and lays out nothing, which also ends the recursion
    // through layoutSubviews.
    if (previous == frame)
        return noErr;
    const IntRect before = boundsOf(view);
    view->frame = frame;
    // Another program's window inside ours goes where its view goes.
    if (view->foreign)
        windowBackend().foreignViewMoved(view, frame);
    // When the view shrinks, dirt beyond its new edges is dropped.
    view->dirty.intersect(boundsOf(view));
    // A view that grows uncovers pixels nobody drew for it: the new margin
    // needs drawing, as a display server exposes a window's. (A view that
    // is only being given its first size is its owner's to draw.)
    if (!before.isEmpty())
    {
        // Growing from 100 by 50 to 120 by 50 marks just the strip from 100 to 120. Dirt from
        // before stays alongside it.
        PixelRegion exposed;
        exposed.add(boundsOf(view));
        exposed.subtract(before);
        view->dirty.add(exposed);
    }
    const float dw = frame.width - previous.width;
    const float dh = frame.height - previous.height;
    uint32 bits = 0;
    if (dw != 0 || dh != 0)
        bits |= kControlBoundsChangeSizeChanged;
    if (frame.x != previous.x || frame.y != previous.y)
        bits |= kControlBoundsChangePositionChanged;
    // Layout and the event below run handlers that may release the view, so it is held until both
    // are done.
    retainView(view);
    // Subview frames are relative to this view, so a mere move leaves them alone. After a resize
    // they are laid out before the event goes out, and the handler finds them in place.
    if (dw != 0 || dh != 0)
        layoutSubviews(view, dw, dh);
    EventRef changed = PlatformEvent::create(kEventClassControl, kEventControlBoundsChanged);
    changed->set(kEventParamDirectObject, typeHIObjectRef, view);
    changed->set(kEventParamAttributes, typeUInt32, bits);
    // Original and previous bounds both carry the frame from before this call, in the 16-bit form
    // that toShortRect clamps.
    changed->set(kEventParamOriginalBounds, typeQDRectangle, toShortRect(previous));
    changed->set(kEventParamPreviousBounds, typeQDRectangle, toShortRect(previous));
    changed->set(kEventParamCurrentBounds, typeQDRectangle, toShortRect(frame));
    sendEventToEventTarget(changed, &view->target, EventPropagation::DontPropagate);
    changed->release();
    releaseView(view);
    return noErr;
}

FloatRect getViewFrame(NativeView* view)
{
    return view != nullptr ? view->frame : FloatRect{};
}

FloatRect getViewBounds(NativeView* view)
{
    return view != nullptr ? FloatRect{0, 0, view->frame.width, view->frame.height} : FloatRect{};
}

void setViewVisible(NativeView* view, bool visible)
{
    // Changes the flag alone: nothing is marked dirty and no event is sent.
    if (view != nullptr)
        view->visible = visible;
}

bool isViewVisible(NativeView* view)
{
    if (view == nullptr)
        return false;
    // A view counts as visible when it and its whole chain of parents are; a hidden ancestor hides
    // it without touching its own flag.
    for (; view != nullptr; view = view->parent)
        if (!view->visible)
            return false;
    return true;
}

void setLayoutBindings(NativeView* view, const LayoutBindings& bindings)
{
    // Takes effect at the next resize of the parent; the current frame is not recomputed.
    if (view != nullptr)
        view->bindings = bindings;
}

LayoutBindings getLayoutBindings(NativeView* view)
{
    return view != nullptr ? view->bindings : LayoutBindings{};
}

void changeViewFeatures(NativeView* view, uint64 set, uint64 clear)
{
    // Clearing comes last, so a bit in both masks ends up off: from 0, set 3 with clear 1 leaves
    // 2.
    if (view != nullptr)
        view->features = (view->features | set) & ~clear;
}

uint64 getViewFeatures(NativeView* view)
{
    return view != nullptr ? view->features : 0;
}

// --- Dirty regions and drawing ---

void setViewNeedsDisplayInRect(NativeView* view, const FloatRect& rect, bool needsDisplay)
{
    if (view == nullptr)
        return;
    // The rectangle is in the view's own coordinates, rounded outward and cut to its bounds: x =
    // -5 with width 20.5 marks 0 to 16. Drawing waits for renderView.
    const IntRect area = toIntRect(rect).intersection(boundsOf(view));
    if (needsDisplay)
        view->dirty.add(area);
    else
        view->dirty.subtract(toIntRect(rect));
}

void setViewNeedsDisplay(NativeView* view, bool needsDisplay)
{
    if (view == nullptr)
        return;
    // Emptied first in both cases, so the region ends up as either the whole bounds or nothing.
    view->dirty.clear();
    if (needsDisplay)
        view->dirty.add(boundsOf(view));
}

PixelRegion getViewDirtyRegion(NativeView* view)
{
    return view != nullptr ? view->dirty : PixelRegion();
}

void renderView(NativeView* view)
{
    // Checked before the pass is set up; a hidden ancestor is enough to stop the drawing. The dirt
    // then stays for a later call.
    if (view == nullptr || !isViewVisible(view) || !hasDirtyView(view))
        return;
    PassContext pass(getViewWindow(view));
    // Starts with nothing inherited, so this view redraws just its own dirt, and dirt on its
    // ancestors is left to a call on them.
    renderTree(view, PixelRegion(), pass);
}

// --- Coordinates and hit testing ---

FloatPoint convertPoint(FloatPoint point, NativeView* from, NativeView* to)
{
    // A null view stands for global coordinates. With from at (110, 77) and to null, the point (3,
    // 4) becomes (113, 81).
    const FloatPoint a = from != nullptr ? globalOrigin(from) : FloatPoint{};
    const FloatPoint b = to != nullptr ? globalOrigin(to) : FloatPoint{};
    return {point.x + a.x - b.x, point.y + a.y - b.y};
}

FloatRect convertRect(FloatRect rect, NativeView* from, NativeView* to)
{
    // Views differ by an offset alone, so the corner moves and the size is kept.
    const FloatPoint origin = convertPoint({rect.x, rect.y}, from, to);
    return {origin.x, origin.y, rect.width, rect.height};
}

NativeView* getViewAt(NativeView* root, FloatPoint global)
{
    if (root == nullptr || !root->visible)
        return nullptr;
    const FloatPoint local = convertPoint(global, nullptr, root);
    // A point outside a view ends the search there, so a part of a subview that sticks out of its
    // parent cannot be hit.
    if (!FloatRect{0, 0, root->frame.width, root->frame.height}.contains(local))
        return nullptr;
    // Runs from the last subview to the first, the reverse of the drawing order, so the topmost of
    // overlapping views wins. If none is hit, the view itself is the answer.
    for (auto it = root->subviews.rbegin(); it != root->subviews.rend(); ++it)
        if (NativeView* hit = getViewAt(*it, global))
            return hit;
    return root;
}

NativeView* getViewForMouseEvent(NativeView* root, EventRef event)
{
    FloatPoint where;
    // The event's location is taken as global, as getViewAt expects; an event without one yields
    // null.
    if (event == nullptr || event->get(kEventParamMouseLocation, typeHIPoint, where) != noErr)
        return nullptr;
    return getViewAt(root, where);
}

void setKeyboardFocus(WindowRef window, NativeView* view)
{
    if (window == nullptr || !window->valid)
        return;
    // A view from another window or a detached tree clears the focus, instead of leaving it on the
    // view that had it.
    window->keyboardFocus = view != nullptr && windowOf(view) == window ? view : nullptr;
}

NativeView* getKeyboardFocus(WindowRef window)
{
    return window != nullptr && window->valid ? window->keyboardFocus : nullptr;
}

}  // namespace tw::platform
