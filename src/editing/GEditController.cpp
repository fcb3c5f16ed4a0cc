/*
 * Runs one editor made of several unit controllers: it builds the window, keeps one tool choice
 * for the units and routes messages between them. toolValue holds the index of the chosen tool in
 * the list from collectTools; editing it comes back through update, which passes the tool to the
 * units. Messages enter at notify, where window, tool and undo matters are handled, and the rest
 * goes to the current unit and then to the others. The editor owns its units, its tool value and
 * its action processor, and releases them in the destructor.
 */
#include "editing/GEditController.h"

#include <algorithm>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "commands/GAction.h"
#include "containers/CmLinkedList.h"
#include "commands/GActionProcessor.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "core/FMessage.h"
#include "core/FString.h"
#include "frame/GApplication.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceManager.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "editing/GEditUnitController.h"
#include "editing/GTool.h"
#include "editing/GToolButton.h"
#include "editing/GToolPopup.h"
#include "editing/GViewer.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/controls/UContextMenu.h"
#include "gui/controls/URadioGroup.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UWindow.h"
#include "skin/FViewNode.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

UTranslatableString kTextPopupToolbox("Popup Toolbox on right Click");
UTranslatableString kTextEditing("Editing");
UTranslatableString kTextTools("Tools");

constexpr const char* kEditorGroup = "GEditor";
constexpr const char* kPopupToolboxKey = "Popup Toolbox";
constexpr const char* kToolbarName = "__Toolbar__";
constexpr const char* kSelectedToolKey = "SelectedToolIndex";
constexpr const char* kUnitsList = "Controller";
constexpr int32 kRootWindowKind = 0x31FF;
constexpr uint32 kFollowAllEdges = 0xF00;
constexpr uint32 kFollowLeftAndRight = 0x500;
constexpr int32 kPackedMode = 3;
// The preference callback's mode that applies the edited value.
constexpr int32 kPreferenceApplyMode = 1;

// Read by "RightMouseClick"; "Popup Toolbox on right Click" sets it.
bool popupToolbox = false;
// Set while a right click pops up its menu, so that the editor adds no
// entries of its own to it.
bool popupBusy = false;

// A null on either side makes the answer false, even when both are null, so nameless commands and
// views match nothing.
bool sameText(const char* a, const char* b)
{
    return a && b && FString(a).compare(b) == 0;
}

UBitmap* skinBitmap(const char* name)
{
    UIWizard* wizard = UIWizard::instance();
    UIDescription* description = wizard ? wizard->getDescription() : nullptr;
    return description ? description->getBitmap(name) : nullptr;
}

}  // namespace

// The range starts as 0 to 0 and grows when units with tools are added. Setting the controller
// makes changes of the value arrive in update.
GEditController::GEditController() : toolValue(new UIntValue(0, 0))
{
    toolValue->setController(this, kToolValueTag);
    windowController.setOwnerController(this);
}

GEditController::~GEditController()
{
    if (actionProcessor)
        actionProcessor->release();
    actionProcessor = nullptr;
    if (toolValue)
    {
        // Cut off before the release, since others, such as a radio group, may still hold the
        // value and must not report to an editor that is gone.
        toolValue->setController(nullptr, 0);
        toolValue->release();
    }
    toolValue = nullptr;
    std::vector<GEditUnitController*> owned;
    // The list is emptied before the units are released, so that a unit calling back into the
    // editor while it goes away finds no units to walk over.
    owned.swap(units);
    currentUnit = nullptr;
    for (GEditUnitController* unit : owned)
    {
        unit->setEditor(nullptr);
        unit->release();
    }
}

CmObject* GEditController::clone() const
{
    return nullptr;  // units, tools and the processor belong to one editor
}

// ---- the window ----

UDocWindow* GEditController::createWindow(const URect& frame, uint32 style)
{
    if (UScheme* scheme = UScheme::getCurrentScheme())
        UScheme::setDefaultScheme(scheme);
    // Takes the window border off the frame: 100, 100, 500, 400 becomes 102, 125, 496, 396 and,
    // once moved to the origin, 0, 0, 394, 271. The place on the screen is kept apart in position.
    URect content(frame.left + 2, frame.top + 25, frame.right - 4, frame.bottom - 4);
    content.offset(-content.left, -content.top);
    const UPoint position(frame.left + 2, frame.top + 25);
    UBaseView* root = createRootView(content);
    if (!root)
        return nullptr;
    // The window takes its size from the root view, which may differ from the size asked for; only
    // the place comes from the frame.
    URect windowFrame(root->getFrame());
    windowFrame.offset(position.h - windowFrame.left, position.v - windowFrame.top);
    auto* window = new UDocWindow(windowFrame, style | root->getWindowStyle(), nullptr);
    window->setController(this);
    FString text;
    window->setName(getTitle(text) ? text.text() : root->getName().text());
    if (getHelpTopic(text))
        window->setHelpTopic(text.text());
    root->setSizeMode(kFollowAllEdges);
    window->addSubView(root);
    // Preset with the window's frame because getSizeLimits reads the bottom edge when no unit
    // gives a minimum.
    URect limits(windowFrame);
    getSizeLimits(limits);
    window->setSizeLimits(limits);
    int32 id = 0;
    if (getSettingsKey(text, id))
    {
        // An id of 0 adds no number; with the name "Editor" and id 2 the state is kept under
        // "Editor 2".
        if (id != 0)
        {
            char number[16];
            std::snprintf(number, sizeof(number), " %d", id);
            text.append(number);
        }
        window->setStateKey(text.text());
    }
    return window;
}

