/*
 * Captures the managed windows into a list of states, puts them back later, and converts the list
 * to and from attributes and a binary record. Capturing finds the factory of each window and lets
 * a state store the window; applying finds the factory by the stored identifier and lets it
 * restore the window. The z-order names states by index, front first. All layouts share two
 * things: the pointer to the layout at work, and the pending pair, which restoreWindow fills so
 * that a later apply can take that window instead of restoring it again.
 */
#include "gui/dialogs/UWindowLayout.h"

#include <cstring>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "gui/dialogs/UWindowFactory.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/dialogs/UWindowState.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowPlane.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(UWindowLayout, CmObject, 0);

namespace {

// Holds no reference. The destructor clears it when the layout it points to goes away, and it is
// null whenever no apply or single restore is running.
UWindowLayout* layoutBeingApplied = nullptr;

// The window a single restore reopened and the state it came from, kept for
// the next apply. The pair holds a reference on both and lets go as soon as
// the window closes, so an apply never touches a closed window.
class PendingRestore final : public ICloseWindowNotification
{
public:
    void set(UWindow* newWindow, UWindowState* newState)
    {
        // The old pair is let go first, and a null window or state then simply leaves the pair
        // empty.
        clear();
        if (!newWindow || !newState)
            return;
        window = newWindow;
        state = newState;
        window->addRef();
        state->addRef();
        window->addCloseNotification(this);
    }
    void clear()
    {
        // The members are emptied before anything is released, so a call that comes back in during
        // a release finds no pair and cannot release it twice.
        UWindow* oldWindow = window;
        UWindowState* oldState = state;
        window = nullptr;
        state = nullptr;
        if (oldWindow) {
            oldWindow->removeCloseNotification(this);
            oldWindow->release();
        }
        if (oldState)
            oldState->release();
    }
    void onWindowClosed(IWindow*) override
    {
        // The window forgets its notifications as it closes.
        UWindow* oldWindow = window;
        UWindowState* oldState = state;
        window = nullptr;
        state = nullptr;
        if (oldState)
            oldState->release();
        if (oldWindow)
            oldWindow->release();
    }
    UWindow* getWindow() const { return window; }
    UWindowState* getState() const { return state; }

private:
    UWindow* window = nullptr;
    UWindowState* state = nullptr;
};

PendingRestore pendingRestore;

UWindowPlane* planeOf(int32 index)
{
    UDesktop* desktop = UDesktop::getDesktop();
    return desktop ? desktop->getPlane(index) : nullptr;
}

// Front to back: the panel plane, then the document plane.
template <typename Visit>
void forEachManagedWindow(Visit visit)
{
    for (int32 plane : {int32(UDesktop::kPanelPlane), int32(UDesktop::kDocumentPlane)}) {
        UWindowPlane* windows = planeOf(plane);
        CmLinkedList* list = windows ? windows->getWindowList() : nullptr;
        // A copy: visiting may change the plane.
        std::vector<UWindow*> snapshot;
        for (int32 i = 0; list && i < list->getCount(); ++i)
            snapshot.push_back(static_cast<UWindow*>(list->at(i)));
        for (UWindow* window : snapshot)
            visit(window);
    }
}

bool isOnPlane(UWindow* window, int32 plane)
{
    UWindowPlane* windows = planeOf(plane);
    return windows && windows->hasSubView(window);
}

bool isOnManagedPlane(UWindow* window)
{
    return isOnPlane(window, UDesktop::kDocumentPlane) || isOnPlane(window, UDesktop::kPanelPlane);
}

template <typename T>
int32 positionOf(const std::vector<T>& items, const T& item)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == item)
            return int32(i);
    return -1;
}

}  // namespace

// The class filter that readArchive gives its reader: attribute sets, points and rectangles are
// accepted, while another class or a null name is refused.
bool UWindowLayout::isLayoutDataClass(const char* className)
{
    return className && (std::strcmp(className, "FAttributes") == 0 || std::strcmp(className, "UPoint") == 0 ||
                         std::strcmp(className, "URect") == 0);
}

UWindowLayout::UWindowLayout()
{
    // The list owns its states, so code that appends a new state does not release it afterwards;
    // addState likewise takes over the caller's reference.
    states.setOwnership(CmContainer::kOwned);
}

