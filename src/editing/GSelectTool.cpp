/*
 * Turns a mouse press into a selection change, a drag, an open request or a rubber band.
 * createManipulator notes the clicked viewer, pressAt decides by what was hit and by the modifier
 * keys, and selectObject, toggleSelection and startDrag find that viewer through getTarget. A
 * click dealt with on the spot gives back a GNullManipulator, while rectangle selection gives a
 * GSelectManipulator that has yet to track.
 */
#include "editing/GSelectTool.h"

#include "commands/GAction.h"
#include "commands/GCommand.h"
#include "core/FMessage.h"
#include "editing/GDragModifierCallback.h"
#include "editing/GEditModifiers.h"
#include "editing/GNullManipulator.h"
#include "editing/GSelectManipulator.h"
#include "editing/GSelection.h"
#include "editing/GViewer.h"
#include "editing/UDragPack.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/UCursor.h"

namespace {

UTranslatableString kSelectToolTitle("Object Selection");

constexpr int32 kSelectShift = 1;
constexpr int32 kSelectOption = 2;
constexpr int32 kSelectCommand = 4;

bool isDoubleClickNow()
{
    UController* controller = UController::getController();
    return controller && controller->isDoubleClick();
}

bool isDragStartedNow()
{
    UController* controller = UController::getController();
    return controller && controller->isDragStarted();
}

}  // namespace

CmObject* GSelectTool::clone() const
{
    return new GSelectTool(*this);
}

GSelectTool::GSelectTool(GViewer* viewer, bool crossHair) : GTool(viewer)
{
    setFlags(kEditsObjects | (crossHair ? kUsesCrossHair : 0));
}

// clickViewer keeps its default null, so a copy made during a press doesn't inherit the viewer
// being clicked.
GSelectTool::GSelectTool(const GSelectTool& other) : GTool(other) {}

GViewer* GSelectTool::getTarget() const
{
    return clickViewer ? clickViewer : getView();
}

GManipulator* GSelectTool::createManipulator(GViewer* viewer, const UPoint& point)
{
    GSelection* selection = viewer ? viewer->getSelection() : nullptr;
    if (!selection)
        return nullptr;
    // The click works on the viewer clicked, which may lie inside the one
    // the tool is installed in.
    GViewer* const installedIn = clickViewer;
    // Set only around pressAt, since getTarget prefers it; the earlier value is put back so that
    // later calls outside a press go to the installed viewer again.
    clickViewer = viewer;
    GManipulator* manipulator = pressAt(viewer, point, selection);
    clickViewer = installedIn;
    return manipulator;
}

GManipulator* GSelectTool::pressAt(GViewer* viewer, const UPoint& point, GSelection* selection)
{
    // Other modifier keys are masked out, so the exact comparisons below see only sums of 1, 2 and
    // 4.
    const int32 modifiers = UController::getKeyModifiers() & (kSelectShift | kSelectOption | kSelectCommand);
    CmObject* hit = viewer->findObjectAt(point);
    viewer->setCurrentObject(hit);
    if (!hit)
    {
        // Option alone still clears, as 2 & (1 | 4) is 0. With shift or command the old selection
        // stays for the rubber band to build on.
        if (!(modifiers & (kSelectShift | kSelectCommand)))
        {
            viewer->selectionWillChange(selection);
            selection->removeAll();
        }
        return new GSelectManipulator(viewer, point, selection);
    }
    if (modifiers == 0)
    {
        // Read before selecting, since afterwards the object is selected either way. A click on
        // one of several selected objects narrows the selection to it only when neither a double
        // click nor a drag is under way, so the whole selection can be dragged.
        const bool wasSelected = selection->contains(hit);
        if (!wasSelected)
            selectObject(hit, true);
        if (isDoubleClickNow())
            return new GNullManipulator(openObject(viewer, hit, selection) > 0);
        if (isDragStartedNow())
            startDrag(hit);
        else if (wasSelected)
            selectObject(hit, true);
        return new GNullManipulator(true);
    }
    if (modifiers == kSelectShift)
    {
        if (isDragStartedNow())
            return new GSelectManipulator(viewer, point, selection);
        toggleSelection(hit);
        if (isDoubleClickNow())
        {
            // The toggle just above may have taken the object out, so it is selected alone before
            // the command runs.
            selectObject(hit, true);
            auto* command = new GCommand("Edit", "Select Equal Vertical", nullptr);
            command->execute(0);
            command->release();
        }
        return new GNullManipulator(true);
    }
    // Option and mixed keys end here. Unless a drag has started, command alone (4) toggles, while
    // shift with command (5) selects the object alone, as option does.
    return clickObject(hit, modifiers == kSelectCommand);
}