// The toolbar goes in first, because insertToolbar settles its height and the unit's view gets the
// space below: a toolbar ending at 30 leaves an area that starts at 30.
UBaseView* GEditController::createRootView(const URect& frame)
{
    FString title;
    getTitle(title);
    auto* root = new UBaseView(frame, kRootWindowKind, title.text());
    root->setController(this);
    URect area(0, 0, frame.right - frame.left, frame.bottom - frame.top);
    if (UView* toolbar = createToolbar())
    {
        insertToolbar(toolbar, root);
        area.top = toolbar->getFrame().bottom;
    }
    if (UView* unitView = createUnitView(area))
    {
        unitView->setSizeMode(kFollowAllEdges);
        root->addSubView(unitView);
    }
    return root;
}

// Answers for an editor with exactly one unit; with none or several the result is null and
// createRootView leaves the toolbar out.
UView* GEditController::createToolbar()
{
    return units.size() == 1 ? units.front()->createToolbar() : nullptr;
}

// Like the toolbar, built here for a single unit alone. The unit is told its frame, which
// refreshCursor checks before it looks at the unit's viewers.
UView* GEditController::createUnitView(const URect& frame)
{
    if (units.size() != 1)
        return nullptr;
    UView* view = units.front()->createView(frame);
    if (view)
    {
        view->setSizeMode(kFollowAllEdges);
        units.front()->setFrame(view);
    }
    return view;
}

// top and left carry the minimum, right and bottom the maximum of one and a half times the
// desktop, so a desktop 1920 wide allows 2880. Without a minimum from the current unit,
// limits.bottom is read before it is overwritten, so the caller has to fill the rectangle first.
bool GEditController::getSizeLimits(URect& limits)
{
    int32 first = 0;
    int32 second = 0;
    if (currentUnit && currentUnit->getMinimumSize(first, second))
    {
        limits.top = first;
        limits.left = second;
    }
    else
    {
        limits.top = limits.bottom - 150;
        limits.left = 300;
    }
    const URect& desktop = UDesktop::getDesktopRect();
    limits.right = int32((desktop.right - desktop.left) * 1.5);
    limits.bottom = int32((desktop.bottom - desktop.top) * 1.5);
    return true;
}

void GEditController::windowSized(const UPoint&, const URect&) {}

bool GEditController::getTitle(FString& text)
{
    return currentUnit && currentUnit->getTitle(text);
}

bool GEditController::getSettingsKey(FString& name, int32& id)
{
    return currentUnit && currentUnit->getSettingsKey(name, id);
}

void GEditController::updateWindowTitle()
{
    FString title;
    if (!getTitle(title))
        return;
    UWindow* window = getWindow();
    if (!window)
        return;
    IController* controller = window->getController();
    CmObject* object = controller ? controller->getObject() : nullptr;
    // A window run by a controller for some other object keeps its title; the editor names it when
    // the controller stands for the editor itself or for no object.
    if (controller && object && object != this)
        return;
    if (window->getName().compare(title.text()) != 0)
        window->setName(title.text());
}

bool GEditController::getHelpTopic(FString& text)
{
    return currentUnit && currentUnit->getHelpTopic(text);
}

// Replaces the toolbar of the root view. A null toolbar just removes the old one and still answers
// true; false means there is no root view.
bool GEditController::insertToolbar(UView* toolbar, UView* rootView)
{
    if (!rootView)
        return false;
    if (UView* old = findToolbar(rootView))
    {
        rootView->removeSubViewPacked(old, kPackedMode);
        old->release();
    }
    if (!toolbar)
        return true;
    URect rootFrame;
    rootView->getLocalRect(rootFrame);
    const URect& own = toolbar->getFrame();
    int32 height = own.bottom - own.top;
    // A toolbar without a height of its own gets 30, since its bottom edge decides where the
    // unit's view begins.
    if (height == 0)
        height = 30;
    toolbar->setFrame(URect(0, 0, rootFrame.right - rootFrame.left - 1, height));
    toolbar->setSizeMode(kFollowLeftAndRight);
    // findToolbar recognizes the toolbar by this name, so without it the next insert would add a
    // second one.
    toolbar->setName(kToolbarName);
    rootView->addSubViewPacked(toolbar, 0, kPackedMode);
    return true;
}

UView* GEditController::findToolbar(UView* rootView)
{
    if (!rootView)
        return nullptr;
    for (UView* view = rootView->getFirstSubView(); view; view = rootView->getNextSubView(view))
        if (sameText(view->getName().text(), kToolbarName))
            return view;
    return nullptr;
}

// Asks the units first, which also works when their views sit in a window with another controller;
// the desktop is searched for this controller after that.
UWindow* GEditController::getWindow()
{
    for (GEditUnitController* unit : units)
        if (UWindow* window = unit->getWindow())
            return window;
    UDesktop* desktop = UDesktop::getDesktop();
    return desktop ? desktop->findWindowByController(this) : nullptr;
}

// ---- units ----

bool GEditController::addUnit(GEditUnitController* unit)
{
    if (!unit || std::find(units.begin(), units.end(), unit) != units.end())
        return false;
    // No reference is added: the editor takes over the caller's, and gives it back in removeUnit
    // or in the destructor. A unit that is refused stays the caller's.
    units.push_back(unit);
    unit->setEditor(this);
    if (units.size() == 1)
        currentUnit = unit;
    // Sets the tool choice back to index 0 when there are tools, so that the new unit receives the
    // same tool as the others.
    updateToolRange();
    return true;
}

bool GEditController::removeUnit(GEditUnitController* unit)
{
    if (!unit)
        return false;
    auto found = std::find(units.begin(), units.end(), unit);
    if (found == units.end())
        return false;
    unit->setEditor(nullptr);
    units.erase(found);
    if (currentUnit == unit)
    {
        // Cleared before the next unit is chosen, so that setCurrentUnit does not call setActive
        // on the unit being removed.
        currentUnit = nullptr;
        setCurrentUnit(units.empty() ? nullptr : units.front());
    }
    // The last step, because the unit may go away here; its editor pointer and its place in the
    // list are already gone by then.
    unit->release();
    return true;
}

