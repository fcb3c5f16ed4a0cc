/*
 * Gives an editing view its default behaviour for tools, selection, cross-hair and drag and drop.
 * A press finds a tool, here or in an enclosing viewer, gets a manipulator from a nested viewer or
 * the tool, tracks it and passes the result to an interpreter or to the finishing hooks. A drop of
 * the viewer's own drag becomes a move or duplicate action that the viewer sends to itself as a
 * message. Model, tool and cross-hair are held by reference, whereas the edit controller is a
 * plain pointer through which cross-hair changes reach the other viewers.
 */
#include "editing/GViewer.h"

#include <memory>
#include <vector>

#include "commands/GAction.h"
#include "containers/CmLinkedList.h"
#include "core/FMessage.h"
#include "core/GModel.h"
#include "editing/GDragFeedback.h"
#include "editing/GEditController.h"
#include "editing/GEditFrame.h"
#include "editing/GEditModifiers.h"
#include "editing/GEditUnitController.h"
#include "editing/GInterpreter.h"
#include "editing/GManipulator.h"
#include "editing/GSelection.h"
#include "editing/GTool.h"
#include "editing/UCrossHairCursor.h"
#include "editing/UDragPack.h"
#include "frame/UController.h"
#include "gui/graphics/UConverter.h"
#include "gui/layout/UScrollView.h"
#include "gui/values/UValue.h"
#include "gui/views/UClipboard.h"
#include "gui/views/UDesktop.h"

namespace {

// The "Drag & Drop" modifiers, or their defaults until the group exists.
struct DropModifiers
{
    int32 copy = 2;          // Option
    int32 sharedCopy = 3;    // Shift + Option
    int32 constraint = 4;    // Command
};

DropModifiers dropModifiers()
{
    DropModifiers bits;
    // The group is looked up at each drop, so changed modifiers take effect with the next one.
    if (GEditModifiers* group = GEditModifierPool::instance().findGroup("Drag & Drop"))
    {
        bits.copy = group->getModifiers("Copy");
        bits.sharedCopy = group->getModifiers("Shared Copy");
        bits.constraint = group->getModifiers("Constraint Direction");
    }
    return bits;
}

int32 depthOf(UView* view)
{
    // Counts the ancestors: a view without a parent has depth 0, and one inside a view inside a
    // root has depth 2.
    int32 depth = 0;
    for (UView* up = view->getParent(); up; up = up->getParent())
        ++depth;
    return depth;
}

bool sameName(const char* a, const char* b)
{
    return FString(a).compare(b) == 0;
}

// The objects a container holds, in order, without references.
std::vector<CmObject*> objectsOf(CmContainer* container)
{
    std::vector<CmObject*> objects;
    // The result is a snapshot, so callers can clear or change the container while they go through
    // the objects. A null container gives an empty vector.
    CmIterator* iterator = container ? container->newIterator() : nullptr;
    while (iterator && !iterator->isDone())
        if (CmObject* object = iterator->next())
            objects.push_back(object);
    delete iterator;
    return objects;
}

struct PlainList : CmLinkedList
{
    // The list lives on the stack and only collects objects found elsewhere, so its end must not
    // delete them.
    PlainList() { setOwnership(kNotOwned); }
};

}  // namespace

GViewer::GViewer() = default;

GViewer::GViewer(const URect& frame, GModel* model) : UView(frame), model(model)
{
    if (model)
    {
        model->addRef();
        model->addDependent(this);
    }
}

GViewer::~GViewer()
{
    // A unit counts the viewers it lists; one still listed here was never
    // counted by its maker (a member or a local), so it leaves at once.
    if (editController)
        editController->removeViewer(this);
    if (selection)
    {
        // The selection's owner is this viewer, so it is made inactive before the release, in case
        // somebody else keeps it longer.
        selection->setActive(false);
        selection->release();
        selection = nullptr;
    }
    if (tool)
    {
        // The tool may have been given to another viewer in the meantime; its view is cleared only
        // if it still points here.
        if (tool->getView() == this)
            tool->setView(nullptr);
        tool->release();
    }
    if (crossHair)
        crossHair->release();
    if (model)
    {
        model->removeDependent(this);
        model->release();
    }
}

