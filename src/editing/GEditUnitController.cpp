/*
 * Keeps the viewers, tools and current tool prototype of one editable unit together and passes
 * messages, object changes and cross-hair moves on to the viewers. The order of the viewer list
 * carries meaning: setCurrentViewer moves a viewer to the front, and getCurrentViewer takes the
 * first that can have the focus, which then hears a message before the others. A viewer is counted
 * while listed and points back to the unit, so adding and removing change both sides together. The
 * editor and the frame are plain pointers without a count.
 */
#include "editing/GEditUnitController.h"

#include <algorithm>

#include "core/FMessage.h"
#include "core/FString.h"
#include "editing/GEditController.h"
#include "editing/GEditFrame.h"
#include "editing/GTool.h"
#include "editing/GViewer.h"
#include "gui/graphics/URect.h"
#include "gui/views/UWindow.h"

namespace {

UWindow* windowOf(UView* view)
{
    UView* window = view ? view->getWindow() : nullptr;
    return window && window->isKindOf("UWindow") ? static_cast<UWindow*>(window) : nullptr;
}

}

CmObject* GEditUnitController::clone() const
{
    return nullptr;  // viewers and tools belong to one unit
}

GEditUnitController::~GEditUnitController()
{
    if (tool)
        tool->release();
    tool = nullptr;
    // The frame may outlive the unit: it forgets it.
    if (frame && frame->isKindOf("GEditFrame") && static_cast<GEditFrame*>(frame)->getUnit() == this)
        static_cast<GEditFrame*>(frame)->setUnit(nullptr);
    // The list is emptied before the viewers are told, so a call back into the unit from
    // setEditController finds no viewers. The references stay in the local copy until the last
    // loop. A viewer that already points to another unit keeps that link.
    std::vector<GViewer*> listed;
    listed.swap(viewers);
    for (GViewer* viewer : listed)
        if (viewer->getEditController() == this)
            viewer->setEditController(nullptr);
    // addTool took over one reference for each tool, which is given back here. The prototype has a
    // count of its own, so a tool that is both listed and current is released once for each.
    for (GTool* owned : tools)
        owned->release();
    for (GViewer* viewer : listed)
        viewer->release();
}

UView* GEditUnitController::createView(const URect&)
{
    return nullptr;
}

int32 GEditUnitController::getDefaultWidth()
{
    return 300;
}

bool GEditUnitController::getMinimumSize(int32&, int32&)
{
    return false;
}

UView* GEditUnitController::createToolbar()
{
    return nullptr;
}

bool GEditUnitController::getTitle(FString&)
{
    return false;
}

bool GEditUnitController::getHelpTopic(FString&)
{
    return false;
}

bool GEditUnitController::getSettingsKey(FString& name, int32& id)
{
    name = getClassName();
    id = 0;
    return true;
}

void GEditUnitController::setActive(bool)
{
    if (!editor)
        return;
    UWindow* window = editor->getWindow();
    FString title;
    if (window && getTitle(title))
        window->setName(title.text());
}

bool GEditUnitController::activate()
{
    if (!editor)
        return false;
    editor->setCurrentUnit(this);
    return true;
}

bool GEditUnitController::isActive()
{
    return editor && editor->getCurrentUnit() == this;
}

void GEditUnitController::windowActivated(bool) {}

void GEditUnitController::setCurrentViewer(GViewer* viewer)
{
    auto found = std::find(viewers.begin(), viewers.end(), viewer);
    if (found == viewers.end() || found == viewers.begin())
        return;
    // The entry moves within the list and the count is left alone: with viewers A, B, C, choosing
    // C gives C, A, B.
    viewers.erase(found);
    viewers.insert(viewers.begin(), viewer);
}

bool GEditUnitController::canClose()
{
    return true;
}

// Gives the viewer a clone and not the prototype itself. Without a prototype the viewer's tool is
// taken away; when clone returns null the viewer keeps the tool it has.
void GEditUnitController::handToolTo(GViewer* viewer)
{
    if (!(viewer->getOptions() & GViewer::kTakesUnitTool))
        return;
    if (!tool)
    {
        viewer->setTool(nullptr);
        return;
    }
    if (auto* copy = static_cast<GTool*>(tool->clone()))
    {
        viewer->setTool(copy);
        copy->release();
    }
}

bool GEditUnitController::setTool(GTool* newTool)
{
    // The new tool is retained before the old one is released: if both are the same object with a
    // single count, the other order would destroy it.
    if (newTool)
        newTool->addRef();
    if (tool)
        tool->release();
    tool = newTool;
    // A viewer may leave the unit while it takes its tool: walk a copy.
    for (GViewer* viewer : std::vector<GViewer*>(viewers))
        handToolTo(viewer);
    return true;
}