// The old unit is made inactive before the new one becomes active, so two units are not active at
// the same time. False means that the unit was current already.
bool GEditController::setCurrentUnit(GEditUnitController* unit)
{
    if (unit == currentUnit)
        return false;
    if (currentUnit)
        currentUnit->setActive(false);
    if (unit)
    {
        currentUnit = unit;
        unit->setActive(true);
    }
    return true;
}

GEditUnitController* GEditController::getUnit(int32 index) const
{
    return index >= 0 && index < int32(units.size()) ? units[size_t(index)] : nullptr;
}

// An explicitly set object goes before the current unit; with neither the answer is null.
CmObject* GEditController::getEditedObject() const
{
    return editedObject ? editedObject : currentUnit;
}

// ---- undo ----

GActionProcessorBase* GEditController::getActionProcessor()
{
    // The flag goes before everything else, even a processor set on this editor. Otherwise the
    // editor's own processor is used, and the application's default serves as the fallback.
    if (flags & kNoActionProcessor)
        return nullptr;
    if (actionProcessor)
        return actionProcessor;
    GApplication* application = GApplication::getGApplication();
    return application ? application->getDefaultActionProcessor() : nullptr;
}

// Takes over the caller's reference and releases the former processor. Setting the same one again
// is ignored, since it would otherwise be released while still in use.
void GEditController::setActionProcessor(GActionProcessorBase* processor)
{
    if (processor == actionProcessor)
        return;
    GActionProcessorBase* old = actionProcessor;
    actionProcessor = processor;
    if (old)
    {
        // The application must not keep a processor that goes away.
        GApplication* application = GApplication::getGApplication();
        if (application && application->getActionProcessor() == old)
            application->setActionProcessor(processor);
        old->release();
    }
}

// A closing call without an open bracket leaves the count at 0, so that the next opening call
// still counts as the first.
void GEditController::setManipulating(bool state)
{
    // Brackets nest: a drag inside a manipulation keeps it open.
    manipulating += state ? 1 : (manipulating > 0 ? -1 : 0);
}

// The application follows the active window's undo history: activation installs this editor's
// processor and deactivation takes it out with null. An editor without one of its own leaves the
// application as it is.
bool GEditController::windowActivated(bool state)
{
    GApplication* application = GApplication::getGApplication();
    if (application && actionProcessor)
        application->setActionProcessor(state ? actionProcessor : nullptr);
    for (GEditUnitController* unit : units)
        unit->windowActivated(state);
    return true;
}

// ---- tools ----

const char* GEditController::getToolName(GTool* tool)
{
    // The result serves both as attribute key in the stored tool state and as command name, so the
    // fallbacks run from the command name over the title to the class name.
    if (!tool)
        return nullptr;
    if (const char* name = tool->getCommandName())
        return name;
    if (const char* title = tool->getTitle())
        return title;
    return tool->getClassName();
}

// Gathers one tool for each class, the first found in unit order. toolValue counts in the list
// with hidden tools included, so an index must not be carried over to the shorter list: with the
// second of three tools hidden, the third has index 2 in one and 1 in the other.
bool GEditController::collectTools(std::vector<GTool*>& list, bool includeHidden) const
{
    list.clear();
    std::vector<GTool*> all;
    for (GEditUnitController* unit : units)
        for (int32 i = 0, n = unit->countTools(); i < n; ++i)
        {
            GTool* tool = unit->getToolAt(i);
            const bool known = std::any_of(all.begin(), all.end(),
                                           [tool](GTool* other) { return tool->isA(other->getClassName()); });
            if (!known)
                all.push_back(tool);
        }
    // Hidden tools are dropped after the duplicates, so a hidden tool that was found first also
    // keeps out a later one of its class.
    for (GTool* tool : all)
        if (includeHidden || !tool->isHidden())
            list.push_back(tool);
    return !list.empty();
}

bool GEditController::collectTools(CmContainer* list, bool includeHidden) const
{
    std::vector<GTool*> tools;
    collectTools(tools, includeHidden);
    if (list)
        for (GTool* tool : tools)
            list->add(tool);
    return !tools.empty();
}

void GEditController::openToolPopup(bool pickOnRelease)
{
    CmLinkedList tools;  // not owning
    collectTools(&tools, false);
    auto* popup = new GToolPopup(this, pickOnRelease, &tools);
    // A pop-up that could not be shown (no button bitmap) is let go here.
    if (!popup->isVisible())
        popup->close();
}

GTool* GEditController::toolAt(int32 index) const
{
    std::vector<GTool*> list;
    collectTools(list, true);
    return index >= 0 && index < int32(list.size()) ? list[size_t(index)] : nullptr;
}

// At least one unit must have two tools of its own; two units with one tool each offer no choice.
bool GEditController::hasToolChoice() const
{
    return std::any_of(units.begin(), units.end(), [](GEditUnitController* unit) { return unit->countTools() >= 2; });
}

void GEditController::selectTool(int32 index)
{
    if (toolValue->getValue() != index)
        toolValue->edit(index);
}

// The highest index is the count less one, so four tools give 0 to 3. An editor without tools
// keeps its former range and choice.
void GEditController::updateToolRange()
{
    std::vector<GTool*> list;
    if (!collectTools(list, true))
        return;
    toolValue->setMax(int32(list.size()) - 1);
    toolValue->edit(0);
}

void GEditController::setTool(GTool* tool)
{
    // Walks a copy, so that a unit may add or remove units while it changes its tool. A null tool,
    // the answer of toolAt for a bad index, is passed on as it is.
    for (GEditUnitController* unit : std::vector<GEditUnitController*>(units))
        unit->setTool(tool);
    refreshCursor();
}

