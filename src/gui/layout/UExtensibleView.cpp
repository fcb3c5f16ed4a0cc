/*
 * Shows a second view, made from a template, beside a base view while a shared value is positive,
 * and takes it away again when the value drops. The value's change notices arrive in update, which
 * calls extend or retract; both set the frames and size modes of the two parts. With kResize the
 * view and its parents grow and shrink around the base, otherwise the two parts share the existing
 * room. Sizes measured in one step wait in the attributes for a later one: retract and the "Reset
 * Position" message use what extend noted, and extend uses what retract or restoreAttributes left
 * there.
 */
#include "gui/layout/UExtensibleView.h"

#include <algorithm>

#include "archive/FAttributes.h"
#include "core/FMessage.h"
#include "gui/controls/USeparatorView.h"
#include "gui/layout/URowColumn.h"
#include "gui/values/IController.h"
#include "gui/values/UValue.h"
#include "gui/views/UWindow.h"
#include "skin/FlagWords.h"
#include "skin/UIWizard.h"

namespace {

// The entry with the null word ends the table. "inv" has two effects: without "separator" it swaps
// which part keeps its size, with "separator" it only changes the separator's style.
constexpr FlagWord extensibleOptionWords[] = {
    {"separator", UExtensibleView::kSeparator}, {"inv", UExtensibleView::kInv},
    {"resize", UExtensibleView::kResize},       {"top", UExtensibleView::kTop},
    {"bottom", UExtensibleView::kBottom},       {"left", UExtensibleView::kLeft},
    {"right", UExtensibleView::kRight},         {"full-sep", UExtensibleView::kFullSep},
    {"reset-sep", UExtensibleView::kResetSep},  {"remember-ext", UExtensibleView::kRememberExt},
    {nullptr, 0},
};

// The smallest room either side keeps when the extension takes its room
// from the base.
constexpr int32 kExtensionMinimumRoom = 10;

// The window's drawing waits from the start to the end of a change; a
// window that was not waiting before draws at once afterwards.
class DeferredWindowDrawing
{
public:
    // Does nothing for a view that is not in a UWindow, as when the constructor extends a view
    // that has no parent yet. The earlier state is kept so that a nested change leaves an outer
    // deferral in force.
    explicit DeferredWindowDrawing(UView* view)
    {
        UView* top = view->getWindow();
        window = top && top->isKindOf("UWindow") ? static_cast<UWindow*>(top) : nullptr;
        if (!window)
            return;
        wasDeferred = window->isDrawingDeferred();
        window->setDrawingDeferred(true);
    }
    ~DeferredWindowDrawing()
    {
        if (!window)
            return;
        window->setDrawingDeferred(wasDeferred);
        if (!wasDeferred)
            window->redrawWindow(true);
    }
    // A copy would restore the flag and redraw a second time when it is destroyed.
    DeferredWindowDrawing(const DeferredWindowDrawing&) = delete;
    DeferredWindowDrawing& operator=(const DeferredWindowDrawing&) = delete;

private:
    UWindow* window = nullptr;
    bool wasDeferred = false;
};

URect unionOf(const URect& a, const URect& b)
{
    return URect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

void sendResetState(IController* controller, UView* parent)
{
    FMessage message("Reset State");
    message.setObjectAttr("Parent", parent, 0);
    controller->notify(&message);
}

}  // namespace

// Holds a reference to the value and the controller until the destructor. The base view must fill
// the frame before extend runs, because extend measures it. A value that is already set extends
// the view at once.
UExtensibleView::UExtensibleView(const URect& frame, UValue* value, int32 options, UView* baseView,
                                 IController* controller, const char* templateName)
    : UView(frame), value(value), options(options), attributes(new FAttributes), baseView(baseView),
      controller(controller), templateName(templateName ? templateName : "")
{
    if (baseView)
    {
        URect local;
        getLocalRect(local);
        baseView->setFrame(local, true);
        baseView->setSizeMode(kAttachAll);
        UView::addSubView(baseView);
    }
    if (controller)
        controller->addRef();
    if (value)
    {
        value->addRef();
        value->addDependent(this);
        if (value->getValue() != 0)
        {
            extend();
            // With kResize extend has just enlarged this view, so the given frame is put back and
            // covers both parts. A frame 300 wide with an extension of 80 grows to 380 and returns
            // to 300.
            if (options & kResize)
                setFrame(frame, false);
        }
    }
    // storeAttributes writes the two rectangles only without a separator and the remembered state
    // only with kRememberExt, so a view with just a separator has nothing to keep.
    if (!(options & kSeparator) || (options & kRememberExt))
        setFlag(kPersistent, true);
}

UExtensibleView::~UExtensibleView()
{
    if (value)
    {
        value->removeDependent(this);
        value->release();
    }
    if (controller)
        controller->release();
    attributes->release();
}

// The copy is built without a value, so its constructor does not extend it and its base copy fills
// the whole frame. The value is attached afterwards, with a reference and a dependency of the
// copy's own.
CmObject* UExtensibleView::clone() const
{
    UView* baseCopy = baseView ? static_cast<UView*>(baseView->clone()) : nullptr;
    auto* copy = new UExtensibleView(getFrame(), nullptr, options, baseCopy, controller, templateName.text());
    copy->attributes->release();
    copy->attributes = new FAttributes(*attributes);
    if (value)
    {
        copy->value = value;
        value->addRef();
        value->addDependent(copy);
    }
    return copy;
}

int32 UExtensibleView::parseOptions(const char* words)
{
    return parseFlagWords(words, extensibleOptionWords);
}

// The first match in the order left, right, bottom, top wins, so "top left" counts as left.
// Without a side the result is 0, and the extent methods then treat the view like top or bottom.
int32 UExtensibleView::sideOptions() const
{
    for (int32 side : {kLeft, kRight, kBottom, kTop})
        if (options & side)
            return side;
    return 0;
}

// The extent in the direction in which the two parts lie next to each other: the width for left
// and right, else the height. acrossExtent gives the other one.
int32 UExtensibleView::alongExtent(const URect& rect) const
{
    const int32 side = sideOptions();
    return side == kLeft || side == kRight ? rect.getWidth() : rect.getHeight();
}

int32 UExtensibleView::acrossExtent(const URect& rect) const
{
    const int32 side = sideOptions();
    return side == kLeft || side == kRight ? rect.getHeight() : rect.getWidth();
}

// Relies on the view holding nothing but the base, one extension and perhaps a separator. Null
// means the view is retracted.
UView* UExtensibleView::findExtension() const
{
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
        if (view != baseView && !view->isKindOf("USeparatorView"))
            return view;
    return nullptr;
}

// Does nothing if there is already a second sub view, so a value going from 1 to 2 has no effect.
// It also needs a controller, a base view and a template that yields a view; these checks come
// before drawing is deferred, so a failed call changes nothing.
void UExtensibleView::extend()
{
    if (!controller || countSubViews() > 1 || !baseView)
        return;
    UView* extension = UIWizard::instance()->createTemplateView(templateName.text(), controller, nullptr);
    if (!extension)
        return;
    DeferredWindowDrawing deferred(this);
    invalidateAll();

    const int32 extW = extension->getFrame().getWidth();
    const int32 extH = extension->getFrame().getHeight();
    const int32 W = getWidth();
    const int32 H = getHeight();
    const bool inv = (options & kInv) && !(options & kSeparator);
    const bool resize = (options & kResize) != 0;
    const int32 side = sideOptions();
    // Noted before the layout, which may stretch the base across; retract needs the old size to
    // undo that.
    attributes->setInt("baseDefSize", acrossExtent(baseView->getFrame()));

    // With kResize both parts take the larger across size. A base of 200 by 100 with an extension
    // of 80 by 150 on the right gives a base of 200 by 150, an extension from 200 to 280 and a
    // whole of 280 by 150.
    const int32 m = std::max(H, extH);
    const int32 u = std::max(W, extW);
    URect e(0, 0, 0, 0);
    URect b(0, 0, W, H);
    uint32 extensionMode = 0;
    uint32 baseMode = 0;
    switch (side)
    {
    case kLeft:
        e = resize ? URect(0, 0, extW, m) : URect(0, 0, std::min(extW, W - kExtensionMinimumRoom), H);
        b = resize ? URect(extW, 0, W + extW, m) : b;
        extensionMode = 0xb00;
        baseMode = 0xe00;
        break;
    case kRight:
        // Without kResize the base keeps at least kExtensionMinimumRoom: in a view 60 wide an
        // extension of 80 starts at 10 and gets 50. The base rectangle is cut to the rest further
        // down.
        e = resize ? URect(W, 0, W + extW, m) : URect(std::max(W - extW, kExtensionMinimumRoom), 0, W, H);
        b = resize ? URect(0, 0, W, m) : b;
        extensionMode = 0xe00;
        baseMode = 0xb00;
        break;
    case kBottom:
        e = resize ? URect(0, H, u, H + extH) : URect(0, std::max(H - extH, kExtensionMinimumRoom), W, H);
        b = resize ? URect(0, 0, u, H) : b;
        extensionMode = 0xd00;
        baseMode = 0x700;
        break;
    case kTop:
        e = resize ? URect(0, 0, u, extH) : URect(0, 0, W, std::min(extH, H - kExtensionMinimumRoom));
        b = resize ? URect(0, extH, u, H + extH) : b;
        extensionMode = 0x700;
        baseMode = 0xd00;
        break;
    default:
        break;
    }
    // Only one part gets the size mode that belongs to the side: the extension, or the base when
    // inv is set. The other part is attached on all sides below.
    if (side != 0)
    {
        if (inv)
            baseView->setSizeMode(baseMode);
        else
            extension->setSizeMode(extensionMode);
    }
    if (resize)
    {
        const URect all = unionOf(b, e);
        // The top left corner stays where it is, so for left and top the base moves inside the
        // view instead of the view moving outwards.
        URect grown(getFrame().left, getFrame().top, getFrame().left + all.getWidth(),
                    getFrame().top + all.getHeight());
        // Both parts get explicit frames right after this, so the growth itself must not lay them
        // out.
        suspendSubViewLayout(true);
        growTo(this, grown);
        suspendSubViewLayout(false);
    }
    else
    {
        // The base gets what the extension leaves over: 200 wide less an extension from 120 to 200
        // leaves 0 to 120.
        getLocalRect(b);
        b.subtract(e);
    }
    (inv ? extension : baseView)->setSizeMode(kAttachAll);
    baseView->setFrame(b, true);
    extension->setFrame(e, true);
    UView::addSubView(extension);

    USeparatorView* separator = nullptr;
    if ((options & kSeparator) && side != 0)
    {
        int32 style = (options & kFullSep) ? 0x40 : 0x140;
        if (options & kInv)
            style |= 0x20;
        if (options & kResetSep)
            style |= USeparatorView::kResetDoubleClick;
        style |= side == kLeft ? 0x10 : side == kRight ? 0x08 : side == kBottom ? 0x09 : 0x11;
        // The separator is given its two neighbours in their order on screen, left before right
        // and top before bottom.
        const bool extensionFirst = side == kLeft || side == kTop;
        separator = new USeparatorView(extensionFirst ? extension : baseView, extensionFirst ? baseView : extension,
                                       style, nullptr);
        UView::addSubView(separator);
    }
    // Measured on the extension as laid out, not on the template, so a size cut down to fit
    // becomes the default that "Reset Position" returns to.
    const int32 defSize = alongExtent(extension->getFrame());
    attributes->setInt("defSize", defSize);
    if (options & kRememberExt)
    {
        int32 lastSize = 0;
        // The distance is the present size less the wanted one, as in notify: a default of 80 and
        // a remembered 120 give -40. Without a separator the remembered size is not applied.
        if (separator && attributes->getInt("lastExtendedSize", lastSize) && lastSize != defSize)
            separator->moveBy(defSize - lastSize, true);
        if (FAttributes* saved = attributes->getMember("extendedAttributes"))
            extension->restoreViewState(*saved);
    }
    // The remembered state is used up here; the next retract notes it afresh.
    attributes->remove("lastExtendedSize");
    attributes->remove("extendedAttributes");
    // Sent last, when the controller can find the extension in place with its final frame and
    // state.
    FMessage added("View Added");
    controller->notify(&added);
}

// Undoes extend: removes all but the base, then gives the base the whole view again. With kResize
// the view and its parents shrink first.
void UExtensibleView::retract()
{
    DeferredWindowDrawing deferred(this);
    invalidateAll();
    // Collected first, because removing a view during the walk would break the step to its next
    // sibling.
    std::vector<UView*> others;
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
        if (view != baseView)
            others.push_back(view);
    for (UView* view : others)
    {
        if (controller && !view->isKindOf("USeparatorView"))
        {
            // The controller is told while the extension is still a sub view and alive; it is
            // removed and released only afterwards.
            sendResetState(controller, view);
            if (options & kRememberExt)
            {
                attributes->setInt("lastExtendedSize", alongExtent(view->getFrame()));
                auto* state = new FAttributes;
                // setObject takes over the new reference; when there is nothing to store it is
                // released here instead.
                if (view->storeViewState(*state))
                    attributes->setObject("extendedAttributes", state, true);
                else
                    state->release();
            }
        }
        UView::removeSubView(view);
        view->release();
    }
    attributes->remove("defSize");
    if (!baseView)
        return;
    if (options & kResize)
    {
        const URect& frame = getFrame();
        URect rect(frame.left, frame.top, frame.left + baseView->getFrame().getWidth(),
                   frame.top + baseView->getFrame().getHeight());
        // Along the side the base keeps its present size, but across it returns to the size noted
        // by extend. In the example of 200 by 150 the noted 100 gives 200 by 100 again.
        int32 baseDefSize = 0;
        if (attributes->getInt("baseDefSize", baseDefSize) && baseDefSize > 0)
        {
            const int32 side = sideOptions();
            if (side == kLeft || side == kRight)
                rect.bottom = rect.top + baseDefSize;
            else
                rect.right = rect.left + baseDefSize;
        }
        suspendSubViewLayout(true);
        growTo(this, rect);
        baseView->setFrame(URect(0, 0, rect.getWidth(), rect.getHeight()), true);
        baseView->setSizeMode(kAttachAll);
        suspendSubViewLayout(false);
    }
    else
    {
        URect local;
        getLocalRect(local);
        baseView->setFrame(local, true);
        baseView->setSizeMode(kAttachAll);
    }
}

// Sizes the view and its parents together and writes the size actually reached back to rect, which
// may differ from the one asked for. The left and top of rect stay as given.
void UExtensibleView::growTo(UView* view, URect& rect)
{
    int32 dx = rect.getWidth() - view->getFrame().getWidth();
    int32 dy = rect.getHeight() - view->getFrame().getHeight();
    growChain(view, dx, dy);
    rect.right = rect.left + view->getFrame().getWidth();
    rect.bottom = rect.top + view->getFrame().getHeight();
}

// Climbs to the window or the topmost view, resizes that first and then each view on the way back
// down. dx and dy return what the top really took: if 80 is asked and the window grows by 50,
// every view below grows by 50.
void UExtensibleView::growChain(UView* view, int32& dx, int32& dy)
{
    UView* parent = view->getParent();
    if (!parent || view->isKindOf("UWindow"))
    {
        const URect before(view->getFrame());
        view->setFrame(URect(before.left, before.top, before.right + dx, before.bottom + dy), true);
        dx = view->getFrame().getWidth() - before.getWidth();
        dy = view->getFrame().getHeight() - before.getHeight();
        return;
    }
    // Out of the parent while the parent grows, so that the parent's size
    // modes leave it alone; back in at the same place among its siblings.
    const int32 place = parent->indexOfSubView(view);
    parent->removeSubView(view);
    growChain(parent, dx, dy);
    const URect& r = view->getFrame();
    view->setFrame(URect(r.left, r.top, r.right + dx, r.bottom + dy), true);
    if (parent->isA("URowColumn"))
        static_cast<URowColumn*>(parent)->insertSubViewAt(view, place);
    else
        parent->insertSubView(std::min(place, parent->countSubViews()), view);
}

// Code 1 is a change of the value, code 2 its end. The null test matters once the value is gone,
// since a null subject would then match it.
void UExtensibleView::update(CmObject* subject, int32 code)
{
    if (!subject || subject != value)
        return;
    if (code == 1)
    {
        if (value->getValue() < 1)
            retract();
        else
            extend();
    }
    else if (code == 2)
    {
        // The value is going away: its reference goes with it.
        value->removeDependent(this);
        value = nullptr;
    }
}

int32 UExtensibleView::notify(FMessage* message)
{
    if (message && message->is("Reset Position"))
    {
        int32 defSize = 0;
        auto* separator = message->getObjectAttr("Separator");
        UView* extension = findExtension();
        // Only a separator's request with a known default size is handled here, and it counts as
        // handled even if the size is already right. Anything else goes to UView.
        if (attributes->getInt("defSize", defSize) && defSize > 0 && separator &&
            separator->isKindOf("USeparatorView") && extension)
        {
            const int32 current = alongExtent(extension->getFrame());
            if (current != defSize)
                static_cast<USeparatorView*>(separator)->moveBy(current - defSize, true);
            return 1;
        }
    }
    return UView::notify(message);
}

// The remembered size and state are written only while retracted, since extend has used them up by
// then and the live extension holds the current ones.
bool UExtensibleView::storeAttributes(FAttributes& stored)
{
    UView* extension = findExtension();
    if (!(options & kSeparator) && extension && baseView)
    {
        URect baseRect(baseView->getFrame());
        URect extensionRect(extension->getFrame());
        stored.storeObject("BaseViewRect", &baseRect);
        stored.storeObject("ExtendedViewRect", &extensionRect);
    }
    if ((options & kRememberExt) && !extension)
    {
        int32 lastSize = 0;
        if (attributes->getInt("lastExtendedSize", lastSize))
            stored.setInt("lastExtendedSize", lastSize);
        if (FAttributes* saved = attributes->getMember("extendedAttributes"))
        {
            // The state now belongs to two attribute sets, and setObject takes over one reference,
            // so one is added for it.
            saved->addRef();
            stored.setObject("extendedAttributes", saved, true);
        }
    }
    return true;
}

// The remembered size and state are only put aside for the next extend. The rectangles are applied
// at once, which requires the view to be extended already and both to be stored.
bool UExtensibleView::restoreAttributes(FAttributes& stored)
{
    if (options & kRememberExt)
    {
        int32 lastSize = 0;
        if (stored.getInt("lastExtendedSize", lastSize))
            attributes->setInt("lastExtendedSize", lastSize);
        if (FAttributes* saved = stored.getMember("extendedAttributes"))
        {
            saved->addRef();
            attributes->setObject("extendedAttributes", saved, true);
        }
    }
    UView* extension = findExtension();
    if (!(options & kSeparator) && extension && baseView && stored.contains("BaseViewRect") &&
        stored.contains("ExtendedViewRect"))
    {
        URect baseRect;
        URect extensionRect;
        stored.restoreObject("BaseViewRect", &baseRect);
        stored.restoreObject("ExtendedViewRect", &extensionRect);
        // Both frames are set as a pair, without a layout in between that could shift the first
        // one.
        suspendSubViewLayout(true);
        baseView->setFrame(baseRect, true);
        extension->setFrame(extensionRect, true);
        suspendSubViewLayout(false);
    }
    return true;
}
