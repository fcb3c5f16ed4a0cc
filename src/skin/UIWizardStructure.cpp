// The structural elements of templates: variants, "set", "controller",
// loops, "mutable", separated groups and row or column frames.
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/bitmaps/UBitmap.h"
#include "gui/controls/URadioGroup.h"
#include "gui/controls/USeparatorView.h"
#include "gui/layout/URowColumn.h"
#include "gui/values/IController.h"
#include "gui/views/UView.h"
#include "skin/FColumnListNode.h"
#include "skin/FColumnNode.h"
#include "skin/FConditionNode.h"
#include "skin/FForLoopNode.h"
#include "skin/FFrameNode.h"
#include "skin/FMutableNode.h"
#include "skin/FSeparatorViewNode.h"
#include "skin/FVariantNode.h"
#include "skin/FViewNode.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

constexpr int32 kFrameKind = 35;
constexpr int32 kRowKind = 36;
constexpr int32 kColumnKind = 37;
constexpr int32 kControllerKind = 40;
constexpr int32 kSeparatedKind = 41;
constexpr int32 kForKind = 43;
constexpr int32 kSetKind = 44;
constexpr int32 kMutableKind = 45;

// The parts of a "|"-separated text, each trimmed of blanks.
std::vector<FString> splitParts(const char* text)
{
    std::vector<FString> parts;
    // Null or empty text gives no parts at all, while a text of blanks alone gives one empty part.
    if (!text || !*text)
        return parts;
    const std::string all(text);
    size_t start = 0;
    while (true)
    {
        const size_t bar = all.find('|', start);
        std::string part = all.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        const size_t first = part.find_first_not_of(" \t\r\n");
        const size_t last = part.find_last_not_of(" \t\r\n");
        // Empty parts are kept so that positions still match: "a | |b" gives "a", "" and "b", and
        // a closing bar adds one more empty part.
        parts.emplace_back(first == std::string::npos ? "" : part.substr(first, last - first + 1).c_str());
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return parts;
}


}  // namespace

// Builds each child element into parent by its kind. Elements without a view of their own, and
// kinds not named here, call back with the same parent, so their content lands beside its
// neighbours.
void UIWizard::buildChildren(UView* parent, FTagNode* node, IController* controller)
{
    if (!parent || !node)
        return;
    for (int32 index = 0; index < node->countChildren(); ++index)
    {
        FTagNode* child = node->getChild(index);
        const int32 kind = child->getTagIndex();
        if (kind == kFrameKind || kind == kRowKind || kind == kColumnKind)
            buildFrame(parent, static_cast<FFrameNode*>(child), controller);
        else if (kind == FTagNode::kVariant)
        {
            // An empty condition counts as true.
            const char* condition = static_cast<FVariantNode*>(child)->getCondition();
            if (!*condition || evaluateCondition(condition, controller))
                buildChildren(parent, child, controller);
        }
        else if (kind == FColumnListNode::kKind || kind == FColumnNode::kKind)
        {
            // The columns of a matrix are read by the matrix itself.
        }
        else if (kind >= FTagNode::kView)
        {
            // This test takes every kind from kView up that no earlier branch caught, so the
            // branches after it see just smaller kinds. A new structural kind at or above kView
            // needs its test before this one.
            auto* viewNode = static_cast<FViewNode*>(child);
            UView* view = buildView(parent, viewNode, controller);
            if (view && !view->isKindOf("URadioGroup"))
                fillView(view, child, controller, takesContentSize(viewNode, view));
        }
        else if (kind == kControllerKind)
        {
            const FString name(replaceVariables(child->getName()));
            // Without a controller, or when it has no sub-controller of that name, the element's
            // whole content is left out rather than built with the outer controller.
            if (IController* sub = controller ? controller->getController(name.text()) : nullptr)
                buildChildren(parent, child, sub);
        }
        else if (kind == kSeparatedKind)
            buildSeparators(parent, static_cast<FSeparatorViewNode*>(child), controller);
        else if (kind == kForKind)
            buildLoop(parent, static_cast<FForLoopNode*>(child), controller);
        else if (kind == kSetKind)
        {
            // The name is listed before the children are built and removed after them, so it holds
            // for this element's content and not for later siblings.
            const FString condition(static_cast<FConditionNode*>(child)->getCondition());
            if (!condition.isEmpty())
                addCondition(condition.text());
            buildChildren(parent, child, controller);
            // The name goes even when it was listed before the element.
            if (!condition.isEmpty())
                removeCondition(condition.text());
        }
        else if (kind == kMutableKind)
        {
            auto* mutableNode = static_cast<FMutableNode*>(child);
            // The names live here while the children are built.
            const std::vector<FString> names = splitParts(mutableNode->getVariables());
            // Names and values pair by position: names "a|b|c" with settings "1|2" give a = "1", b
            // = "2" and c = "". Surplus values are ignored.
            const std::vector<FString> values = splitParts(mutableNode->getSettings());
            int32 pushed = 0;
            for (size_t i = 0; i < names.size(); ++i)
            {
                pushVariable(UIWizardVariable(names[i].text(), i < values.size() ? values[i].text() : ""));
                ++pushed;
            }
            buildChildren(parent, child, controller);
            // The pops must match the pushes, because an enclosing loop reaches its own variable
            // as the last of the list.
            popVariables(pushed);
        }
        else
            buildChildren(parent, child, controller);
    }
}