// Shows the tool's cursor at once after a tool or option change, without waiting for the mouse. It
// looks for the first viewer with the mouse inside its visible part and ends quietly when there is
// none.
void GEditController::refreshCursor()
{
    GViewer* under = nullptr;
    UPoint where;
    for (GEditUnitController* unit : units)
    {
        if (!unit->getFrame() || !unit->getWindow())
            continue;
        // The units' viewers are numbered from 0, and the first null ends the walk.
        for (int32 i = 0; GViewer* viewer = unit->getViewer(i); ++i)
        {
            UPoint local;
            viewer->getMousePosition(local);
            URect visible;
            if (viewer->getVisibleRect(visible) && visible.pointInside(local))
            {
                under = viewer;
                where = local;
                break;
            }
        }
        if (under)
            break;
    }
    if (!under)
        return;
    GTool* tool = under->getTool();
    if (!tool)
        return;
    UCursor* cursor = tool->getCursor(where);
    if (UController* controller = UController::getController())
        controller->setCursor(cursor, under);
    if (cursor)
        cursor->release();
    if (tool->isKindOf("GSelectTool"))
        tool->setCursorMode(0);
    // Replays the mouse position, so that whatever the viewer does on a move is done for the new
    // tool as well.
    under->onMouseMove(where);
}

// Hidden tools get a button too, because a button's place in the group has to equal the tool's
// index in the list that toolValue counts in.
UView* GEditController::createToolGroup(const URect& rect)
{
    std::vector<GTool*> list;
    if (!collectTools(list, true))
        return nullptr;
    auto* group = new URadioGroup(rect, nullptr, toolValue, 0);
    int32 placed = 0;
    for (GTool* tool : list)
    {
        UBitmap* bitmap = skinBitmap(tool->countOptions() > 0 ? "bmOptionToolButton" : "bmToolButton");
        URect button;
        getToolButtonFrame(bitmap, button);
        const int32 width = button.right - button.left;
        // placed counts visible buttons, so hidden ones leave no gap: with buttons 24 wide and the
        // second tool hidden, the third stands at 24 and not at 48.
        button.offset(width * placed, 0);
        tool->addRef();  // the button's
        if (tool->isHidden())
        {
            // It keeps its index in the group but shows nothing.
            const URect corner(rect.left, rect.top, rect.left, rect.top);
            auto* hidden = new GToolButton(corner, bitmap, tool, 0, nullptr);
            hidden->setFrame(URect(0, 0, 0, 0), false);
            group->addSubView(hidden);
        }
        else
        {
            group->addSubView(new GToolButton(button, bitmap, tool, 0, nullptr));
            ++placed;
        }
    }
    group->sizeToContent(0, 0);
    return group;
}

// Picks the first tool of the class, hidden or not; with an unknown class the choice stays as it
// is.
void GEditController::selectToolByClass(const char* className)
{
    std::vector<GTool*> list;
    collectTools(list, true);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->isA(className))
        {
            toolValue->edit(int32(i));
            return;
        }
}

// Answers -1 when the tool value points at no tool, as in an editor without tools.
int32 GEditController::getCurrentToolOption()
{
    GTool* tool = toolAt(toolValue->getValue());
    return tool ? tool->getOptionIndex() : -1;
}

void GEditController::setCurrentToolOption(int32 index)
{
    GTool* tool = toolAt(toolValue->getValue());
    if (!tool || tool->getOptionIndex() == index)
        return;
    // This changes the listed tool alone; the update that follows carries the option to the
    // viewers' own tools.
    tool->selectOptionAt(index);
    update(tool, 1);
}

// Saves the option index of each tool under its name and the chosen tool under a key of its own.
// With no tools nothing is written and the answer is false.
bool GEditController::storeToolState(FAttributes& attributes)
{
    std::vector<GTool*> list;
    if (!collectTools(list, true))
        return false;
    for (GTool* tool : list)
        attributes.setInt(getToolName(tool), tool->getOptionIndex());
    attributes.setInt(kSelectedToolKey, toolValue->getValue());
    return true;
}

bool GEditController::restoreToolState(FAttributes& attributes)
{
    std::vector<GTool*> list;
    if (!collectTools(list, true))
        return false;
    int64 stored = 0;
    // Without a stored choice the state counts as missing, and the options are not looked at
    // either.
    if (!attributes.getInt(kSelectedToolKey, stored))
        return false;
    int32 index = 0;
    // The number is checked as int64 before the cast, so a huge stored value cannot turn into a
    // valid index. One that is out of range or names a hidden tool falls back to 0.
    if (stored >= 0 && stored <= toolValue->getMax() && stored < int64(list.size()) &&
        !list[size_t(stored)]->isHidden())
        index = int32(stored);
    toolValue->edit(index);
    for (GTool* tool : list)
    {
        int64 option = 0;
        if (!attributes.getInt(getToolName(tool), option))
            continue;
        // An index the tool does not have leaves it as it is.
        if (option < 0 || option >= tool->countOptions() || option == tool->getOptionIndex())
            continue;
        tool->selectOptionAt(int32(option));
        update(tool, 1);
    }
    return true;
}

// Offers the visible tools when there are at least two. The entries carry the names from
// getToolName, the same ones that handleToolCommand compares when a command comes back.
void GEditController::appendToolItems(UContextMenu* menu)
{
    std::vector<GTool*> list;
    if (!menu || !collectTools(list, false) || list.size() < 2)
        return;
    for (GTool* tool : list)
        menu->appendCommand("Tool", getToolName(tool), tool->getTitle());
}