UWindowLayout::UWindowLayout(const UWindowLayout& other)
    : CmObject(other), name(other.name), zOrder(other.zOrder), id(other.id), screenWidth(other.screenWidth),
      screenHeight(other.screenHeight), flags(other.flags)
{
    states.setOwnership(CmContainer::kOwned);
    // Each state is cloned rather than shared, so changing or releasing the copy's states leaves
    // the other layout's alone.
    for (int32 i = 0; i < other.states.getCount(); ++i)
        states.append(other.states.at(i)->clone());
}

UWindowLayout::~UWindowLayout()
{
    if (layoutBeingApplied == this)
        layoutBeingApplied = nullptr;
}

CmObject* UWindowLayout::clone() const
{
    return new UWindowLayout(*this);
}

UWindowState* UWindowLayout::getState(int32 index) const
{
    return static_cast<UWindowState*>(states.at(index));
}

void UWindowLayout::addState(UWindowState* state)
{
    if (state)
        states.append(state);
}

void UWindowLayout::removeAllStates()
{
    states.removeAll();
}

UWindowLayout* UWindowLayout::getLayoutBeingApplied()
{
    return layoutBeingApplied;
}

UWindow* UWindowLayout::getPendingWindow()
{
    return pendingRestore.getWindow();
}

void UWindowLayout::clearPendingRestore()
{
    pendingRestore.clear();
}

bool UWindowLayout::getWindowRect(int32 index, URect& rect, FString& factoryID) const
{
    UWindowState* state = getState(index);
    return state && state->getWindowRect(rect, factoryID);
}

// ---- capture ---------------------------------------------------------------------------

bool UWindowLayout::capture(int32 context)
{
    UWindowManager* manager = UWindowManager::instance();
    // Without a capture under way in the manager the screen size is left as it was, so a size from
    // an earlier capture or a file stays in force.
    if (manager->isCapturing()) {
        const URect& desktop = UDesktop::getDesktopRect();
        screenWidth = desktop.getWidth();
        screenHeight = desktop.getHeight();
    }
    states.removeAll();
    flags = int16(flags | kCaptured);

    // Two lists are needed: "all" keeps the front to back order for the z-order below, while
    // "pairs" is rearranged into the order in which the states are stored.
    std::vector<UWindow*> all;
    std::vector<std::pair<UWindow*, UWindowFactory*>> pairs;
    forEachManagedWindow([&](UWindow* window) {
        if (UWindowFactory* factory = manager->findFactoryForWindow(window)) {
            all.push_back(window);
            pairs.emplace_back(window, factory);
        }
    });

    // Parents before their children, so that restoring makes the parent first.
    UDesktop* desktop = UDesktop::getDesktop();
    // Each round moves the first child that stands before its parent to the end and starts again,
    // until no such child is left. With C a child of P, the list C, P, X becomes P, X, C. Windows
    // without a parent, or directly on the desktop, are not moved on their own account.
    for (bool moved = true; moved;) {
        moved = false;
        for (size_t i = 0; i < pairs.size() && !moved; ++i) {
            UWindow* parent = pairs[i].first->getParentWindow();
            if (!parent || static_cast<UView*>(parent) == static_cast<UView*>(desktop))
                continue;
            for (size_t j = i + 1; j < pairs.size(); ++j)
                if (pairs[j].first == parent) {
                    // Copied out first, because erase() moves the later pairs down over this
                    // place.
                    auto child = pairs[i];
                    pairs.erase(pairs.begin() + std::ptrdiff_t(i));
                    pairs.push_back(child);
                    moved = true;
                    break;
                }
        }
    }

    std::vector<UWindow*> captured;
    for (auto& [window, factory] : pairs) {
        const char* factoryID = factory->getFactoryID();
        // A kind without an identifier could not be found again by apply, so its windows get no
        // state and, missing from "captured", no place in the z-order either.
        if (!factoryID)
            continue;
        auto* state = new UWindowState(factoryID);
        if (state->capture(factory, window, context)) {
            states.append(state);
            captured.push_back(window);
        } else {
            // A state that failed to capture never reached the list, so it has to be released
            // here.
            state->release();
        }
    }

    zOrder.clear();
    // Translates the screen order into state indexes. If the windows stood as C, P, X from front
    // to back and the states were stored as P, X, C, the z-order becomes 2, 0, 1.
    for (UWindow* window : all)
        if (const int32 index = positionOf(captured, window); index >= 0)
            zOrder.push_back(index);
    return true;
}

// ---- apply -----------------------------------------------------------------------------

