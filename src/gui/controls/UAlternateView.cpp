/*
 * Switches between sub-views by the value of the bound UValue. Each route to a new page ends in
 * update with code 1: a change of the value, an added sub-view and attaching to a parent all go
 * there. update then lets showSelected show one page, hide the others and, if the style asks for
 * it, resize this view and its ancestors from the inside out. Without a bound value update returns
 * at once, so no page is picked.
 */
#include "gui/controls/UAlternateView.h"

#include <algorithm>
#include <cstring>

#include "containers/CmLinkedList.h"
#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/layout/URowColumn.h"
#include "gui/values/IController.h"
#include "gui/values/UValue.h"
#include "gui/views/UWindow.h"
#include "skin/FControlNode.h"
#include "skin/FlagWords.h"
#include "skin/UIWizard.h"

namespace {

// The entry with the null word marks the end of the table.
constexpr FlagWord alternativeStyleWords[] = {
    {"resizeToChild", UAlternateView::kResizeToChild},
    {"resizeParents", UAlternateView::kResizeParents},
    {"alwaysActive", UAlternateView::kAlwaysActive},
    {"limitLast", UAlternateView::kLimitLast},
    {nullptr, 0},
};

const FInitializer alternateViewRegistration(UAlternateView::registerControlClass, "UAlternateView", nullptr);

}  // namespace

UAlternateView::UAlternateView(const URect& frame, UValue* value, int32 style)
    : UControl(frame, nullptr, value), alternateStyle(style)
{
    // With this style the view is enabled once here, and update never copies the value's enabled
    // state onto it.
    if (style & kAlwaysActive)
        UView::setEnabled(true);
}

UAlternateView::~UAlternateView() = default;

CmObject* UAlternateView::clone() const
{
    auto* copy = new UAlternateView(getFrame(), getValue(), alternateStyle);
    copy->setName(getName().text());
    return copy;
}

void UAlternateView::update(CmObject* subject, int32 code)
{
    // The null test comes first because an unbound view has a null value too, and addSubView and
    // attached pass that null in. showSelected relies on it and uses the value unchecked.
    if (!subject || subject != getValue())
        return;
    if (code != 1)
    {
        UControl::update(subject, code);
        return;
    }
    if (!(alternateStyle & kAlwaysActive))
        setViewEnabled(getValue()->isEnabled());
    // showSelected needs at least one sub-view for its fallback to the last page.
    if (countSubViews() == 0)
        return;
    showSelected();
    if (UWindow* window = getControlWindow())
        window->redrawWindow(true);
}

void UAlternateView::showSelected()
{
    UValue* value = getValue();
    const int32 selected = value->getValue();
    // The first sub-view stands for the minimum: with a minimum of 2 and a value of 3 the second
    // sub-view is shown.
    int32 position = value->getMin();
    UView* shown = nullptr;
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view), ++position)
    {
        if (position == selected)
        {
            view->show();
            view->setEnabled(true);
            shown = view;
            continue;
        }
        // The focus is dropped before the page is hidden and disabled, so keys do not go on to a
        // view that is no longer seen.
        dropFocusInside();
        view->hide();
        view->setEnabled(false);
    }
    // No position matched, for example value 7 with three pages from 0. The loop has hidden the
    // last page along with the rest, so it is shown again here. The list is not empty, as update
    // has checked.
    if (!shown && (alternateStyle & kLimitLast))
    {
        shown = getLastSubView();
        shown->show();
        shown->setEnabled(true);
    }
    if (!(alternateStyle & kResizeToChild))
        return;
    // The right and bottom edges are used, not the width and height, so a margin before the page
    // counts: a page from 10 to 110 needs a width of 110. With no page shown the view shrinks to
    // nothing.
    const int32 width = shown ? shown->getFrame().right : 0;
    const int32 height = shown ? shown->getFrame().bottom : 0;
    const URect& frame = getFrame();
    // Layout of the sub-views is suspended around the resize, because the new size was taken from
    // the page and must not change the page in turn.
    suspendSubViewLayout(true);
    setFrame(URect(frame.left, frame.top, frame.left + width, frame.top + height), true);
    suspendSubViewLayout(false);
    if (alternateStyle & kResizeParents)
        resizeAncestors();
}