// Carries out a tool command, or with query set just tells whether it could be. The answer is
// false when there is no tool to start from or the name fits none, and interpret then hands the
// message to the units.
bool GEditController::handleToolCommand(GAction* action, bool query)
{
    if (!action)
        return false;
    std::vector<GTool*> list;
    if (!collectTools(list, true))
        return false;
    GTool* prototype = nullptr;
    // The first unit with a tool stands for all of them, as setTool gives the units the same one.
    for (GEditUnitController* unit : units)
        if ((prototype = unit->getTool()) != nullptr)
            break;
    if (!prototype)
        return false;
    const int32 count = int32(list.size());
    int32 current = -1;
    for (int32 i = 0; i < count && current < 0; ++i)
        if (prototype->isA(list[size_t(i)]->getClassName()))
            current = i;
    if (current < 0)
        return false;

    const char* name = action->getName();
    int32 target = -1;
    // Both directions wrap round: with three tools, the next after index 2 is 0 and the previous
    // before 0 is 2.
    if (sameText(name, "Next Tool"))
        target = current + 1 < count ? current + 1 : 0;
    else if (sameText(name, "Previous Tool"))
        target = current > 0 ? current - 1 : count - 1;
    else
    {
        // Numbers count from 1, so "Tool 3" is index 2. They are compared before the tools' own
        // names and therefore win over a tool that is named the same way.
        for (int32 n = 1; n <= 10 && target < 0; ++n)
        {
            char text[16];
            std::snprintf(text, sizeof(text), "Tool %d", n);
            if (sameText(name, text))
            {
                // A tool that does not exist is refused rather than
                // clamped onto the last one.
                if (n > count)
                    return false;
                target = n - 1;
            }
        }
        for (int32 i = 0; i < count && target < 0; ++i)
            if (sameText(name, getToolName(list[size_t(i)])))
                target = i;
        if (target < 0)
            return false;
    }
    // A query ends here, before the tool or its option is changed.
    if (query)
        return true;
    // Choosing the tool that is already active steps through its options instead: with three
    // options, index 2 is followed by (2 + 1) % 3 = 0.
    if (target == current)
    {
        GTool* tool = list[size_t(current)];
        const int32 options = tool->countOptions();
        if (options > 0)
        {
            tool->selectOptionAt((tool->getOptionIndex() + 1) % options);
            update(tool, 1);
        }
    }
    else
        toolValue->edit(target);
    return true;
}

// ---- IController ----

UValue* GEditController::findValue(const char* name)
{
    // The window controller's values go before the units', and among the units the first to know
    // the name wins.
    if (UValue* value = windowController.findValue(name))
        return value;
    for (GEditUnitController* unit : units)
        if (UValue* value = unit->findValue(name))
            return value;
    return nullptr;
}

IController* GEditController::getController(const char* name)
{
    for (GEditUnitController* unit : units)
        if (IController* controller = unit->getController(name))
            return controller;
    return nullptr;
}

void GEditController::onViewsCreated(UView* root, FViewNode* node)
{
    for (GEditUnitController* unit : units)
        unit->onViewsCreated(root, node);
}

UView* GEditController::onViewCreated(UView* view, FViewNode* node)
{
    // The first unit that answers with a different view settles it, and the later units are not
    // asked. A null answer counts as different too and is returned.
    for (GEditUnitController* unit : units)
        if (UView* answer = unit->onViewCreated(view, node); answer != view)
            return answer;
    return view;
}

bool GEditController::checkCondition(const char* name)
{
    return std::any_of(units.begin(), units.end(), [name](GEditUnitController* unit) { return unit->checkCondition(name); });
}

UView* GEditController::createView(FViewNode* node, UIDescription* description)
{
    // This node name belongs to the editor, so units are not asked for it, even when there are no
    // tools and the answer is null.
    if (node && sameText(node->getName(), "toolGroup"))
        return createToolGroup(node->getRect());
    for (GEditUnitController* unit : units)
        if (UView* view = unit->createView(node, description))
            return view;
    return nullptr;
}

bool GEditController::storeViewState(FAttributes& attributes)
{
    return storeAttributes(attributes);
}

bool GEditController::restoreViewState(FAttributes& attributes)
{
    return restoreAttributes(attributes);
}

int32 GEditController::controllerNotify(FMessage* message)
{
    return notify(message);
}

// ---- CmObject ----

void GEditController::update(CmObject* changedObject, int32 message)
{
    // Two kinds of sender matter here. The tool value leads to setTool, while a tool, passed in
    // after its option changed, has that option copied to the viewers; other objects go to the
    // base class.
    if (!changedObject)
        return;
    if (changedObject == toolValue)
    {
        if (message == 1)
            setTool(toolAt(toolValue->getValue()));
        return;
    }
    if (changedObject->isKindOf("GTool"))
    {
        auto* prototype = static_cast<GTool*>(changedObject);
        const int32 option = prototype->getOptionIndex();
        for (GEditUnitController* unit : units)
            for (int32 i = 0; GViewer* viewer = unit->getViewer(i); ++i)
            {
                GTool* own = viewer->getOwnTool();
                // Viewers may hold tools of their own, so the option is copied to those of the
                // same class. One that already has the index is left alone.
                if (own && own->isA(prototype->getClassName()) && own->getOptionIndex() != option)
                    own->setOption(prototype->getCurrentOption());
            }
        refreshCursor();
        return;
    }
    CmObject::update(changedObject, message);
}

// The units go into the list in their own order and carry no key, so restoreAttributes needs the
// same units in the same order.
bool GEditController::storeAttributes(FAttributes& attributes)
{
    for (GEditUnitController* unit : units)
        attributes.storeObjectInList(kUnitsList, unit);
    return true;
}

bool GEditController::restoreAttributes(FAttributes& attributes)
{
    for (GEditUnitController* unit : units)
        attributes.restoreNextObject(kUnitsList, unit);
    // Each restore above moves on through the list; the rewind lets a second restore from the same
    // attributes start at the first unit again.
    attributes.rewindList(kUnitsList);
    return true;
}