void UWindowLayout::placeWindow(UWindow* window, UWindowState* state, double xScale, double yScale)
{
    URect rect;
    FString factoryID;
    if (!state || !state->getWindowRect(rect, factoryID))
        rect = URect();
    // The position comes from the saved rectangle, but the size below comes from the window as it
    // was restored. With factors 0.5 and 0.8, a saved corner at (400, 100) moves to (200, 80) and
    // a window of 600 by 300 becomes 300 by 240. Fractions are cut off, and a window that is not
    // resizable keeps its size.
    window->setPosition(UPoint(int32(rect.left * xScale), int32(rect.top * yScale)));
    if (window->getStyle() & UWindow::kResizable) {
        UPoint size;
        window->getSize(size);
        window->setSize(UPoint(int32(size.h * xScale), int32(size.v * yScale)));
    }
}

bool UWindowLayout::apply(int32 context)
{
    if (!hasCapture())
        return false;
    UWindowManager* manager = UWindowManager::instance();
    // Held for the whole apply: a window closed on the way may release this
    // layout's last other reference.
    addRef();

    bool scaling = false;
    double xScale = 1.0;
    double yScale = 1.0;
    const URect& desktopRect = UDesktop::getDesktopRect();
    // Scaling starts when the desktop is smaller than the saved screen in at least one direction,
    // and then applies to both. From 1920 by 1080 to 1280 by 1440 the factors are about 0.67 and
    // 1.33, so one of them can enlarge. A layout without a saved screen size is not scaled.
    if (screenWidth > 0 && screenHeight > 0 &&
        (desktopRect.getWidth() < screenWidth || desktopRect.getHeight() < screenHeight)) {
        scaling = true;
        xScale = double(desktopRect.getWidth()) / double(screenWidth);
        yScale = double(desktopRect.getHeight()) / double(screenHeight);
    }
    layoutBeingApplied = this;

    std::vector<UWindow*> toClose;
    // The windows to close are collected before any are restored, so newly made ones are not among
    // them. The pending window is left out because it already belongs to the result.
    forEachManagedWindow([&](UWindow* window) {
        if (window == pendingRestore.getWindow())
            return;
        UWindowFactory* factory = manager->findFactoryForWindow(window);
        if (factory && factory->isLayoutWindow(window, context)) {
            toClose.push_back(window);
            if (window->isMaximized())
                window->setMaximized(false);
        }
    });

    manager->setBusy(true);
    std::vector<UWindow*> restored;
    UWindow* maximized = nullptr;
    for (int32 i = 0; i < states.getCount(); ++i) {
        UWindowState* state = getState(i);
        UWindow* window = nullptr;
        // This state was already restored by restoreWindow, so its window is used as it is. The
        // pointer is taken before the pair is cleared, as clearing forgets it.
        if (state == pendingRestore.getState() && pendingRestore.getWindow()) {
            window = pendingRestore.getWindow();
            pendingRestore.clear();
        } else {
            UWindowFactory* factory = manager->findFactory(state->getFactoryID().text());
            // A state whose kind has no registered factory, or which carries no attributes, is
            // passed over; the rest of the layout is still applied.
            if (!factory || !state->getState())
                continue;
            // Reading moves through the lists of the set, so they are set back to the start;
            // otherwise a second apply of the same layout would go on where the first one stopped.
            state->getState()->rewindAllLists();
            window = factory->restoreWindow(*state->getState(), context);
        }
        if (!window)
            continue;
        if (scaling)
            placeWindow(window, state, xScale, yScale);
        // If several restored windows are maximized, the last one in state order is the one
        // maximized again at the end.
        if (window->isMaximized())
            maximized = window;
        restored.push_back(window);
        // A factory of a single-window kind may answer with the window that was already open. It
        // must leave the closing list, or the window just restored would be closed below.
        for (auto it = toClose.begin(); it != toClose.end();)
            it = *it == window ? toClose.erase(it) : it + 1;
    }

    for (UWindow* window : toClose)
        if (isOnManagedPlane(window))
            window->requestClose();

    std::vector<UWindow*> panels;
    std::vector<UWindow*> documents;
    // Minimized windows take no part in the ordering; the others are split because panels and
    // documents live on different planes.
    auto sort = [&](UWindow* window) {
        if (!window || window->isMinimized())
            return;
        (window->isKindOf("UPanel") ? panels : documents).push_back(window);
    };
    if (!zOrder.empty()) {
        for (int32 index : zOrder)
            if (index >= 0 && size_t(index) < restored.size())
                sort(restored[size_t(index)]);
    } else {
        for (UWindow* window : restored)
            sort(window);
    }
    // Both lists run front to back, so the windows are raised from the last to the first: for A,
    // B, C the calls go C, B, A and A ends in front. With a maximized document the others are not
    // raised, since that one goes to the front below.
    if (!maximized)
        for (size_t i = documents.size(); i-- > 0;)
            if (isOnPlane(documents[i], UDesktop::kDocumentPlane))
                documents[i]->bringToFront();
    for (size_t i = panels.size(); i-- > 0;)
        if (isOnPlane(panels[i], UDesktop::kPanelPlane))
            panels[i]->bringToFront();
    manager->setBusy(false);

    if (maximized) {
        if (UWindowPlane* plane = planeOf(UDesktop::kDocumentPlane); plane && plane->hasSubView(maximized))
            plane->bringSubViewToFront(maximized);
        maximized->setMaximized(true);
    } else {
        for (size_t i = 0; i < documents.size(); ++i)
            if (isOnPlane(documents[i], UDesktop::kDocumentPlane))
                documents[i]->setHilite(i == 0);
    }
    // Cleared before the release, which may destroy this layout; after it no member may be
    // touched.
    layoutBeingApplied = nullptr;
    release();
    return true;
}