CmObject* GViewer::clone() const
{
    // The selection's owner and the cross-hair's viewer are this viewer: a
    // copy would point them at the wrong one.
    return nullptr;
}

// ---- model, unit, selection ----

GModel* GViewer::getModel()
{
    return model;
}

void GViewer::setModel(GModel* newModel)
{
    // Without this test, setting the same model again could release its last reference before
    // taking a new one.
    if (newModel == model)
        return;
    if (model)
    {
        model->removeDependent(this);
        model->release();
    }
    model = newModel;
    if (model)
    {
        model->addRef();
        model->addDependent(this);
    }
}

GEditUnitController* GViewer::getEditController()
{
    return editController;
}

void GViewer::setEditController(GEditUnitController* unit)
{
    // The unit is stored without a reference. Nested viewers get the same one, and null clears it
    // in them too.
    editController = unit;
    CmIterator* iterator = newSubViewIterator();
    while (iterator && !iterator->isDone())
        if (CmObject* view = iterator->next(); view && view->isKindOf("GViewer"))
            static_cast<GViewer*>(view)->setEditController(unit);
    delete iterator;
}

GEditController* GViewer::getEditor()
{
    return editController ? editController->getEditor() : nullptr;
}

void GViewer::setSelection(GSelection* newSelection)
{
    // The caller's reference is taken over, so no addRef follows. Passing null makes the next
    // getSelection create a new selection.
    if (selection && selection != newSelection)
        selection->release();
    selection = newSelection;
}

GSelection* GViewer::getSelection()
{
    // The selection is made on first use. Code that must not create one, such as the test for
    // "Delete" in notify, reads the field directly.
    if (!selection)
        selection = createSelection();
    return selection;
}

GSelection* GViewer::createSelection()
{
    return new GSelectionList(this);
}

CmObject* GViewer::packageSelection(GSelection*)
{
    // Null says that there is no packaged form, and the drop code then looks at the selected
    // objects themselves.
    return nullptr;
}

void GViewer::selectionWillChange(GSelection*) {}

void GViewer::selectionChanged(GSelection*) {}

// ---- hooks ----

GManipulator* GViewer::createManipulator(GTool* forTool, const UPoint& point)
{
    // The iterator serves only to find out whether there are sub views; without any, the search
    // below is skipped.
    CmIterator* subViews = newSubViewIterator();
    if (!subViews)
        return nullptr;
    delete subViews;
    PlainList views;
    collectViewsAt(point, views, true);
    GViewer* chosen = nullptr;
    int32 chosenDepth = 0;
    for (CmObject* object : objectsOf(&views))
    {
        if (object == this || !object->isKindOf("GViewer"))
            continue;
        auto* candidate = static_cast<GViewer*>(object);
        const int32 depth = depthOf(candidate);
        // The viewer nearest to this one wins and can pass the request further down itself. Among
        // depths 5, 3 and 3 the second is chosen, since an equal depth does not replace an earlier
        // find.
        if (!chosen || depth < chosenDepth)
        {
            chosen = candidate;
            chosenDepth = depth;
        }
    }
    if (!chosen)
        return nullptr;
    // The two viewers share only window coordinates, so the point goes from local to window and
    // from there into the chosen viewer.
    UPoint converted(point);
    localToWindow(converted);
    chosen->windowToLocal(converted);
    return chosen->createManipulator(forTool, converted);
}

bool GViewer::finishManipulation(GManipulator*)
{
    return false;
}

void GViewer::onManipulatorState(GManipulator*, int32) {}

void GViewer::onManipulatorMove(GManipulator*, const UPoint&) {}

bool GViewer::snapPoint(UPoint&, CmObject*)
{
    return true;
}

CmObject* GViewer::findObjectAt(const UPoint&)
{
    return nullptr;
}

bool GViewer::findObjectsInRect(const URect&, CmContainer*)
{
    return false;
}

bool GViewer::getObjectBounds(CmObject*, URect&)
{
    // With this default scrollToObject does nothing; a derived viewer has to supply bounds before
    // scrolling works.
    return false;
}

bool GViewer::getSelectionBounds(GSelection*, URect&)
{
    return false;
}

