/*
 * Connects views with the handlers that run on their mouse and other events. The collection maps
 * each view to an entry with one handler slot per event, and an entry remembers which handler ran
 * last so that the next event can stop it. Mouse calls find the entry under the point and start
 * the event's handler, while addSwitchHandlers fills the slots from a switch's event texts.
 * Handlers may run scripts that remove views, so pointers are cleared and references taken before
 * they are called. Views are keyed by address and have to be removed before they go away.
 */
#include "skin/UIEventCollection.h"

#include <cstring>

#include "core/FString.h"
#include "gui/bitmaps/UAnimation.h"
#include "gui/bitmaps/UDelegatedBitmap.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"
#include "skin/FSwitchNode.h"
#include "skin/UIDescription.h"
#include "skin/UIEventHandler.h"
#include "skin/UIScript.h"
#include "skin/script/UIScriptContext.h"

namespace {
// Set by constant initialization, so it can be read before the instance is constructed. It has no
// destructor and stays readable after the instance is gone.
bool instanceAlive = false;
}  // namespace

UIEventCollection UIEventCollection::instance;

namespace {
// Runs once the instance above is constructed (same unit, later line).
const bool instanceMarked = [] {
    instanceAlive = true;
    return true;
}();
}  // namespace

// ---- entries -------------------------------------------------------------------------

UIEventEntry::~UIEventEntry()
{
    // This pointer is not counted; it refers to one of the handlers released below.
    running = nullptr;
    for (UIEventHandler*& handler : handlers)
        if (handler) {
            // Someone else may still hold the handler, so it must forget this entry before the
            // release.
            handler->setEntry(nullptr);
            handler->release();
            handler = nullptr;
        }
}

CmObject* UIEventEntry::clone() const
{
    return nullptr;
}

UIEventHandler* UIEventEntry::getHandler(int32 event) const
{
    return event >= 0 && event < kEventCount ? handlers[event] : nullptr;
}

// Takes over the caller's reference, even when the event is out of range and the handler is turned
// away. A null handler empties the slot.
void UIEventEntry::setHandler(int32 event, UIEventHandler* handler)
{
    if (event < 0 || event >= kEventCount) {
        if (handler)
            handler->release();
        return;
    }
    if (UIEventHandler* old = handlers[event]) {
        // Otherwise the next start would stop a handler that may be gone.
        if (running == old)
            running = nullptr;
        old->setEntry(nullptr);
        old->release();
    }
    handlers[event] = handler;
    if (handler)
        handler->setEntry(this);
}

// An event without a handler still has an effect: it stops the one that is running, with false. A
// different handler stops it with true, and the same handler is started again without a stop.
void UIEventEntry::start(int32 event)
{
    UIEventHandler* handler = getHandler(event);
    if (!handler) {
        if (running)
            running->stop(false);
        return;
    }
    if (running && running != handler)
        running->stop(true);
    running = handler;
    // A script may take the view, and so this entry, away while it runs.
    addRef();
    handler->addRef();
    handler->start();
    handler->release();
    release();
}

// ---- the collection ------------------------------------------------------------------

UIEventCollection::~UIEventCollection()
{
    if (this == &instance)
        instanceAlive = false;
    hoveredEntry = nullptr;
    hoveredView = nullptr;
    // The map is emptied before the releases, so a call that comes back from a handler finds no
    // entries instead of a map in the middle of a walk.
    auto held = std::move(entries);
    entries.clear();
    for (auto& [view, entry] : held)
        entry->release();
}

CmObject* UIEventCollection::clone() const
{
    // One collection per process: it is not copied.
    return nullptr;
}

UIEventCollection* UIEventCollection::getGlobal()
{
    // Null before the instance is constructed and after it is destroyed, so views that live longer
    // than it can still ask.
    return instanceAlive ? &instance : nullptr;
}

UIEventEntry* UIEventCollection::getEntry(UView* view) const
{
    const auto found = entries.find(view);
    return found == entries.end() ? nullptr : found->second;
}

// The handler's reference is used up in every case, so the caller must not release it after a
// false. The view's entry is made with its first handler, and the map holds the entry's only
// lasting reference.
bool UIEventCollection::addHandler(UView* view, int32 event, UIEventHandler* handler)
{
    if (!view || event < 0 || event >= UIEventEntry::kEventCount) {
        if (handler)
            handler->release();
        return false;
    }
    UIEventEntry* entry = getEntry(view);
    if (!entry) {
        entry = new UIEventEntry;
        entries.emplace(view, entry);
    }
    entry->setHandler(event, handler);
    return true;
}

void UIEventCollection::removeView(UView* view)
{
    if (!view)
        return;
    if (view == hoveredView) {
        hoveredView = nullptr;
        hoveredEntry = nullptr;
    }
    const auto found = entries.find(view);
    if (found == entries.end())
        return;
    UIEventEntry* entry = found->second;
    // Out of the map first, so nothing set off by the release can find the entry.
    entries.erase(found);
    // While onMouseMove runs a handler, the entry can already be the hovered one although
    // hoveredView still names an earlier view, so the test on the view above is not enough.
    if (entry == hoveredEntry)
        hoveredEntry = nullptr;
    entry->release();
}

// True means that the view has an entry, not that a handler ran for this event.
bool UIEventCollection::fireEvent(UView* view, int32 event)
{
    UIEventEntry* entry = getEntry(view);
    if (!entry)
        return false;
    entry->start(event);
    return true;
}