// Applies the first state whose identifier matches the window's factory. The answer is true only
// if the factory gives back this same window, as one for a single-window kind can; if it makes
// another window, the answer is false although a window was restored.
bool UWindowLayout::restoreWindow(int32 context, UWindow* window)
{
    UWindowManager* manager = UWindowManager::instance();
    UWindowFactory* factory = window ? manager->findFactoryForWindow(window) : nullptr;
    if (!factory) {
        layoutBeingApplied = nullptr;
        return false;
    }
    layoutBeingApplied = this;
    const char* factoryID = factory->getFactoryID();
    UWindowState* found = nullptr;
    for (int32 i = 0; factoryID && i < states.getCount() && !found; ++i)
        if (getState(i)->getFactoryID().compare(factoryID) == 0)
            found = getState(i);
    if (!found) {
        layoutBeingApplied = nullptr;
        return false;
    }
    // Set before the factory runs, so the window and its state are already paired if the layout is
    // applied later. The pair lasts until an apply uses it, the window closes or it is cleared.
    pendingRestore.set(window, found);
    manager->setBusy(true);
    UWindow* result = nullptr;
    if (UWindowFactory* maker = manager->findFactory(found->getFactoryID().text()); maker && found->getState()) {
        found->getState()->rewindAllLists();
        result = maker->restoreWindow(*found->getState(), context);
        if (result && !result->isMinimized())
            result->bringToFront();
    }
    manager->setBusy(false);
    layoutBeingApplied = nullptr;
    return result != nullptr && result == window;
}

// ---- attribute form --------------------------------------------------------------------

bool UWindowLayout::storeAttributes(FAttributes& attributes)
{
    attributes.setString("Name", name);
    for (int32 i = 0; i < states.getCount(); ++i) {
        auto* set = new FAttributes;
        getState(i)->storeAttributes(*set);
        attributes.appendSubAttributes("Window States", set);
    }
    for (int32 index : zOrder)
        attributes.appendInt("Z-Order", index);
    // The screen size and the lock are stored only when present; restoreAttributes reads a missing
    // entry as 0 or unlocked.
    if (screenWidth > 0)
        attributes.setInt("ScreenWidth", screenWidth);
    if (screenHeight > 0)
        attributes.setInt("ScreenHeight", screenHeight);
    if (isLocked())
        attributes.setInt("Locked", 1);
    attributes.setInt("ID", id);
    return true;
}

bool UWindowLayout::restoreAttributes(FAttributes& attributes)
{
    // A layout from outside is bounded like a binary record: nothing of a
    // layout with too many states is taken.
    if (attributes.countList("Window States") > kMaxStates || attributes.countList("Z-Order") > kMaxStates)
        return false;
    attributes.getString("Name", name);
    states.removeAll();
    attributes.resetList("Window States");
    while (FAttributes* set = attributes.nextSubAttributes("Window States")) {
        auto* state = new UWindowState;
        state->restoreAttributes(*set);
        states.append(state);
        // Each set handed out by the list carries a reference for the reader, given back once the
        // state has taken what it needs.
        set->release();
    }
    zOrder.clear();
    attributes.resetList("Z-Order");
    // The count is taken beforehand and limits the loop; an entry that cannot be read as an
    // integer ends it early, keeping the indexes read so far.
    for (int32 i = attributes.countList("Z-Order"); i > 0; --i) {
        int64 value = 0;
        if (!attributes.nextInt("Z-Order", value))
            break;
        zOrder.push_back(int32(value));
    }
    int64 value = 0;
    screenWidth = attributes.getInt("ScreenWidth", value) ? int32(value) : 0;
    screenHeight = attributes.getInt("ScreenHeight", value) ? int32(value) : 0;
    // The answer of getInt is tested first because "value" may still hold the number of an earlier
    // entry. A missing entry clears the lock, whereas a missing "ID" below leaves the present id.
    setFlag(kLocked, attributes.getInt("Locked", value) && value != 0);
    if (attributes.getInt("ID", value))
        id = int32(value);
    flags = int16(flags | kCaptured);
    return true;
}