void GViewer::scrollToObject(CmObject* object, bool horizontally, bool vertically)
{
    URect bounds;
    if (!getObjectBounds(object, bounds))
        return;
    // Only the top left corner decides. If it is visible nothing scrolls, even when the rest of
    // the object is cut off.
    const UPoint target(bounds.left, bounds.top);
    URect visible;
    getVisibleRect(visible);
    if (visible.pointInside(target))
        return;
    UView* found = findScrollView();
    if (!found || !found->isKindOf("UScrollView"))
        return;
    auto* scrollView = static_cast<UScrollView*>(found);
    if (horizontally && (target.h < visible.left || target.h > visible.right))
        if (UValue* value = scrollView->getHorizontalScrollValue())
        {
            // The position aims 20 short of the object, so that it does not sit right at the edge:
            // an object at 500 scrolls to 480. The message to the editor goes with horizontal
            // scrolling only.
            value->edit(target.h - 20);
            if (GEditController* editor = getEditor())
            {
                FMessage suspend("SuspendAutoScroll");
                editor->notify(&suspend);
            }
        }
    if (vertically && (target.v < visible.top || target.v > visible.bottom))
        if (UValue* value = scrollView->getVerticalScrollValue())
            value->edit(target.v - 20);
}

void GViewer::setCurrentObject(CmObject*) {}

bool GViewer::canAcceptObject(const UPoint&, CmObject*)
{
    return false;
}

bool GViewer::getDragText(const UPoint&, UDataPackage*, FString&)
{
    return false;
}

void GViewer::getDragOffset(const UPoint&, UDataPackage*, UPoint&) {}

bool GViewer::adjustCrossHairPoint(UPoint& point, CmObject* context)
{
    // The point is snapped in place and the answer of snapPoint is ignored, so callers that still
    // need the raw point must pass a copy, as moveCrossHair does.
    snapPoint(point, context);
    return true;
}

void GViewer::drawCrossHair()
{
    // Called at the end of a derived viewer's drawing; the port clips to
    // what the window repaints.
    URect visible;
    if (crossHair && getVisibleRect(visible))
        crossHair->draw(visible);
}

bool GViewer::showsCrossHairOnDrag()
{
    return false;
}

// ---- tools ----

GTool* GViewer::getTool()
{
    // The viewer's own tool wins. Otherwise the search goes outwards, so nested viewers share the
    // tool of an enclosing one; the result is null if none has one.
    if (tool)
        return tool;
    GViewer* enclosing = findEnclosingViewer(this);
    return enclosing ? enclosing->getTool() : nullptr;
}

void GViewer::setTool(GTool* newTool)
{
    bool cleared = false;
    // The kinds are bits, and a tool with 0 puts no limit on the selection. With tool kinds 6 a
    // selection of kind 1 is cleared, as 6 & 1 is 0, while one of kind 2 stays.
    if (selection && newTool && newTool->getSelectionKinds() != 0 && !(options & kKeepSelection) &&
        !(newTool->getSelectionKinds() & selection->getSelectionKind()))
    {
        selection->willBeDiscarded();
        selectionWillChange(selection);
        selection->removeAll();
        cleared = true;
    }
    if (tool)
    {
        // The cross-hair belongs to the old tool's use, so it is hidden here and in the other
        // viewers before that tool goes.
        if (tool->usesCrossHair())
            hideCrossHair(false);
        tool->setView(nullptr);
        tool->release();
    }
    tool = newTool;
    if (cleared)
    {
        selection->setActive(false);
        selection->release();
        selection = nullptr;
    }
    if (tool)
    {
        // Modifier keys reach the tool through onKeyDown and onKeyUp, so a viewer with a tool has
        // to be able to take the focus.
        setFocusable(true);
        tool->addRef();
        tool->setView(this);
    }
    if (cleared)
        selection = createSelection();
}

// ---- messages ----

int32 GViewer::notify(FMessage* message)
{
    // Only the question whether an action is possible is answered here: 1 for yes, 0 for no and -1
    // for a missing or wrong action object. Any other message, including "Interpret" from onDrop,
    // gets 0, so carrying out actions is left to derived viewers.
    if (!message || !message->is("CanInterpret"))
        return 0;
    CmObject* object = message->getObjectAttr("Action");
    if (!object || !object->isKindOf("GAction"))
        return -1;
    auto* action = static_cast<GAction*>(object);
    if (!sameName(action->getCategory(), "Edit"))
        return 0;
    const char* name = action->getName();
    // This asks only for a selection object, creating it if needed, whereas the commands below
    // need one that holds something.
    if (sameName(name, "Select All"))
        return getSelection() ? 1 : 0;
    if (sameName(name, "Delete") || sameName(name, "Cut") || sameName(name, "Copy") || sameName(name, "Select None"))
        return selection && !selection->isEmpty() ? 1 : 0;
    if (sameName(name, "Paste"))
    {
        UClipboard* clipboard = UClipboard::getClipboard();
        return clipboard && clipboard->getCount() > 0 ? 1 : 0;
    }
    return 0;
}