// The answers share one meaning: 1 is done, -1 is refused and 0 is not handled. The order of the
// tests matters, since the window controller sees most messages before the editor does and can end
// the handling with any answer but 0.
int32 GEditController::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("MsgWindowSized"))
    {
        CmObject* window = message->getObjectAttr("Window");
        CmObject* oldSize = message->getObjectAttr("OldSize");
        if (window && window->isKindOf("UView") && oldSize && oldSize->isKindOf("UPoint"))
        {
            URect rect;
            static_cast<UView*>(window)->getLocalRect(rect);
            windowSized(*static_cast<UPoint*>(oldSize), rect);
        }
        // Reached after windowSized, and its answer is dropped: a size message counts as handled
        // in any case.
        windowController.notify(message);
        return 1;
    }
    if (windowController.notify(message) != 0)
        return 1;
    if (message->is("MsgWindowSizeStart") || message->is("MsgWindowSizeEnd"))
        return 1;
    if (message->is("ContextMenu"))
    {
        // Set while rightMouseClick shows its menu; refusing the message keeps the editor's and
        // the units' entries out of it.
        if (popupBusy)
            return -1;
        if (!(flags & kNoContextMenuEntries))
            fillContextMenu(message);
        // The editor's entries are in place by now, so the unit adds below them. Just a refusal is
        // passed on; other answers become 1.
        if (currentUnit && currentUnit->notify(message) == -1)
            return -1;
        return 1;
    }
    const bool query = message->is("CanInterpret");
    if (query || message->is("Interpret"))
    {
        const int32 answer = interpret(message, query);
        if (answer != 0x7fffffff)
            return answer;
        return dispatchToUnits(message);
    }
    if (message->is("Select Tool"))
    {
        selectTool(int32(message->getIntAttr("Index")));
        return 1;
    }
    if (message->is("Begin Manipulation") || message->is("End Manipulation"))
    {
        // The count changes before the units hear the message, so they already see the new state.
        setManipulating(message->is("Begin Manipulation"));
        for (GEditUnitController* unit : std::vector<GEditUnitController*>(units))
            unit->notify(message);
        return 1;
    }
    if (message->is("RightMouseClick"))
    {
        const int32 answer = rightMouseClick(message);
        // An answer of 0 means that the click opened no toolbox, and the units may then use it.
        return answer != 0 ? answer : dispatchToUnits(message);
    }
    if (message->is("MsgWindowOnActivate"))
    {
        windowActivated(message->getIntAttr("State") != 0);
        return 1;
    }
    if (message->is("MsgCloseRequest"))
    {
        // One unit that cannot close keeps the whole window open, and the units after it are not
        // asked.
        for (GEditUnitController* unit : units)
            if (!unit->canClose())
                return -1;
        return 1;
    }
    if (message->is("Before Open"))
    {
        for (GEditUnitController* unit : std::vector<GEditUnitController*>(units))
            unit->notify(message);
        return 1;
    }
    return dispatchToUnits(message);
}

// The editor's own commands; 0x7fffffff hands the message to the units.
int32 GEditController::interpret(FMessage* message, bool query)
{
    constexpr int32 kToUnits = 0x7fffffff;
    CmObject* object = message->getObjectAttr("Action");
    if (!object || !object->isKindOf("GAction"))
        return kToUnits;
    auto* action = static_cast<GAction*>(object);
    const char* category = action->getCategory();
    const char* name = action->getName();
    GActionProcessorBase* processor = getActionProcessor();
    if (sameText(category, "Edit"))
    {
        const bool undo = sameText(name, "Undo");
        if (undo || sameText(name, "Redo"))
        {
            // A query is refused as well, so canInterpret answers false for Undo and Redo even
            // when there is something to undo.
            if (!processor || processor->isLocked() || query)
                return -1;
            if (undo)
                processor->undo();
            else
                processor->redo();
            return 1;
        }
        if (sameText(name, "History"))
        {
            // The history reads the undo and redo stacks, which the cast below takes from a
            // GActionProcessor; with another kind of processor the command counts as not handled.
            if (!processor || !processor->isKindOf("GActionProcessor"))
                return 0;
            if (processor->isLocked())
                return -1;
            auto* stacks = static_cast<GActionProcessor*>(processor);
            // With both stacks empty the command is reported as unavailable, although carrying it
            // out would still open the history.
            if (query)
                return stacks->getUndoStack().isEmpty() && stacks->getRedoStack().isEmpty() ? 0 : 1;
            showActionHistory(stacks);
            return 1;
        }
        return kToUnits;
    }
    if (sameText(category, "Tool"))
    {
        if (sameText(name, "Popup Tools"))
        {
            if (!query)
                openToolPopup(false);
            return 1;
        }
        // A tool command that fits none of the editor's tools is not refused but goes on to the
        // units.
        if (handleToolCommand(action, query))
            return 1;
    }
    return kToUnits;
}