void UIWizard::fillView(UView* view, FTagNode* node, IController* controller, bool fit)
{
    // While a view is filled its growth moves none of its sub-views: they
    // are placed where the description puts them, and their attach modes
    // are for the finished window.
    const bool held = (view->getFlags() & UView::kLayoutSuspended) != 0;
    view->suspendSubViewLayout(true);
    // A row or column lays its children out once they are all there, not
    // again for each one.
    auto* stack = view->isKindOf("URowColumn") ? static_cast<URowColumn*>(view) : nullptr;
    if (stack)
        stack->holdLayout();
    buildChildren(view, node, controller);
    if (stack)
        stack->releaseLayout();
    // Comes after releaseLayout, so that a row or column has placed its children before they are
    // measured, and before the suspension is lifted, so that the resize moves none of them.
    if (fit)
        view->sizeToContent(0, 0);
    // Puts back the state found on entry, so a view that was already suspended stays so.
    view->suspendSubViewLayout(held);
}

void UIWizard::buildLoop(UView* parent, FForLoopNode* node, IController* controller)
{
    if (!parent || !node)
        return;
    const int32 step = node->getStep();
    // A step that does not move the value would never end; it builds nothing.
    if (step <= 0)
        return;
    const int64 start = node->getRange().h;
    const int64 end = node->getRange().v;
    // From 1 to 4, step 1 gives (3 + 1) / 1 = 4 passes with 1, 2, 3, 4, and step 2 gives 4 / 2 = 2
    // passes with 1 and 3. From 4 to 1 the step is subtracted instead.
    const int64 count = (std::llabs(end - start) + 1) / step;
    const int64 direction = end > start ? step : end < start ? -step : 0;
    const char* condition = node->getCondition();
    const int32 failFlags = node->getStyle();
    const UPoint& offsetStep = node->getOffset();

    pushVariable(UIWizardVariable(node->getVariable(), start));
    UPoint offset(0, 0);
    int64 value = start;
    for (int64 pass = 0; pass < count; ++pass)
    {
        // The loop's variable is the last one again here, as nested loops and mutable elements pop
        // what they pushed. It is set before the condition is tested, so the condition can depend
        // on it.
        variables.back().setValue(value);
        value += direction;
        if (*condition && !evaluateCondition(condition, controller))
        {
            // kFailSkip leaves no gap: the next built pass takes the place this one would have
            // had. kFailSpace moves the offset on and leaves the place free. With neither flag the
            // first failed condition ends the loop; with both, kFailSkip wins.
            if (failFlags & FForLoopNode::kFailSkip)
                continue;
            if (failFlags & FForLoopNode::kFailSpace)
            {
                offset.h += offsetStep.h;
                offset.v += offsetStep.v;
                continue;
            }
            break;
        }
        const int32 before = parent->countSubViews();
        buildChildren(parent, node, controller);
        if (offset.h != 0 || offset.v != 0)
        {
            int32 index = 0;
            // Moves just the views this pass added, relying on new sub-views joining at the end.
            // With an offset step of (0, 20) the passes shift by 0, 20 and 40.
            for (UView* view = parent->getFirstSubView(); view; view = parent->getNextSubView(view), ++index)
            {
                if (index < before)
                    continue;
                URect moved(view->getFrame());
                moved.offset(offset.h, offset.v);
                view->setFrame(moved, false);
            }
        }
        offset.h += offsetStep.h;
        offset.v += offsetStep.v;
    }
    popVariables(1);
}