// ---- mouse and keys ----

bool GViewer::onMouseDown(const UPoint& point)
{
    GTool* current = getTool();
    if (!current)
        return false;
    GEditController* editor = getEditor();
    // A nested viewer under the point gets the first chance, and the tool makes the manipulator
    // only if none did.
    GManipulator* manipulator = createManipulator(current, point);
    if (!manipulator)
        manipulator = current->createManipulator(this, point);
    if (!manipulator)
        return false;
    const bool bracket = editor && (manipulator->getOptions() & GManipulator::kBracket);
    if (bracket)
        editor->setManipulating(true);
    const bool tracked = manipulator->track();
    // The editor leaves the manipulating state before the result is interpreted, so the edit
    // itself runs outside the bracket.
    if (bracket)
        editor->setManipulating(false);
    // The manipulator may belong to a nested viewer, which then finishes it and receives the
    // notice in place of this one.
    GViewer* target = manipulator->getView() ? manipulator->getView() : this;
    bool result = true;
    if (tracked)
    {
        // An interpreter decides alone. Without one the target viewer is asked first and the tool
        // only if the viewer declines. If tracking fails, neither is asked and the press still
        // counts as handled.
        if (GInterpreter* interpreter = manipulator->getInterpreter())
            result = interpreter->interpret(manipulator);
        else
            result = target->finishManipulation(manipulator) || current->finishManipulation(manipulator);
    }
    // The target is kept alive across the manipulator's end for its notice.
    target->addRef();
    manipulator->release();
    FMessage finished("ManipulatorFinished");
    target->notify(&finished);
    target->release();
    return result;
}

bool GViewer::onMouseUp(const UPoint&)
{
    return false;
}

bool GViewer::onMouseMove(const UPoint& point)
{
    if (GTool* current = getTool())
    {
        current->trackHover(point, true);
        if (current->usesCrossHair())
            moveCrossHair(point, nullptr, false);
    }
    return false;
}

bool GViewer::onMouseEnter()
{
    GTool* current = getTool();
    if (!current)
        return true;
    UPoint point;
    getMousePosition(point);
    // Keys may have changed while the mouse was elsewhere, so the modifiers are read afresh, and
    // before getCursor so that the cursor can depend on them.
    current->setModifiers(UController::getKeyModifiers());
    if (UController* controller = UController::getController())
        controller->setCursor(current->getCursor(point), this);
    if (current->usesCrossHair() && isCrossHairEnabled())
        showCrossHair(point, nullptr, false, false);
    else
        hideCrossHair(false);
    return true;
}

bool GViewer::onMouseLeave()
{
    if (GTool* current = getTool())
    {
        UPoint point;
        getMousePosition(point);
        // The modifiers are reset before the last hover call, so the tool does not carry a held
        // key over to the time when the mouse is outside.
        current->setModifiers(0);
        current->trackHover(point, false);
    }
    hideCrossHair(false);
    return true;
}

int32 GViewer::modifierBitOf(const UKeyCode& key)
{
    // A key that produces a character is never a modifier. Of the others, 54 gives bit 1, 56 gives
    // bit 2 and 55 gives bit 4, which onKeyDown and onKeyUp set and clear in the tool.
    if (key.character != 0)
        return 0;
    switch (key.virtualKey)
    {
    case 54:
        return 1;
    case 56:
        return 2;
    case 55:
        return 4;
    default:
        return 0;
    }
}