void UAlternateView::dropFocusInside()
{
    // Both the controller and the window keep a focus view, so both are cleared before the view
    // itself hears of the loss.
    UView* focus = UController::getFocusView();
    if (!focus || !focus->isDescendantOf(this))
        return;
    if (UController* controller = UController::getController())
        controller->setFocusView(UController::kClearFocus);
    UView* window = focus->getWindow();
    if (window && window->isKindOf("UWindow"))
        static_cast<UWindow*>(window)->setFocusView(nullptr);
    focus->onFocusLost();
}

void UAlternateView::resizeAncestors()
{
    // The walk goes from the parent outwards, so every ancestor is fitted to children that already
    // have their new size.
    for (UView* ancestor = getParent(); ancestor; ancestor = ancestor->getParent())
    {
        ancestor->suspendSubViewLayout(true);
        if (ancestor->isA("URowColumn"))
            static_cast<URowColumn*>(ancestor)->layout();
        else
        {
            fitToSubViews(ancestor, 0, 0);
            ancestor->invalidateAll();
        }
        ancestor->suspendSubViewLayout(false);
    }
    UView* window = getWindow();
    if (!window || !window->isKindOf("UWindow"))
        return;
    CmLinkedList controls;
    window->findSubViewsOfClass("UDialogControl", controls, true);
    for (int32 i = 0; i < controls.getCount(); ++i)
        if (auto* control = static_cast<UView*>(controls.at(i)))
            control->onSizeChanged(control->getBounds());
}

void UAlternateView::fitToSubViews(UView* view, int32 extraH, int32 extraV)
{
    if (!view || view->countSubViews() == 0)
        return;
    // An inside-out rectangle is the start of the union: the first sub-view's edges replace all
    // four sides, as long as coordinates stay within 30000.
    URect all(30000, 30000, -30000, -30000);
    for (UView* sub = view->getFirstSubView(); sub; sub = view->getNextSubView(sub))
    {
        const URect& r = sub->getFrame();
        all = URect(std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                    std::max(all.bottom, r.bottom));
    }
    const URect& frame = view->getFrame();
    const URect& bounds = view->getBounds();
    URect fitted = frame;
    // Only the right and bottom edges move. The last term adds what the frame has beyond the
    // bounds, such as a border: top 10, lowest sub-view edge 30, no extra, frame height 50 and
    // bounds height 46 give 10 + 30 + 4 = 44.
    if (extraV >= 0)
        fitted.bottom = frame.top + all.bottom + extraV + (frame.getHeight() - bounds.getHeight());
    if (extraH >= 0)
        fitted.right = frame.left + all.right + extraH + (frame.getWidth() - bounds.getWidth());
    if (fitted != frame)
        view->setFrame(fitted, false);
}

int32 UAlternateView::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("Wheel"))
        return 0;
    int32 position = getValue()->getValue();
    // Counts down from the value, so value 2 reaches the third sub-view. A negative value, or one
    // past the end of the list, never meets 0 and the message goes to the control.
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view), --position)
        if (position == 0)
            return view->notify(message);
    return UControl::notify(message);
}

bool UAlternateView::addSubView(UView* view)
{
    const bool added = UControl::addSubView(view);
    update(getValue(), 1);
    return added;
}

bool UAlternateView::attached(UView* newParent)
{
    update(getValue(), 1);
    return UControl::attached(newParent);
}

UView* UAlternateView::getShownView() const
{
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
        if (view->isShown())
            return view;
    return nullptr;
}

int32 UAlternateView::parseStyle(const char* words)
{
    return parseFlagWords(words, alternativeStyleWords);
}

UView* UAlternateView::create(FControlNode* node, IController* controller)
{
    if (!node)
        return nullptr;
    // Without a controller the view is made with no value.
    UValue* value = controller ? controller->findValue(node->getName() ? node->getName() : "") : nullptr;
    int32 style = 0;
    FString words;
    if (node->copyAttribute("style", words))
    {
        // This path has always looked for "resizeToParents", where the
        // element's word is "resizeParents".
        if (std::strstr(words.text(), "resizeToChild"))
            style |= kResizeToChild;
        if (std::strstr(words.text(), "resizeToParents"))
            style |= kResizeParents;
    }
    return new UAlternateView(node->getRect(), value, style);
}

bool UAlternateView::registerControlClass()
{
    static bool registered = false;
    if (registered)
        return true;
    registered = true;
    UIWizard::registerControlClass("alternative", create);
    return true;
}