// Builds the content first, then makes a separator for each pair of neighbours among the views
// this added: three new views give two pairs, one gives none. Sub-views the parent already had are
// left out.
void UIWizard::buildSeparators(UView* parent, FSeparatorViewNode* node, IController* controller)
{
    if (!parent || !node)
        return;
    const int32 before = parent->countSubViews();
    buildChildren(parent, node, controller);
    std::vector<UView*> added;
    int32 index = 0;
    for (UView* view = parent->getFirstSubView(); view; view = parent->getNextSubView(view), ++index)
        if (index >= before)
            added.push_back(view);
    CmObject* image = *node->getBitmap() && description ? description->getBitmap(node->getBitmap()) : nullptr;
    for (size_t i = 1; i < added.size(); ++i)
    {
        UView* separator = new USeparatorView(added[i - 1], added[i], node->getStyle(), image);
        auto* bar = static_cast<USeparatorView*>(separator);
        bar->setFirstMinimum(node->getMinTopLeft());
        bar->setSecondMinimum(node->getMinBottomRight());
        if (controller)
        {
            // The controller may hand back another view to be added instead, or null to leave this
            // pair without a separator. The minimums are set before the call, so it can see them.
            UView* answer = controller->onViewCreated(separator, node);
            if (!answer)
            {
                separator->release();
                continue;
            }
            separator = answer;
        }
        parent->addSubView(separator);
    }
}

void UIWizard::buildFrame(UView* parent, FFrameNode* node, IController* controller)
{
    if (!parent || !node)
        return;
    const int32 kind = node->getTagIndex();
    const int32 orientation =
        node->getStyle() | (kind == kRowKind ? UViewLayouter::kRow : UViewLayouter::kColumn);
    // Built with its layout held, so fitting it to its content moves no
    // sub-view.
    auto* frame = new URowColumn(URect(0, 0, node->getWidth(), node->getHeight()),
                                 orientation | UViewLayouter::kNoAutoSize);
    frame->setName(node->getTitle());
    frame->setMargins(node->getMargin(), node->getMargin(), node->getSpacing(), node->getSpacing());
    fillView(frame, node, controller, true);
    URect rect(frame->getFrame());
    // The declared size is a minimum: content of 80 by 20 in a frame declared 100 by 10 gives 100
    // by 20.
    if (rect.getWidth() < node->getWidth())
        rect.right = rect.left + node->getWidth();
    if (rect.getHeight() < node->getHeight())
        rect.bottom = rect.top + node->getHeight();
    frame->setFrame(rect, false);
    frame->setSizeMode(uint32(node->getAttach()));
    parent->addSubView(frame);
    // kNoAutoSize was forced on for the building; a node that did not ask for it gets its own
    // style back now that the frame sits in its parent.
    if (!(orientation & UViewLayouter::kNoAutoSize))
        frame->setStyle(orientation);
}