bool GViewer::onKeyDown(const UKeyCode& key)
{
    const int32 bit = modifierBitOf(key);
    if (bit && tool)
    {
        UPoint global;
        UController::getMouseLocation(global);
        UDesktop* desktop = UDesktop::getDesktop();
        UWindow* under = desktop ? desktop->findWindowAt(global) : nullptr;
        // If another window lies over this one at the mouse position, the tool's modifiers stay as
        // they are.
        if (under && static_cast<UView*>(under) == getWindow())
        {
            UPoint point(global);
            globalToLocal(point);
            const int32 before = tool->getModifiers();
            tool->setModifiers(before | bit);
            URect visible;
            // Replaying the mouse move updates the hover feedback without the mouse moving. With
            // modifiers 1 and bit 4 the new value is 5; a repeated key changes nothing and causes
            // no second call.
            if (tool->getModifiers() != before && getVisibleRect(visible) && visible.pointInside(point))
                onMouseMove(point);
        }
    }
    return UView::onKeyDown(key);
}

bool GViewer::onKeyUp(const UKeyCode& key)
{
    const int32 bit = modifierBitOf(key);
    if (bit && tool)
    {
        const int32 before = tool->getModifiers();
        // The bit is cleared wherever the mouse is, unlike on key down, so a key released outside
        // the window does not stay set: 5 without bit 4 leaves 1. Only the replayed move needs the
        // mouse inside.
        tool->setModifiers(before & ~bit);
        if (tool->getModifiers() != before)
        {
            UPoint point;
            getMousePosition(point);
            URect visible;
            if (getVisibleRect(visible) && visible.pointInside(point))
                onMouseMove(point);
        }
    }
    return UView::onKeyUp(key);
}

void GViewer::onFocusGained()
{
    if (editController)
    {
        editController->activate();
        editController->setCurrentViewer(this);
    }
    UView::onFocusGained();
}

// ---- joining and leaving a unit ----

bool GViewer::attached(UView* newParent)
{
    if (!editController)
    {
        // A nested viewer shares the unit of its enclosing viewer without being added to it. Only
        // an outermost one is added, to the unit of the nearest edit frame, and the search stops
        // at that frame even if it has no unit.
        if (GViewer* enclosing = findEnclosingViewer(this))
            editController = enclosing->getEditController();
        else
            for (UView* up = getParent(); up; up = up->getParent())
                if (up->isKindOf("GEditFrame"))
                {
                    if (GEditUnitController* unit = static_cast<GEditFrame*>(up)->getUnit())
                        unit->addViewer(this);
                    break;
                }
    }
    return UView::attached(newParent);
}

bool GViewer::detached(UView* oldParent)
{
    if (editController)
        editController->removeViewer(this);
    return UView::detached(oldParent);
}

// ---- cross-hair ----

bool GViewer::isCrossHairEnabled()
{
    return UCrossHairCursor::isEnabled();
}

void GViewer::showCrossHair(const UPoint& point, CmObject* context, bool option, bool noPropagation)
{
    // Only outermost viewers show a cross-hair.
    if (findEnclosingViewer(this))
        return;
    if (!crossHair)
    {
        // The option counts only when the cross-hair is created; while one exists, later calls
        // keep its form.
        crossHair = new UCrossHairCursor(this, option ? UCrossHairCursor::kVerticalOnly : 0);
        crossHair->updateFromPreferences();
    }
    // It is placed before it is shown, so it does not appear at an old position. The move stays
    // local because the other viewers are told separately below.
    moveCrossHair(point, context, true);
    crossHair->show();
    if (!noPropagation && editController)
        editController->showCrossHairInOthers(this, point, context);
}

void GViewer::moveCrossHair(const UPoint& point, CmObject* context, bool noPropagation)
{
    if (!crossHair)
        return;
    // The copy is adjusted for this viewer alone. The others are sent the raw point, so that this
    // viewer's snapping is not passed on to them.
    UPoint adjusted(point);
    adjustCrossHairPoint(adjusted, context);
    crossHair->moveTo(adjusted);
    if (!noPropagation && editController)
        editController->moveCrossHairInOthers(this, point, context);
}

void GViewer::hideCrossHair(bool noPropagation)
{
    // Without a cross-hair here the others are not told either. Hiding also drops the object, so
    // the next show builds a new one and reads the preferences again.
    if (!crossHair)
        return;
    crossHair->hide();
    crossHair->release();
    crossHair = nullptr;
    if (!noPropagation && editController)
        editController->hideCrossHairInOthers(this);
}

