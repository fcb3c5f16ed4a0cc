/*
 * Folds and unfolds a content view below a title strip by resizing the section around it. Clicks,
 * the start style and the group operations all end in setExpanded, which adds or removes the
 * content, sets the new frame and then tells the nearest expand-aware ancestor. placeSubView works
 * the other way round: when the content is resized, the section follows. The content's reference
 * belongs to the sub-view list while it is shown and to the section while it is not.
 */
#include "gui/layout/UExpandView.h"

#include "containers/CmArray.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/graphics/URect.h"
#include "gui/values/IController.h"
#include "skin/UIWizard.h"

namespace {

constexpr int32 kOptionKey = 2;
constexpr int32 kCommandKey = 4;

}  // namespace

// The frame passed in is the collapsed one: its height becomes the height of the strip, so a frame
// 200 by 20 gives a strip of 20.
UExpandView::UExpandView(const URect& frame, int32 expandStyle, const char* title)
    : UView(frame), style(expandStyle), collapsedHeight(frame.getHeight())
{
    if (style & kTitle)
        addSubView(new ULabel(URect(5, 0, 40, 20), title, 1, ULabel::kSizeToText));
}

UExpandView::~UExpandView()
{
    // A content shown is a sub-view and goes with the sub-view list.
    if (content && content->getParent() != this)
        content->release();
    if (controller)
        controller->release();
}

CmObject* UExpandView::clone() const
{
    auto* copy = new UExpandView(getFrame(), style & ~kTitle, nullptr);
    copy->style = style;
    // The original may be expanded, and then the frame given to the constructor is higher than the
    // strip.
    copy->collapsedHeight = collapsedHeight;
    copy->templateName = templateName;
    copy->id = id;
    copy->controller = controller;
    if (controller)
        controller->addRef();
    // The copy shares the content but never shows it as its own sub-view.
    copy->content = content;
    if (content)
        content->addRef();
    return copy;
}

void UExpandView::setTemplate(const char* name, IController* newController)
{
    if (!templateName.isEmpty() || controller)
        return;
    templateName = name ? name : "";
    controller = newController;
    if (controller)
        controller->addRef();
    // Comes last because an expansion builds the content from the name and controller stored
    // above.
    if (style & kStartExpand)
        setExpanded(true);
}

void UExpandView::setContentView(UView* view)
{
    if (content || !view)
        return;
    content = view;
    if (style & kStartExpand)
        setExpanded(true);
}

void UExpandView::setSectionFrame(const URect& rect)
{
    if (UView* parent = getParent())
        parent->placeSubView(this, rect, true);
    else
        setFrame(rect, true);
}

bool UExpandView::setExpanded(bool state)
{
    if (state == expanded)
        return true;
    if (!state)
    {
        if (!content)
            return false;
        removeSubView(content);
        // The removal gives the content's reference back to the section. With a controller the
        // content is dropped here and rebuilt later; one handed over without a controller is kept,
        // as nothing could rebuild it.
        if (!(style & kStaticExpand) && controller)
        {
            FMessage message("Reset State");
            message.setObjectAttr("Parent", this, 0);
            controller->notify(&message);
            content->release();
            content = nullptr;
        }
        const URect& frame = getFrame();
        setSectionFrame(URect(frame.left, frame.top, frame.right, frame.top + collapsedHeight));
    }
    else
    {
        if (!content)
        {
            if (!controller)
                return false;
            content = UIWizard::instance()->createTemplateView(templateName.text(), controller, nullptr);
            if (!content)
                return false;
        }
        const URect& old = content->getFrame();
        // With a strip of 20, a width of 200 and a content 150 high this is (0, 20, 200, 170).
        content->setFrame(URect(0, collapsedHeight, getWidth(), collapsedHeight + old.getHeight()), true);
        addSubView(content);  // the list takes the section's reference
        suspendSubViewLayout(true);
        sizeToContent(0, 0);
        suspendSubViewLayout(false);
    }
    invalidateAll();
    // Set after the resizing: during an expansion placeSubView still sees false and does not
    // resize the section a second time.
    expanded = state;
    if (UView* aware = findExpandAwareParent())
    {
        FMessage message("expandStateChanged");
        message.setObjectAttr("sibling", this, 0);
        message.setIntAttr("state", state ? 1 : 0);
        aware->notify(&message);
    }
    return true;
}

void UExpandView::toggleByUser(bool state)
{
    // Command is tested first, so it wins when both keys are down.
    const int32 modifiers = UController::getKeyModifiers();
    if (modifiers & kCommandKey)
        setExpanded(state);
    else if (modifiers & kOptionKey)
        setAllExpanded(state);
    else if (state)
        expandExclusive();
    else
        setExpanded(state);
}

UView* UExpandView::findExpandAwareParent()
{
    for (UView* ancestor = getParent(); ancestor; ancestor = ancestor->getParent())
    {
        FMessage message("UExpandViewAware");
        if (ancestor->notify(&message) == 1)
            return ancestor;
    }
    return nullptr;
}

bool UExpandView::hasExpandSiblings(CmArray& list)
{
    // Without an aware ancestor the list stays empty for the callers here. They test its count,
    // since the result is false for one section as well as for none.
    if (UView* aware = findExpandAwareParent())
        aware->findSubViewsOfClass("UExpandView", list, true);
    return list.getCount() > 1;
}

void UExpandView::expandExclusive()
{
    CmArray sections;
    hasExpandSiblings(sections);
    if (sections.getCount() == 0)
    {
        setExpanded(true);
        return;
    }
    for (int32 i = 0; i < sections.getCount(); i++)
    {
        auto* section = static_cast<UExpandView*>(sections.at(i));
        section->setExpanded(section == this);
    }
}

void UExpandView::setAllExpanded(bool state)
{
    CmArray sections;
    hasExpandSiblings(sections);
    if (sections.getCount() == 0)
    {
        setExpanded(state);
        return;
    }
    for (int32 i = 0; i < sections.getCount(); i++)
        static_cast<UExpandView*>(sections.at(i))->setExpanded(state);
}

bool UExpandView::onMouseDown(const UPoint& point)
{
    const bool handled = UView::onMouseDown(point);
    // Sub-views get the click first. With a strip of 20 a click at v = 19 toggles and one at 20
    // does not.
    if (!handled && !UController::getEditView() && (style & kTitleExpand) && point.v < collapsedHeight)
    {
        toggleByUser(!expanded);
        return true;
    }
    return handled;
}

bool UExpandView::isAncestorOf(const UView* view) const
{
    if (UView::isAncestorOf(view))
        return true;
    // A collapsed section still counts as the owner of its kept content.
    return view && content && content->getParent() != this && (view == content || view->isDescendantOf(content));
}

bool UExpandView::placeSubView(UView* view, const URect& rect, bool redraw)
{
    const bool placed = UView::placeSubView(view, rect, redraw);
    // A content that changes its height takes the section with it: strip 20 and content 80 give a
    // height of 100. A collapsed section keeps its frame.
    if (placed && view && view == content && expanded)
    {
        const URect& frame = getFrame();
        setSectionFrame(URect(frame.left, frame.top, frame.right, frame.top + collapsedHeight + content->getFrame().getHeight()));
    }
    return placed;
}