// Asks the current unit first and then the others in order, until one answers 1 or -1. If none
// does, the last answer counts, except that a 2 stays once it has been given.
int32 GEditController::dispatchToUnits(FMessage* message)
{
    // The copied list and the extra references keep the units alive through the loop, even if one
    // of them removes itself or another while it handles the message.
    std::vector<GEditUnitController*> listed(units);
    for (GEditUnitController* unit : listed)
        unit->addRef();
    int32 answer = 0;
    bool final = false;
    if (currentUnit)
    {
        answer = currentUnit->notify(message);
        final = answer == 1 || answer == -1;
    }
    for (GEditUnitController* unit : listed)
    {
        if (final)
            break;
        if (unit == currentUnit)
            continue;
        const int32 result = unit->notify(message);
        // After a 2 the remaining units still hear the message, but their answers no longer count.
        if (answer == 2)
            continue;
        answer = result;
        final = answer == 1 || answer == -1;
    }
    for (GEditUnitController* unit : listed)
        unit->release();
    // A 2 asks for the message's action to be performed through the processor, and the caller then
    // gets 1. Without an action or a processor the 2 itself is returned.
    if (answer == 2)
    {
        CmObject* object = message->getObjectAttr("Action");
        GActionProcessorBase* processor = getActionProcessor();
        if (object && object->isKindOf("GAction") && processor)
        {
            processor->perform(static_cast<GAction*>(object));
            return 1;
        }
    }
    return answer;
}

int32 GEditController::rightMouseClick(FMessage* message)
{
    if (!hasToolChoice())
        return 0;
    const bool modifier = UController::getKeyModifiers() != 0;
    // A held modifier key reverses the preference: with the toolbox switched on a plain click
    // opens it, and with it switched off a click with a modifier does. The other two cases leave
    // the click to the units.
    if (popupToolbox == modifier)
        return 0;
    popupBusy = true;
    bool shown = false;
    CmObject* window = message->getObjectAttr("Window");
    CmObject* view = message->getObjectAttr("MouseView");
    if (view && view->isKindOf("UView"))
    {
        auto* menu = new UContextMenu("Popup Menu", window);
        shown = menu->popup(static_cast<UView*>(view));
        menu->release();
    }
    // Takes over when there was no view under the mouse or the menu did not show. This pop-up
    // picks on release, so the button still held from the click can choose a tool.
    if (!shown)
        openToolPopup(true);
    popupBusy = false;
    return 1;
}

// Sends the question through notify, so that it takes the same path as the real command. Just a
// positive answer counts as yes; 0 and -1 are both no.
bool GEditController::canInterpret(const char* category, const char* name)
{
    auto* action = new GAction(category, name);
    FMessage query("CanInterpret");
    query.setObjectAttr("Action", action, 0);
    const int32 answer = notify(&query);
    action->release();
    return answer > 0;
}

// Copies the commands of a menu that can be carried out now, and then works through its submenus
// by calling itself. separator says that a dividing line is still owed; it is drawn before the
// first entry and cleared, so a menu that adds nothing leaves no stray line.
void GEditController::appendMenuCommands(UContextMenu* contextMenu, UMenu* menu, bool& separator)
{
    if (!contextMenu || !menu)
        return;
    std::vector<UMenuItem*> collected;
    std::vector<UMenu*> subMenus;
    for (int32 i = 0, n = menu->getItemCount(); i < n; ++i)
    {
        UMenuItem* item = menu->getItem(i);
        if (!item || item->isSeparator())
            continue;
        if (item != menu && item->getSubMenu())
        {
            subMenus.push_back(item->getSubMenu());
            continue;
        }
        CmObject* target = item->getTarget();
        if (!target || !target->isKindOf("GCommand"))
            continue;
        auto* command = static_cast<GCommand*>(target);
        if (item->isHidden() || sameText(command->getCategory(), "File"))
            continue;
        bool executable = canInterpret(command->getCategory(), command->getName());
        // A command that the editor and its units do not know may still belong to an editor
        // handler registered with the command manager, so that is asked second.
        if (!executable)
        {
            auto* action = new GAction(command->getCategory(), command->getName());
            FMessage ask("EditorCanInterpret");
            ask.setObjectAttr("Action", action, 0);
            executable = GCommandManager::instance() && GCommandManager::instance()->askEditorHandlers(&ask);
            action->release();
        }
        if (executable)
            collected.push_back(item);
    }
    if (!collected.empty())
    {
        if (separator)
        {
            contextMenu->appendItem("~-~", 0, nullptr, nullptr, 0);
            separator = false;
        }
        // A single command goes in flat with the menu's title in front, such as "Edit - Copy",
        // rather than in a submenu of one entry.
        if (collected.size() == 1)
        {
            auto* command = static_cast<GCommand*>(collected.front()->getTarget());
            FString title(menu->getTitle());
            title.append(" - ");
            title.append(collected.front()->getTitle());
            if (UMenuItem* added = contextMenu->appendCommand(command->getCategory(), command->getName(), title.text()))
                added->setChecked(collected.front()->isChecked());
        }
        else
        {
            auto* sub = new UContextMenu(menu->getTitle(), contextMenu->getTarget());
            for (UMenuItem* item : collected)
            {
                auto* command = static_cast<GCommand*>(item->getTarget());
                if (UMenuItem* added = sub->appendCommand(command->getCategory(), command->getName(), item->getTitle()))
                    added->setChecked(item->isChecked());
            }
            contextMenu->addSubMenu(sub);
            sub->release();
        }
    }
    // Several submenus are gathered in a nested menu, while a single one is worked into the
    // current level, which saves a step with one entry.
    if (subMenus.size() > 1)
    {
        auto* nested = new UContextMenu(menu->getTitle(), contextMenu->getTarget());
        // The nested menu starts out empty, so no dividing line is owed in it.
        bool none = false;
        for (UMenu* sub : subMenus)
            appendMenuCommands(nested, sub, none);
        // Left out when none of the submenus had a command that can be carried out.
        if (nested->countItems() > 0)
            contextMenu->addSubMenu(nested);
        nested->release();
    }
    else
        for (UMenu* sub : subMenus)
            appendMenuCommands(contextMenu, sub, separator);
}