void GEditUnitController::addViewer(GViewer* viewer)
{
    if (!viewer || std::find(viewers.begin(), viewers.end(), viewer) != viewers.end())
        return;
    viewer->addRef();
    viewers.push_back(viewer);
    viewer->setEditController(this);
    if (tool)
        handToolTo(viewer);
}

// An unlisted viewer is ignored, since the unit holds no reference to it. The release comes last
// because it may destroy the viewer, which the steps before it still use.
void GEditUnitController::removeViewer(GViewer* viewer)
{
    auto found = std::find(viewers.begin(), viewers.end(), viewer);
    if (found == viewers.end())
        return;
    viewers.erase(found);
    if (viewer->getEditController() == this)
        viewer->setEditController(nullptr);
    viewer->release();
}

GViewer* GEditUnitController::getViewer(int32 index)
{
    return index >= 0 && index < int32(viewers.size()) ? viewers[size_t(index)] : nullptr;
}

GViewer* GEditUnitController::getCurrentViewer()
{
    for (GViewer* viewer : viewers)
        if (viewer->isFocusable() && viewer->isEnabled())
            return viewer;
    return nullptr;
}

bool GEditUnitController::invalidateViewers()
{
    for (GViewer* viewer : viewers)
    {
        URect rect;
        viewer->getLocalRect(rect);
        viewer->invalidate(rect);
    }
    return true;
}

UView* GEditUnitController::getFrame()
{
    return frame;
}

GEditController* GEditUnitController::getEditor()
{
    return editor;
}

void GEditUnitController::setEditor(GEditController* newEditor)
{
    editor = newEditor;
}

void GEditUnitController::setFrame(UView* view)
{
    frame = view;
}

// Goes through window coordinates, so both viewers must be in the same window. If from starts at
// (10, 20) in the window and to at (100, 20), the point (5, 5) becomes (15, 25) and then (-85, 5),
// which may lie outside the target.
UPoint GEditUnitController::convert(GViewer* from, GViewer* to, const UPoint& point)
{
    UPoint converted = point;
    from->localToWindow(converted);
    to->windowToLocal(converted);
    return converted;
}

void GEditUnitController::showCrossHairInOthers(GViewer* from, const UPoint& point, CmObject* context)
{
    if (!from)
        return;
    for (GViewer* viewer : viewers)
        if (viewer != from)
            viewer->showCrossHair(convert(from, viewer, point), context, true, true);
}

void GEditUnitController::moveCrossHairInOthers(GViewer* from, const UPoint& point, CmObject* context)
{
    if (!from)
        return;
    for (GViewer* viewer : viewers)
        if (viewer != from)
            viewer->moveCrossHair(convert(from, viewer, point), context, true);
}

void GEditUnitController::hideCrossHairInOthers(GViewer* from)
{
    if (!from)
        return;
    for (GViewer* viewer : viewers)
        if (viewer != from)
            viewer->hideCrossHair(true);
}

UWindow* GEditUnitController::getWindow()
{
    if (UWindow* window = windowOf(frame))
        return window;
    return windowOf(getCurrentViewer());
}

UValue* GEditUnitController::findValue(const char*)
{
    return nullptr;
}

void GEditUnitController::update(CmObject* changedObject, int32 message)
{
    for (GViewer* viewer : std::vector<GViewer*>(viewers))
        viewer->update(changedObject, message);
}

bool GEditUnitController::storeAttributes(FAttributes&)
{
    return true;
}

bool GEditUnitController::restoreAttributes(FAttributes&)
{
    return true;
}

// Offers the message to the current viewer, then to the others in list order. An answer of 1 or -1
// ends the round. An answer of 2 is kept while the round goes on: if three viewers answer 0, 2 and
// 1, all three are called and 2 is returned. Otherwise the last answer counts.
int32 GEditUnitController::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("ContextMenu"))
        return 0;
    if (message->is("Idle"))
        return 1;
    // A viewer may leave the unit while it handles the message: walk a
    // counted copy.
    std::vector<GViewer*> listed(viewers);
    for (GViewer* viewer : listed)
        viewer->addRef();
    GViewer* current = getCurrentViewer();
    int32 answer = 0;
    bool final = false;
    if (current)
    {
        answer = current->notify(message);
        final = answer == 1 || answer == -1;
    }
    for (GViewer* viewer : listed)
    {
        if (final)
            break;
        if (viewer == current)
            continue;
        const int32 result = viewer->notify(message);
        if (answer == 2)
            continue;
        answer = result;
        final = answer == 1 || answer == -1;
    }
    for (GViewer* viewer : listed)
        viewer->release();
    return answer;
}

// No reference is added: the caller's own passes to the unit, and the destructor releases it.
void GEditUnitController::addTool(GTool* newTool)
{
    if (newTool)
        tools.push_back(newTool);
}

GTool* GEditUnitController::getToolAt(int32 index) const
{
    return index >= 0 && index < int32(tools.size()) ? tools[size_t(index)] : nullptr;
}