bool UIEventCollection::fireGlobal(UView* view, int32 event)
{
    UIEventCollection* global = getGlobal();
    return global && global->fireEvent(view, event);
}

namespace {

// A modal window other than this one keeps the mouse for itself.
bool blockedByModal(UWindow* window)
{
    UDesktop* desktop = UDesktop::getDesktop();
    UWindow* modal = desktop ? desktop->getModalWindow() : nullptr;
    return modal && modal != window;
}

}  // namespace

void UIEventCollection::onMouseButton(UWindow* window, const UPoint& point, int32 event)
{
    if (!window || blockedByModal(window))
        return;
    if (UIEventEntry* entry = findEntryAt(window, point))
        entry->start(event);
}

void UIEventCollection::onMouseDown(UWindow* window, const UPoint& point)
{
    onMouseButton(window, point, kOnMouseDown);
}

void UIEventCollection::onMouseUp(UWindow* window, const UPoint& point)
{
    onMouseButton(window, point, kOnMouseUp);
}

void UIEventCollection::onMouseMove(UWindow* window, const UPoint& point)
{
    if (!window || blockedByModal(window))
        return;
    UView* view = window->findSubViewAt(point, true);
    // Moving to a place without a visible view changes nothing; the out event waits until another
    // view is entered.
    if (!view || !view->isVisible() || view == hoveredView)
        return;
    if (UIEventEntry* left = hoveredEntry) {
        // Cleared before the handler runs, so a nested mouse move does not send the out event
        // twice.
        hoveredEntry = nullptr;
        left->addRef();
        left->start(kOnMouseOut);
        left->release();
    }
    // The handler of the view left may have changed what is under the mouse.
    if (UIEventEntry* entered = getEntry(view)) {
        // Set before the handler starts, so that removeView can clear it if the handler removes
        // the view.
        hoveredEntry = entered;
        entered->addRef();
        entered->start(kOnMouseOver);
        entered->release();
        // Its handler may have removed the view.
        if (!getEntry(view))
            return;
    }
    hoveredView = view;
}

// Searches the subviews depth first, and the innermost view with an entry wins. The view passed in
// is not considered itself, so an entry of the window is not found from here.
UIEventEntry* UIEventCollection::findEntryAt(UView* view, const UPoint& point) const
{
    if (!view)
        return nullptr;
    for (UView* sub = view->getFirstSubView(); sub; sub = view->getNextSubView(sub)) {
        if (!sub->isVisible())
            continue;
        // A copy for each subview, because parentToLocal changes the point and the next sibling
        // needs the original one.
        UPoint local(point);
        sub->parentToLocal(local);
        if (!sub->containsPoint(local))
            continue;
        if (UIEventEntry* inner = findEntryAt(sub, local))
            return inner;
        // A view that contains the point but has no entry does not end the search; its siblings
        // are still tried.
        if (UIEventEntry* own = getEntry(sub))
            return own;
    }
    return nullptr;
}

// ---- attaching the handlers of a switch ----------------------------------------------

bool UIEventCollection::takesHandlers(const FSwitchNode* node)
{
    // addSwitchHandlers does not ask this itself, so the test is up to its caller.
    return node && node->hasEvents() && !(node->getStyle() & 0x8000);
}

namespace {

constexpr const char* kScriptPrefix = "script:";
constexpr const char* kInlinePrefix = "inline:";

// Whether text starts with prefix, in the strings' default case mode.
bool startsWith(const char* text, const char* prefix)
{
    return FString(text).compareN(prefix, static_cast<int32>(std::strlen(prefix))) == 0;
}

}  // namespace

// Each event text takes one of three forms: "script:name" runs a script of the description,
// "inline:code" is compiled on the spot, and any other text names an animation, which needs both
// an animated bitmap and a description. Returns how many handlers were attached; a text that
// yields none is skipped.
int32 UIEventCollection::addSwitchHandlers(UView* switchView, const FSwitchNode* node, UIDescription* description,
                                           UAnimatedBitmap* animated)
{
    if (!switchView || !node)
        return 0;
    int32 attached = 0;
    for (int32 event = 0; event < UIEventEntry::kEventCount; ++event) {
        const char* text = node->getEventText(event);
        if (!text || !*text)
            continue;
        UIEventHandler* handler = nullptr;
        if (startsWith(text, kScriptPrefix)) {
            UIScript* script = UIScriptContext::instance && description
                                   ? description->getScript(text + std::strlen(kScriptPrefix))
                                   : nullptr;
            if (script)
                handler = new UIScriptExecutor(script, switchView);
        } else if (startsWith(text, kInlinePrefix)) {
            if (UIScriptContext* context = UIScriptContext::instance)
                if (const int64 handle = context->compile(text + std::strlen(kInlinePrefix))) {
                    auto* script = new UIScript(handle);
                    handler = new UIScriptExecutor(script, switchView);
                    // The executor keeps its own reference to the script, so the one from new is
                    // given up here. A named script belongs to the description and is not
                    // released.
                    script->release();
                }
        } else if (animated && description) {
            if (UAnimation* animation = description->getAnimation(text, switchView, animated))
                handler = new UAnimationExecutor(animation, animated);
        }
        if (handler && addHandler(switchView, event, handler))
            ++attached;
    }
    return attached;
}