// Offers what the menu bar offers, or, without a menu bar, the registered commands by category. A
// line is owed at the start only if the menu already has entries.
void GEditController::fillContextMenu(FMessage* message)
{
    CmObject* object = message->getObjectAttr("ContextMenu");
    if (!object || !object->isKindOf("UContextMenu"))
        return;
    auto* contextMenu = static_cast<UContextMenu*>(object);
    bool separator = contextMenu->countItems() > 0;
    UMenuBar* bar = nullptr;
    // With this kind of application the menu bar belongs to the window in the message; otherwise
    // there is one shared bar.
    if (GApplication::controllerKind() == 1)
    {
        CmObject* window = message->getObjectAttr("Window");
        if (window && window->isKindOf("UWindow"))
            bar = static_cast<UWindow*>(window)->getMenuBar();
    }
    else
        bar = UController::getMenuBar();
    if (bar)
    {
        for (int32 m = 0, n = bar->getMenuCount(); m < n; ++m)
            appendMenuCommands(contextMenu, bar->getMenu(m), separator);
        return;
    }
    GCommandManager* manager = GCommandManager::instance();
    if (!manager)
        return;
    for (int32 c = 0, n = manager->countCategories(); c < n; ++c)
    {
        GCommandCategory* category = manager->getCategory(c);
        // File commands are left out here, just as appendMenuCommands leaves them out.
        if (!category || sameText(category->getName(), "File"))
            continue;
        std::vector<GCommand*> commands;
        for (int32 i = 0, count = category->countCommands(); i < count; ++i)
            if (GCommand* command = category->getCommand(i); command && canInterpret(category->getName(), command->getName()))
                commands.push_back(command);
        if (commands.empty())
            continue;
        if (separator)
        {
            contextMenu->appendItem("~-~", 0, nullptr, nullptr, 0);
            separator = false;
        }
        if (commands.size() == 1)
        {
            FString title(category->getName());
            title.append(" - ");
            title.append(commands.front()->getTitle());
            contextMenu->appendCommand(category->getName(), commands.front()->getName(), title.text());
            continue;
        }
        UTranslator* translator = UTranslator::instance();
        const char* categoryTitle = translator ? translator->translate(category->getName()) : category->getName();
        auto* sub = new UMenu(categoryTitle);
        GApplication* application = GApplication::getGApplication();
        // The application builds the entries where there is one; the plain insert serves as the
        // fallback.
        for (GCommand* command : commands)
            if (application)
                application->appendMenuItem(sub, category->getName(), command->getName(), command->getTitle());
            else
                sub->insertCommand(category->getName(), command->getName(), command->getTitle(), -1, 0, nullptr);
        contextMenu->getMenu()->addItem(sub);
    }
}

// ---- class operations ----

bool GEditController::isPopupToolbox()
{
    return popupToolbox;
}

void GEditController::setPopupToolbox(bool state)
{
    popupToolbox = state;
}

void GEditController::registerPreferences()
{
    GPreferenceManager* manager = GPreferenceManager::instance();
    if (!manager)
        return;
    if (FDefaultPool* pool = FDefaultPool::instance())
        if (FDefaults* group = pool->getGroup(kEditorGroup, 0, false))
        {
            // Read before the preference is made, so the flag holds the stored choice even if the
            // preferences are not opened. A missing key leaves it as it was.
            int32 stored = 0;
            if (group->getInt(kPopupToolboxKey, stored))
                popupToolbox = stored != 0;
        }
    // Works both ways: in the apply mode the edited value goes into the flag, and in other modes
    // the flag is shown in the value.
    auto callback = [](UValue* value, int32 mode) {
        if (mode == kPreferenceApplyMode)
            popupToolbox = value->getValue() != 0;
        else
            value->setValue(popupToolbox ? 1 : 0);
    };
    auto* preference = new GPreferenceValue(GPreferenceValue::kOnOff, kTextPopupToolbox.getText(), callback, 0, nullptr);
    preference->setDefaultsKey(kEditorGroup, kPopupToolboxKey);
    // The path of the preference's place from the outside in; the null marks its end.
    const char* path[] = {kTextEditing.getText(), kTextTools.getText(), nullptr};
    manager->addValue(preference, path);
}

// Settings go by the unit's key and id, so units that give the same pair share one group. A unit
// without a key has none, and the answer is null.
FDefaults* GEditController::getUnitSettings(GEditUnitController* unit)
{
    FString name;
    int32 id = 0;
    FDefaultPool* pool = FDefaultPool::instance();
    if (!unit || !pool || !unit->getSettingsKey(name, id))
        return nullptr;
    return pool->getGroup(name.text(), id, true);
}

// The editor's own key goes first; when it has none, or there is no pool, the current unit
// decides, and the answer may be null.
FDefaults* GEditController::getEditorSettings(GEditController* editor)
{
    if (!editor)
        return nullptr;
    FString name;
    int32 id = 0;
    FDefaultPool* pool = FDefaultPool::instance();
    if (pool && editor->getSettingsKey(name, id))
        return pool->getGroup(name.text(), id, true);
    return getUnitSettings(editor->getCurrentUnit());
}

// Turns a command name into a key number and whether the selection is extended: "Add Up" gives 12
// and true, "Up" gives 12 and false. With an unknown name the answer is false, key keeps its value
// and extend is false.
bool GEditController::parseNavigationCommand(const char* name, int32& key, bool& extend)
{
    struct Entry
    {
        const char* name;
        int32 key;
        bool extend;
    };
    static constexpr Entry kEntries[] = {
        {"Left", 11, false}, {"Add Left", 11, true}, {"Right", 13, false}, {"Add Right", 13, true},
        {"Up", 12, false},   {"Add Up", 12, true},   {"Down", 14, false},  {"Add Down", 14, true},
        {"Top", 10, false},  {"Bottom", 9, false},
    };
    extend = false;
    for (const Entry& entry : kEntries)
        if (sameText(name, entry.name))
        {
            key = entry.key;
            extend = entry.extend;
            return true;
        }
    return false;
}