// ---- binary record ---------------------------------------------------------------------

bool UWindowLayout::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    // The order of the fields is the format, and readArchive must follow it step by step: version,
    // name, state count, states, z-order count, z-order, flags, screen size. The first failed
    // write stops the ones after it through "ok". The id is stored only in the attribute form.
    bool ok = stream->writeInt32(kVersion) && name.writeArchive(archive) && stream->writeInt32(states.getCount());
    for (int32 i = 0; ok && i < states.getCount(); ++i) {
        auto* set = new FAttributes;
        getState(i)->storeAttributes(*set);
        FBinArchive writer(stream, true);
        ok = writer.write(set);
        set->release();
    }
    ok = ok && stream->writeInt32(int32(zOrder.size()));
    for (size_t i = 0; ok && i < zOrder.size(); ++i)
        ok = stream->writeInt32(zOrder[i]);
    ok = ok && stream->writeInt16(flags) && stream->writeInt32(screenWidth) && stream->writeInt32(screenHeight);
    if (!ok)
        archive.setError(FArchive::kBadStream);
    return ok;
}

bool UWindowLayout::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    auto fail = [&archive] {
        archive.setError(FArchive::kBadStream);
        return false;
    };
    // The old contents go before the first read, so a record that fails partway leaves the layout
    // with what was read up to then, not with its former states.
    states.removeAll();
    zOrder.clear();
    int32 version = 0;
    // Versions below 3 are refused. Version 3 has a byte order after the version and states in the
    // old form, later ones store attribute sets, and the screen size is present only above version
    // 4.
    if (!stream->readInt32(version) || version < 3)
        return fail();
    int16 byteOrder = 0;
    if (version == 3 && !stream->readInt16(byteOrder))
        return fail();
    if (!name.readArchive(archive))
        return false;
    int32 count = 0;
    if (!stream->readInt32(count) || count < 0 || count > kMaxStates)
        return fail();
    int64 legacyBytes = 0;
    for (int32 i = 0; i < count; ++i) {
        auto* state = new UWindowState;
        // Appended before it is read, so the list already owns the state on every early return
        // below.
        states.append(state);
        if (version == 3) {
            if (!state->readArchive(archive))
                return fail();
            // The byte order stands once in the record but is needed with each state's old bytes,
            // so it is copied into each.
            state->getLegacyData().byteOrder = byteOrder;
            // The old bytes of one layout stay within what a whole list may hold.
            legacyBytes += state->getLegacyData().getSize();
            if (legacyBytes > UWindowManager::kMaxListBytes)
                return fail();
            continue;
        }
        auto* set = new FAttributes;
        bool read = false;
        {
            FBinArchive reader(stream, false, &archive);
            reader.setClassFilter(isLayoutDataClass);
            read = reader.readAttributes(set);
        }
        if (read)
            state->restoreAttributes(*set);
        // Released before the result is tested, so the set is given back on failure as well.
        set->release();
        if (!read)
            return fail();
    }
    int32 entries = 0;
    // There can be no more entries than states: with three states a count of 4 is refused. The
    // entries themselves are not compared with the list here; apply checks them when it uses them.
    if (!stream->readInt32(entries) || entries < 0 || entries > count)
        return fail();
    for (int32 i = 0; i < entries; ++i) {
        int32 entry = 0;
        if (!stream->readInt32(entry))
            return fail();
        zOrder.push_back(entry);
    }
    if (!stream->readInt16(flags))
        return fail();
    // For versions 3 and 4 the size members keep the values they had before the call.
    if (version > 4 && (!stream->readInt32(screenWidth) || !stream->readInt32(screenHeight)))
        return fail();
    return true;
}