int32 GSelectTool::openObject(GViewer* viewer, CmObject* object, GSelection* selection)
{
    auto* action = new GAction("Edit", "Open");
    // With more than one object selected the action names none.
    if (selection->getCount() == 1)
        action->setObject("Object", object, false);
    FMessage message("Interpret");
    message.setObjectAttr("Action", action, 0);
    UView* window = viewer->getWindow();
    const int32 answer = window ? window->notify(&message) : viewer->notify(&message);
    action->release();
    return answer;
}

GManipulator* GSelectTool::clickObject(CmObject* object, bool toggle)
{
    if (isDragStartedNow())
    {
        // Without force a selected object leaves the selection as it is, so all of it is dragged;
        // an unselected one replaces it first.
        selectObject(object, false);
        startDrag(object);
    }
    else if (toggle)
        toggleSelection(object);
    else
        selectObject(object, true);
    return new GNullManipulator(true);
}

void GSelectTool::selectObject(CmObject* object, bool force)
{
    GViewer* viewer = getTarget();
    GSelection* selection = viewer ? viewer->getSelection() : nullptr;
    if (!selection)
        return;
    const bool already = selection->containsEqual(object);
    if (already && (!force || selection->getCount() <= 1))
        return;
    // While inactive the selection reports no change of its own, so the steps below end in one
    // report from setActive(true). With A and B selected and B clicked, B is taken out first, so
    // selectionWillChange finds only A; then B is added back alone.
    selection->setActive(false);
    if (already)
        selection->remove(object);
    viewer->selectionWillChange(selection);
    selection->removeAll();
    selection->add(object);
    selection->setActive(true);
    viewer->selectionChanged(selection);
}

void GSelectTool::toggleSelection(CmObject* object)
{
    GViewer* viewer = getTarget();
    GSelection* selection = viewer ? viewer->getSelection() : nullptr;
    if (!selection)
        return;
    if (selection->containsEqual(object))
    {
        selection->setActive(false);
        viewer->selectionWillChange(selection);
        selection->remove(object);
        selection->setActive(true);
    }
    else
        selection->add(object);
    viewer->selectionChanged(selection);
}

void GSelectTool::startDrag(CmObject* object)
{
    GViewer* viewer = getTarget();
    GSelection* selection = viewer ? viewer->getSelection() : nullptr;
    if (!selection)
        return;
    GEditModifiers* category = GEditModifierPool::instance().findCategory("Drag & Drop");
    int32 options = UDragPack::kConstrain | UDragPack::kConstrainToo | UDragPack::kAllowCopy;
    const int32 held = UController::getKeyModifiers();
    if (category && held != 0 && (held & category->getModifiers("Constraint Direction")) != 0)
        options |= UDragPack::kAlwaysConstrain;
    UDragPack drag(selection, viewer, options);
    // Without the category the drag runs with no modifier callback and just the options set at the
    // start.
    if (category)
    {
        auto* callback = new GDragModifierCallback;
        callback->setCopyModifiers(category->getModifiers("Copy"));
        callback->setSharedCopyModifiers(category->getModifiers("Shared Copy"));
        callback->setConstraintModifiers(category->getModifiers("Constraint Direction"));
        drag.setModifierCallback(callback);
    }
    URect bounds;
    if (viewer->getSelectionBounds(selection, bounds))
        drag.setRect(bounds);
    drag.refObject = object;
    drag.trackDrag();
}

void GSelectTool::trackHover(const UPoint&, bool inside)
{
    // Only leaving matters here: the arrow is put back, unless it is already showing.
    if (inside)
        return;
    UController* controller = UController::getController();
    if (controller && controller->getCursor() != kArrowCursor)
        controller->setCursor(UCursor::getCursor(kArrowCursor), getView());
}

UBitmap* GSelectTool::getIcon()
{
    return findSkinBitmap("bmArrowIcon");
}

const char* GSelectTool::getTitle()
{
    return kSelectToolTitle.getText();
}