bool GViewer::getCrossHairPosition(UPoint& point) const
{
    if (!crossHair)
        return false;
    point = crossHair->getPoint();
    return true;
}

GViewer* GViewer::findEnclosingViewer(UView* view)
{
    // The search starts at the parent, so a viewer is never its own enclosing viewer.
    for (UView* up = view ? view->getParent() : nullptr; up; up = up->getParent())
        if (up->isKindOf("GViewer"))
            return static_cast<GViewer*>(up);
    return nullptr;
}

// ---- drag and drop ----

GViewer* GViewer::selectionSource(UDataPackage* package, GSelection*& found)
{
    // Only the first item is examined. The selection can be found while the result is null, when
    // its owner is not a viewer, and callers tell that apart from a package without a selection.
    found = nullptr;
    CmObject* first = package ? package->getItem(0, "GSelection") : nullptr;
    if (!first)
        return nullptr;
    found = static_cast<GSelection*>(first);
    CmObject* owner = found->getOwner();
    return owner && owner->isKindOf("GViewer") ? static_cast<GViewer*>(owner) : nullptr;
}

bool GViewer::onDragEnter(const UPoint& where, UDragPack* drag)
{
    if (!drag)
        return false;
    FString text;
    URect bounds;
    // Text and bounds are only scratch space; what counts is whether one of the three tests
    // succeeds. If so, the drag gets its feedback and is let in without asking canAcceptDrop,
    // which onDragOver still does for each position.
    const bool feedback =
        drag->isSourceView(this) || getDragText(where, drag, text) || getObjectBounds(drag, bounds);
    if (!feedback)
        return canAcceptDrop(where, drag);
    if (GEditController* editor = getEditor())
        editor->setManipulating(true);
    drag->setFeedback(new GDragFeedback(this, drag, showsCrossHairOnDrag() ? GDragFeedback::kMovesCrossHair : 0));
    return true;
}

bool GViewer::onDragOver(const UPoint& where, UDragPack* drag)
{
    return canAcceptDrop(where, drag);
}

bool GViewer::onDragLeave(const UPoint&, UDragPack*)
{
    if (GEditController* editor = getEditor())
        editor->setManipulating(false);
    return true;
}

bool GViewer::canAcceptDrop(const UPoint& point, UDataPackage* package)
{
    if (!package)
        return false;
    // A drag that started here is accepted at any point, before its contents are looked at.
    if (package->isKindOf("UDragPack") && static_cast<UDragPack*>(package)->isSourceView(this))
        return true;
    GSelection* dragged = nullptr;
    GViewer* source = selectionSource(package, dragged);
    if (dragged)
    {
        if (!source)
            return false;
        // Asking has a side effect: the packaged object replaces the selection in the package, so
        // later drag steps find that object instead of packaging again.
        if (CmObject* object = source->packageSelection(dragged))
        {
            package->clear();
            package->add(object);
            object->release();
            return canAcceptObject(point, object);
        }
        // For this kind the selection's bounds are searched for objects, and one acceptable object
        // is enough. Without bounds or objects the drop is refused.
        if (dragged->getSelectionKind() == 2)
        {
            URect area;
            PlainList inside;
            if (!source->getSelectionBounds(dragged, area) || !source->findObjectsInRect(area, &inside))
                return false;
            for (CmObject* object : objectsOf(&inside))
                if (canAcceptObject(point, object))
                    return true;
            return false;
        }
        UConverter* converter = UConverter::instance();
        // An object that can be converted to a GModel is enough even if canAcceptObject refuses it
        // as it is, since resolveSelectionPackage can convert it later.
        for (CmObject* object : objectsOf(dragged))
            if (canAcceptObject(point, object) || (converter && converter->canConvert(object, "GModel")))
                return true;
        return false;
    }
    const int32 count = package->getCount();
    if (count == 0)
        return true;
    for (int32 i = count - 1; i >= 0; --i)
        if (CmObject* object = package->getItem(i, "CmObject"); object && canAcceptObject(point, object))
            return true;
    return false;
}

int32 GViewer::onDrop(const UPoint& where, UDragPack* drag)
{
    // Only the viewer's own drags are carried out here; 0 reports that nothing was dropped.
    if (!drag || !drag->isSourceView(this))
        return 0;
    const GDragFeedback feedback(this, drag);
    const UPoint& grab = feedback.getGrabOffset();

    const DropModifiers bits = dropModifiers();
    // The constraint key only limits the direction, so it must not hide a copy. With the defaults,
    // 6 becomes 2 and copies, 3 makes a shared copy, and 0 or 1 moves.
    const int32 modifiers = UController::getKeyModifiers() & ~bits.constraint;
    const bool shared = modifiers != 0 && modifiers == bits.sharedCopy;
    const bool copy = modifiers != 0 && (modifiers == bits.copy || shared);
    auto* action = new GAction("Edit", copy ? "Duplicate" : "Move");
    if (shared)
        action->setInt("LightCopy", 1);
    const int32 kind = copy ? kDropCopied : kDropMoved;

    auto* origin = new UPoint(drag->getStartPositionLocal());
    auto* destination = new UPoint(where);
    // Taking off the grab offset turns mouse positions into positions of the dragged item: with a
    // grab of 12, a mouse at 130 means 118. Both points shift alike, so the distance between them
    // is kept.
    origin->h -= grab.h;
    destination->h -= grab.h;
    if (options & kFreeVertical)
    {
        origin->v -= grab.v;
        destination->v -= grab.v;
        if (destination->v < 0)
            destination->v = 0;
    }
    // Setting one coordinate equal to the origin's makes the movement in that direction zero. It
    // comes after the offset and the limit at 0, which would otherwise change the value again.
    if (drag->getState() & UDragPack::kHorizontalOnly)
        destination->v = origin->v;
    if (drag->getState() & UDragPack::kVerticalOnly)
        destination->h = origin->h;

    URect packSize(drag->getRect());
    action->setObject("Origin", origin, true);
    action->setObject("Destination", destination, true);
    action->setObject("Pack Size", &packSize, false);
    action->setObject("RefObject", drag->refObject, false);

    FMessage interpret("Interpret");
    interpret.setObjectAttr("Action", action, 0);
    // A positive answer means the action was carried out and is turned into the kind of drop; 0
    // and negative answers both report no drop.
    const int32 result = notify(&interpret) > 0 ? kind : 0;

    // Whoever carried out the action may keep it, for instance for undo. The attributes are
    // removed because "Pack Size" points to a local variable that ends with this call.
    action->removeAttribute("Origin");
    action->removeAttribute("Destination");
    action->removeAttribute("Pack Size");
    action->removeAttribute("RefObject");
    action->release();
    return result;
}

bool GViewer::resolveSelectionPackage(UDataPackage* package, GViewer* viewer)
{
    // False means the package was left alone: it is missing, comes from the given viewer, or holds
    // no filled selection owned by a viewer. True means the selection was replaced, though the
    // package can end up empty if no objects lie in its area.
    if (!package || (package->isKindOf("UDragPack") && static_cast<UDragPack*>(package)->isSourceView(viewer)))
        return false;
    GSelection* dragged = nullptr;
    GViewer* source = selectionSource(package, dragged);
    if (!dragged || !source || dragged->isEmpty())
        return false;
    // The package holds the selection: keep it alive while it is replaced.
    dragged->addRef();
    if (CmObject* packaged = source->packageSelection(dragged))
    {
        package->clear();
        package->add(packaged);
        packaged->release();
    }
    else if (dragged->getSelectionKind() == 2)
    {
        package->clear();
        URect area;
        PlainList inside;
        if (source->getSelectionBounds(dragged, area) && source->findObjectsInRect(area, &inside))
            for (CmObject* object : objectsOf(&inside))
                package->add(object);
    }
    else
    {
        // The objects are listed before the package is cleared, and the extra reference on the
        // selection keeps it alive through the loop.
        const std::vector<CmObject*> selected = objectsOf(dragged);
        package->clear();
        UConverter* converter = UConverter::instance();
        for (CmObject* object : selected)
        {
            // Models go in unchanged, and without a converter so does everything else. Otherwise
            // each object is converted to a GModel, and one that cannot be converted is added as
            // it is, so no selected object is lost.
            if (object->isKindOf("GModel") || !converter)
            {
                package->add(object);
                continue;
            }
            if (CmObject* converted = converter->convert(object, "GModel"))
            {
                package->add(converted);
                converted->release();
            }
            else
                package->add(object);
        }
    }
    dragged->release();
    return true;
}
