/*
 * Shows, hides, groups and floats the items of a customisable view and keeps a 0 or 1 value per
 * item in step with them. A changed value reaches update, which posts a message back to this
 * object; notify then calls setItemVisible or setVariant, outside the handler that changed the
 * value. buildItems makes the group and item views in one go, and setItemVisible changes single
 * items afterwards. Floating items live in windows of their own, whose closing comes back through
 * notifyController. After such changes updateItemValues writes the items' state back into the
 * values.
 */
#include "gui/layout/UExtCustomViewSettings.h"

#include "archive/FDefaultPool.h"
#include "commands/GAction.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "containers/CmArray.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "core/FTypesString.h"
#include "frame/UApplication.h"
#include "frame/UMenu.h"
#include "frame/UTranslator.h"
#include "gui/layout/UFloatingItemController.h"
#include "gui/views/UBaseView.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"
#include "gui/layout/UCustomGroupView.h"
#include "gui/layout/UCustomSettingsGroup.h"
#include "gui/layout/UCustomSettingsItem.h"
#include "gui/layout/UWindowDrawingPause.h"
#include "gui/views/UWindow.h"
#include "skin/UIWizard.h"

namespace {

// The result serves to initialise the constant below, which makes the call run during static
// initialisation, ahead of a loadState that reads the point.
bool allowPositionClass()
{
    // "WindowPos" is a point in the settings pool.
    FDefaultPool::allowObjectClass("UPoint");
    return true;
}
const bool positionClassAllowed = allowPositionClass();

// The window style of a floating item whose template names none.
constexpr uint32 kFloatingPanelStyle = 0xd2;

}  // namespace

// Tests the start of the name alone, so a name that is just the prefix passes and leaves an empty
// item name to the caller.
bool UExtCustomViewSettings::hasVisiblePrefix(const char* name)
{
    return name && std::strncmp(name, kVisiblePrefix, size_t(kVisiblePrefixLength)) == 0;
}

UExtCustomViewSettings::UExtCustomViewSettings(const char* name, const char* title) : UCustomViewSettings(name, title) {}

UExtCustomViewSettings::UExtCustomViewSettings(const UExtCustomViewSettings& other)
    : UCustomViewSettings(other), category(other.category)
{
    // The destructor releases the groups, so a copy needs clones of its own instead of the same
    // pointers.
    for (UCustomSettingsGroup* group : other.groups)
        groups.push_back(static_cast<UCustomSettingsGroup*>(group->clone()));
}

UExtCustomViewSettings::~UExtCustomViewSettings()
{
    // Sent first, while the groups, items and values are still in place for whoever reacts to it.
    changed(2);
    if (handlesCommands)
        GCommandManager::instance()->removeHandler(this);
    // ShowItem and SetVariant messages may still be waiting for this object and must not arrive
    // after it is gone. The cast is the one postToSelf uses, so the messenger sees the same
    // address.
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(static_cast<CmObject*>(this));
    // The values outlive the settings where a proxy still holds one; they
    // must not name a dead owner.
    for (int32 i = 0; i < countItems(); ++i)
        if (UExtCustomSettingsItem* item = asExt(getItem(i)))
            item->getVisibleValue().setController(nullptr, kVisibleValueTag);
    for (int32 i = 0; i < countVariants(); ++i)
        if (UExtCustomSettingsItem* item = asExt(getVariant(i)))
            item->getVisibleValue().setController(nullptr, kVisibleValueTag);
    for (UCustomSettingsGroup* group : groups)
        group->release();
}

CmObject* UExtCustomViewSettings::clone() const
{
    return new UExtCustomViewSettings(*this);
}

UExtCustomSettingsItem* UExtCustomViewSettings::asExt(UCustomSettingsItem* item)
{
    // Null and plain items both give null, so callers skip them with a single test.
    return item && item->isKindOf("UExtCustomSettingsItem") ? static_cast<UExtCustomSettingsItem*>(item) : nullptr;
}

// ---- groups ---------------------------------------------------------------------------

void UExtCustomViewSettings::addGroup(UCustomSettingsGroup* group)
{
    // Takes over the caller's reference: none is added here, and the destructor releases the
    // group.
    if (group)
        groups.push_back(group);
}

UCustomSettingsGroup* UExtCustomViewSettings::findGroup(const char* groupName) const
{
    if (!groupName)
        return nullptr;
    for (UCustomSettingsGroup* group : groups)
        if (group->name.compare(groupName) == 0)
            return group;
    return nullptr;
}

UCustomSettingsGroup* UExtCustomViewSettings::getGroup(int32 index) const
{
    return index >= 0 && index < int32(groups.size()) ? groups[size_t(index)] : nullptr;
}

int32 UExtCustomViewSettings::countVisibleBefore(UExtCustomSettingsItem* item) const
{
    // The result is the item's position among the shown items of its group. With A shown, B hidden
    // and C shown ahead of D in one group, D gets 2. Items of other groups do not count.
    if (!item || item->groupName.isEmpty())
        return 0;
    int32 count = 0;
    for (UCustomSettingsItem* before : getItems())
    {
        if (before == item)
            break;
        UExtCustomSettingsItem* other = asExt(before);
        if (other && !other->isHidden() && other->groupName.compareString(item->groupName) == 0)
            ++count;
    }
    return count;
}

UCustomGroupView* UExtCustomViewSettings::targetGroupView(UExtCustomSettingsItem* item) const
{
    // The view of the item's own group comes first, then that of the first top-level group that
    // has one. Null tells setItemVisible that there is no place to put the item.
    UCustomGroupView* target = nullptr;
    if (UCustomSettingsGroup* own = findGroup(item->groupName.text()))
        target = own->groupView;
    for (size_t i = 0; !target && i < groups.size(); ++i)
        if (groups[i]->parentName.isEmpty() && groups[i]->groupView)
            target = groups[i]->groupView;
    return target && target->isKindOf("UCustomGroupView") ? target : nullptr;
}

// ---- values and conditions -----------------------------------------------------------------

UValue* UExtCustomViewSettings::findItemValue(const char* itemName)
{
    UExtCustomSettingsItem* item = asExt(findItem(itemName));
    if (!item)
        return nullptr;
    UValue& value = item->getVisibleValue();
    // Asking for the value ties it to this object. The tag lets update tell these values from
    // others that report to it.
    value.setController(this, kVisibleValueTag);
    return &value;
}

UValue* UExtCustomViewSettings::findValue(const char* valueName)
{
    // A prefixed name without a matching item is not an error; it goes on to the base class like
    // any other name.
    if (hasVisiblePrefix(valueName))
        if (UValue* value = findItemValue(valueName + kVisiblePrefixLength))
            return value;
    return UCustomViewSettings::findValue(valueName);
}

bool UExtCustomViewSettings::checkCondition(const char* conditionName)
{
    // An item's name works as a condition that is true while the item is shown, and it takes
    // precedence over a base condition of the same name. hideDependents relies on this when it
    // evaluates conditions again.
    if (UCustomSettingsItem* item = findItem(conditionName))
        return !item->isHidden();
    return UCustomViewSettings::checkCondition(conditionName);
}

void UExtCustomViewSettings::updateItemValues()
{
    for (UCustomSettingsItem* plain : getItems())
    {
        UExtCustomSettingsItem* item = asExt(plain);
        if (!item)
            continue;
        UValue& value = item->getVisibleValue();
        // An item that is not hidden but has no view still reads 0, for example when its group
        // does not exist.
        value.setValue(!item->isHidden() && item->view ? 1 : 0);
        value.setEnabled(!item->isFixed() && isItemEnabled(item));
    }
    // The variant values behave like radio buttons: with three variants and number 1 current they
    // become 0, 1, 0.
    for (int32 i = 0; i < countVariants(); ++i)
        if (UExtCustomSettingsItem* item = asExt(getVariant(i)))
            item->getVisibleValue().setValue(i == getVariant() ? 1 : 0);
}

UExtCustomSettingsItem* UExtCustomViewSettings::findItemByValue(const CmObject* value) const
{
    // Values are told apart by address, not by content, since many of them hold the same 0 or 1.
    for (UCustomSettingsItem* plain : getItems())
        if (UExtCustomSettingsItem* item = asExt(plain); item && &item->getVisibleValue() == value)
            return item;
    return nullptr;
}

int32 UExtCustomViewSettings::indexOfVariantValue(const CmObject* value) const
{
    for (int32 i = 0; i < countVariants(); ++i)
        if (UExtCustomSettingsItem* item = asExt(getVariant(i)); item && &item->getVisibleValue() == value)
            return i;
    return -1;
}

UExtCustomSettingsItem* UExtCustomViewSettings::findItemByCommand(const char* commandName) const
{
    if (!commandName)
        return nullptr;
    for (UCustomSettingsItem* plain : getItems())
        if (UExtCustomSettingsItem* item = asExt(plain);
            item && !item->commandName.isEmpty() && item->commandName.compare(commandName) == 0)
            return item;
    return nullptr;
}

void UExtCustomViewSettings::postToSelf(FMessage* message)
{
    // The message is handed over. Without a messenger it is released here and the request is
    // dropped.
    if (FMessenger* messenger = FMessenger::instance())
        messenger->post(static_cast<CmObject*>(this), message);
    else
        message->release();
}

void UExtCustomViewSettings::update(CmObject* subject, int32 code)
{
    if (code == 2 || !subject || !subject->isKindOf("UValue"))
        return;
    auto* value = static_cast<UValue*>(subject);
    if (value->getTag() != kVisibleValueTag)
        return;
    if (UExtCustomSettingsItem* item = findItemByValue(value))
    {
        // Switching off is let through in any case; switching on needs an enabled item.
        if (value->getValue() == 0 || isItemEnabled(item))
        {
            // The message names the item but not the wanted state, which notify reads from the
            // value on arrival. If the value goes to 1 and back to 0 before that, both messages
            // read 0 and a hidden item stays hidden.
            auto* message = new FMessage("ShowItem");
            message->setObjectAttr("Item", item, 2);
            postToSelf(message);
        }
        return;
    }
    const int32 index = indexOfVariantValue(value);
    if (index < 0)
        return;
    // One variant has to stay selected. Switching on the current one just refreshes the values,
    // switching on another posts the change, and switching off the current one sets its value back
    // to 1. A 0 on another variant needs no action.
    if (value->getValue() != 0)
    {
        if (index == getVariant())
            updateItemValues();
        else
        {
            auto* message = new FMessage("SetVariant");
            message->setIntAttr("Variant", index);
            postToSelf(message);
        }
    }
    else if (index == getVariant())
        value->setValue(1);
}

int32 UExtCustomViewSettings::notify(FMessage* message)
{
    if (!message)
        return 0;
    // CanInterpret asks and Interpret acts, on the same checks. -1 means the message carries no
    // usable action, 0 that the command belongs to someone else, and 1 that it can be or was
    // taken.
    if (message->is("CanInterpret") || message->is("Interpret"))
    {
        CmObject* object = message->getObjectAttr("Action");
        if (!object || !object->isKindOf("GAction"))
            return -1;
        auto* action = static_cast<GAction*>(object);
        if (category.compare(action->getCategory()) != 0)
            return 0;
        UExtCustomSettingsItem* item = findItemByCommand(action->getName());
        if (!item)
            return 0;
        const bool shown = item->getVisibleValue().getValue() != 0;
        // A shown item can be hidden by its command even when it is disabled; a hidden one must be
        // enabled to be shown.
        const bool enabled = shown || isItemEnabled(item);
        if (message->is("CanInterpret"))
            return enabled ? 1 : 0;
        if (enabled)
            setItemVisible(item, !shown);
        // A disabled item's command is still answered with 1, so it counts as taken although
        // nothing changed.
        return 1;
    }
    if (message->is("ShowItem"))
    {
        CmObject* object = message->getObjectAttr("Item");
        UExtCustomSettingsItem* item = asExt(static_cast<UCustomSettingsItem*>(
            object && object->isKindOf("UCustomSettingsItem") ? object : nullptr));
        if (!item)
            return -1;
        // Several queued messages for one item do no harm: after the first, setItemVisible finds
        // the state already reached and returns.
        setItemVisible(item, item->getVisibleValue().getValue() != 0);
        return 1;
    }
    if (message->is("SetVariant"))
    {
        // The variant has to be set before the rebuild, which then works with the new one.
        setVariant(int16(message->getIntAttr("Variant")));
        rebuildView();
        return 0;
    }
    if (message->is("MenuSelect"))
    {
        CmObject* object = message->getObjectAttr("MenuItem");
        if (object && object->isKindOf("UMenuItem"))
            onMenuItem(static_cast<UMenuItem*>(object));
        return 1;
    }
    return UCustomViewSettings::notify(message);
}

int32 UExtCustomViewSettings::notifyController(FMessage* message)
{
    if (message && message->is("Before Close"))
    {
        CmObject* object = message->getObjectAttr("Window");
        if (object && object->isKindOf("UWindow"))
            for (UCustomSettingsItem* plain : getItems())
            {
                UExtCustomSettingsItem* item = asExt(plain);
                // The window of a floating item is closing, whether by the user or by
                // window->close() in this class. The item must let go of the view and count as
                // hidden, or a later call would look for a window through a dead pointer.
                if (item && item->isFloating() && item->view && item->view->getWindow() == object)
                {
                    item->view = nullptr;
                    item->setHidden(true);
                    updateItemValues();
                    break;
                }
            }
    }
    return UCustomViewSettings::notifyController(message);
}

// ---- commands -----------------------------------------------------------------------------

bool UExtCustomViewSettings::registerCommands()
{
    // Commands are optional, so a missing style bit or category is answered with true, as work
    // that was not needed.
    if (!(getStyle() & kCommands) || category.isEmpty())
        return true;
    GCommandManager* manager = GCommandManager::instance();
    UTranslator* translator = UTranslator::instance();
    bool anyCommand = false;
    for (UCustomSettingsItem* plain : getItems())
    {
        UExtCustomSettingsItem* item = asExt(plain);
        if (!item || item->commandName.isEmpty())
            continue;
        anyCommand = true;
        const char* title = translator ? translator->lookup(item->commandName.text()) : nullptr;
        GCommand* command =
            manager->registerCommand(category.text(), item->commandName.text(), title ? title : item->commandName.text());
        // A shortcut with neither character nor virtual key means that the item has none; its
        // command stays registered without a default key.
        if (!command || (!item->shortcut.character && !item->shortcut.virtualKey))
            continue;
        // The command may already have this key, for instance from an earlier registration, and
        // must not list it twice.
        bool known = false;
        for (int32 i = 0; i < command->countDefaultKeys() && !known; ++i)
            known = command->getDefaultKey(i).isEqual(item->shortcut);
        if (!known)
            command->addDefaultKey(item->shortcut);
    }
    if (anyCommand)
    {
        manager->addHandler(this);
        // The destructor reads this flag, so the object is taken out of the command manager only
        // if it was added.
        handlesCommands = true;
    }
    return true;
}

bool UExtCustomViewSettings::getItemShortcut(UCustomSettingsItem* plain, UKeyCode& key)
{
    UExtCustomSettingsItem* item = asExt(plain);
    if (!(getStyle() & kCommands) || category.isEmpty() || !item || item->commandName.isEmpty())
        return false;
    CmArray keys;
    if (!GCommandManager::instance()->collectKeyCommands(category.text(), item->commandName.text(), keys) ||
        keys.getCount() == 0)
        return false;
    // With several keys the last one collected is reported: of two keys that is index 1.
    CmObject* last = keys.at(keys.getCount() - 1);
    if (!last || !last->isKindOf("GKeyCommand"))
        return false;
    key = static_cast<GKeyCommand*>(last)->getKey();
    // Puts the letter in upper case; the rest of the key stays as it was.
    key.character = FTypes::charToUpper(key.character);
    return true;
}

// ---- state --------------------------------------------------------------------------------

bool UExtCustomViewSettings::loadState()
{
    const bool result = UCustomViewSettings::loadState();
    UWindow* window = findWindow();
    if (!window)
        return result;
    CmObject* stored =
        getName().isEmpty() ? nullptr : FDefaultPool::instance()->getObject(getName().text(), "WindowPos", "UPoint", 0);
    // With a window the answer depends on the stored position alone, whatever the base class
    // returned; without one the base result stands.
    if (!stored)
        return false;
    window->setPosition(*static_cast<UPoint*>(stored));
    return true;
}

void UExtCustomViewSettings::saveState()
{
    UCustomViewSettings::saveState();
    UWindow* window = findWindow();
    // The name is the section the position is stored under, so unnamed settings store none.
    if (getName().isEmpty() || !window)
        return;
    auto* position = new UPoint;
    window->getPosition(*position);
    FDefaultPool::instance()->setObject(getName().text(), "WindowPos", position, 0);
}

// ---- building and showing -----------------------------------------------------------------

void UExtCustomViewSettings::resetView()
{
    // The windows are found through the items' views, so this has to run while the items still
    // hold them.
    closeFloatingWindows();
    UCustomViewSettings::resetView();
}

void UExtCustomViewSettings::buildItems(URect& rect)
{
    UView* view = getView();
    if (groups.empty() || !view)
    {
        UCustomViewSettings::buildItems(rect);
        updateItemValues();
        return;
    }
    const bool withSplitters = (getStyle() & kSeparators) != 0;
    UCustomGroupView* root = nullptr;
    // The loop runs over a copy, so a change to the list while views are being created cannot
    // invalidate it.
    for (UCustomSettingsGroup* group : std::vector<UCustomSettingsGroup*>(groups))
    {
        auto* groupView = new UCustomGroupView(group, withSplitters);
        groupView->setSizeMode(group->attach);
        if (group->parentName.isEmpty())
        {
            // One top-level group is expected; an earlier one goes with the
            // views of its items.
            if (root)
            {
                // The views of these items are destroyed with the earlier root, so the items must
                // forget them before the release.
                for (UCustomSettingsItem* plain : getItems())
                    if (UExtCustomSettingsItem* item = asExt(plain); item && root->findItemByView(item->view))
                        item->view = nullptr;
                root->release();
            }
            root = groupView;
        }
        for (UCustomSettingsItem* plain : getItems())
        {
            UExtCustomSettingsItem* item = asExt(plain);
            if (!item || item->isFloating() || item->groupName.compareString(group->name) != 0)
                continue;
            // A hidden item is appended as well, with a null view, so the group view knows it
            // although it gets no sub-view.
            item->view = item->isHidden() ? nullptr : createItemView(item, asController());
            groupView->appendItem(item);
            if (item->view)
                groupView->addSubView(item->view);
        }
    }
    if (!root)
    {
        auto* rootGroup = new UCustomSettingsGroup("root", "", 0, 0);
        // Kept in the list so that the destructor releases it like the groups that were added from
        // outside.
        groups.push_back(rootGroup);
        root = new UCustomGroupView(rootGroup, withSplitters);
        root->setSizeMode(UView::kAttachAll);
    }
    // A second pass, because a parent may stand later in the list than its child and all group
    // views must exist first. A parent that is unknown, has no view or is the group itself is
    // replaced by the root.
    for (UCustomSettingsGroup* group : groups)
    {
        UCustomGroupView* groupView = group->groupView;
        if (group->parentName.isEmpty() || !groupView)
            continue;
        UCustomSettingsGroup* parentGroup = findGroup(group->parentName.text());
        UCustomGroupView* target = parentGroup && parentGroup != group && parentGroup->groupView
                                       ? parentGroup->groupView
                                       : root;
        // A parent inside the group itself would make a loop: the root
        // takes the group instead.
        if (!target->addSubView(groupView) && (target == root || !root->addSubView(groupView)))
            groupView->release();
    }
    UWindow* window = findWindow();
    // Taken out of the maximized state before the view and its ancestors are resized below.
    if (window && window->isMaximized())
        window->setMaximized(false);
    rect = URect(0, 0, root->getWidth(), root->getHeight());
    // Copied before the root goes in, since the growth is the difference to the old size: a view
    // of 300 by 200 and a root of 360 by 180 give +60 and -20.
    const URect former = view->getFrame();
    view->addSubView(root);
    UCustomGroupView::growViewAndAncestors(view, rect.getWidth() - former.getWidth(),
                                           rect.getHeight() - former.getHeight());
    root->updateSizeLimits();
    for (UCustomSettingsItem* plain : getItems())
    {
        UExtCustomSettingsItem* item = asExt(plain);
        if (item && item->isFloating() && !item->isHidden())
        {
            // setItemVisible does nothing for an item already in the wanted state, so the flag is
            // first turned to hidden. If the window then cannot be opened, the item correctly
            // stays hidden.
            item->setHidden(true);
            setItemVisible(item, true);
        }
    }
    updateItemValues();
}

void UExtCustomViewSettings::setItemVisible(UCustomSettingsItem* plain, bool visible)
{
    UExtCustomSettingsItem* item = asExt(plain);
    // Being hidden is the opposite of visible, so unequal flags mean nothing is left to do: hidden
    // false with visible true is an item already shown.
    if (!item || item->isHidden() != visible)
        return;
    if (item->isFloating())
    {
        showFloatingItem(item, visible);
        return;
    }
    // Without groups there is no group view to change in place, so the whole view is built again
    // from the new flag.
    if (groups.empty())
    {
        item->setHidden(!visible);
        rebuildView();
        updateItemValues();
        return;
    }
    UCustomGroupView* target = targetGroupView(item);
    // Lives until the function returns, so the removal of an item and of its dependents falls
    // within one pause.
    UWindowDrawingPause pause(getView());
    // With nowhere to put the view, the flag alone is kept and takes effect at the next build.
    if (!target)
        item->setHidden(!visible);
    else if (visible)
    {
        item->view = createItemView(item, asController());
        // The count covers shown items ahead of this one, so the view lands in list order, not at
        // the end of its group.
        target->insertItem(item, countVisibleBefore(item));
        item->setHidden(false);
    }
    else
    {
        target->removeItem(item);
        // The flag must be set before hideDependents, because the conditions evaluated there read
        // it through checkCondition.
        item->setHidden(true);
        hideDependents(item);
    }
    updateItemValues();
}

void UExtCustomViewSettings::hideDependents(UExtCustomSettingsItem* hidden)
{
    // The loop runs over a copy, as it calls itself and closes windows, and both come back into
    // this object.
    for (UCustomSettingsItem* plain : std::vector<UCustomSettingsItem*>(getItems()))
    {
        UExtCustomSettingsItem* item = asExt(plain);
        // The text search merely picks candidates: hiding "Meter" also finds a condition on
        // "MeterBridge". The evaluation below decides whether the item really goes.
        if (!item || item == hidden || item->isHidden() || item->condition.isEmpty() ||
            !std::strstr(item->condition.text(), hidden->name.text()))
            continue;
        if (UIWizard::instance()->evaluateCondition(item->condition.text(), asController()))
            continue;
        if (item->isFloating())
            showFloatingItem(item, false);
        else if (UCustomGroupView* target = targetGroupView(item))
        {
            target->removeItem(item);
            // Set before the recursion, which skips hidden items and therefore ends even when
            // conditions refer to each other. If B depends on A and C on B, hiding A hides B here
            // and C in the nested call.
            item->setHidden(true);
            hideDependents(item);
        }
        else
            item->setHidden(true);
    }
}

// ---- floating items --------------------------------------------------------------------------

void UExtCustomViewSettings::closeFloatingWindows()
{
    // Closing a window runs notifyController, which changes the items, so the loop works on a copy
    // of the list.
    for (UCustomSettingsItem* plain : std::vector<UCustomSettingsItem*>(getItems()))
    {
        UExtCustomSettingsItem* item = asExt(plain);
        if (!item || !item->isFloating() || !item->view)
            continue;
        if (UWindow* window = UWindowDrawingPause::windowOf(item->view))
            window->close();
    }
}

void UExtCustomViewSettings::showFloatingItem(UExtCustomSettingsItem* item, bool show)
{
    if (!item)
        return;
    if (!show)
    {
        // The window's "Before Close" comes back through the item
        // controller and hides the item.
        if (UWindow* window = item->view ? UWindowDrawingPause::windowOf(item->view) : nullptr)
            window->close();
        return;
    }
    auto* itemController = new UFloatingItemController(this);
    UView* view = createItemView(item, itemController);
    UBaseView* content = nullptr;
    if (view && view->isKindOf("UBaseView"))
        content = static_cast<UBaseView*>(view);
    else if (view)
    {
        // A view that is not a UBaseView gets one of its own size around it, since the window
        // style, state key and setWindowized below are used on a UBaseView.
        content = new UBaseView(URect(0, 0, view->getWidth(), view->getHeight()), 0, nullptr);
        URect frame(view->getFrame());
        // Moved to the corner of its new parent: (30, 40, 230, 140) becomes (0, 0, 200, 100).
        frame.moveTo(UPoint(0, 0));
        view->setFrame(frame);
        content->addSubView(view);
        content->setFrame(URect(view->getFrame().left, view->getFrame().top, view->getFrame().right,
                                view->getFrame().bottom));
    }
    if (content)
        content->setController(itemController);
    // Ends the reference from new on both paths, with a content or without.
    itemController->release();
    if (!content)
        return;

    // Settings "Mixer" and item "Meter" give the key Mixer\Meter\Floating, so two items do not
    // share one stored place.
    FString key(getName());
    key.append("\\");
    key.append(item->name.text());
    key.append("\\Floating");
    content->setStateKey(key.text());
    uint32 windowStyle = content->getWindowStyle() ? content->getWindowStyle() : kFloatingPanelStyle;
    windowStyle |= UWindow::kStoreLocation;
    // The position is stored for any floating window, the size just for one the user can resize.
    if (windowStyle & UWindow::kResizable)
        windowStyle |= UWindow::kStoreSize;
    content->setWindowStyle(windowStyle);
    // A name from the template is kept. Otherwise the title is the application's, followed by " -
    // " and the item's title if it has one.
    if (content->getName().isEmpty())
    {
        UApplication* application = UApplication::getApplication();
        FString title(application ? application->getTitle() : "");
        if (!item->title.isEmpty())
        {
            title.append(" - ");
            title.append(item->title.text());
        }
        content->setName(title.text());
    }
    const URect& frame = content->getFrame();
    // A frame away from (0, 0) counts as a position chosen by the template. A view wrapped above
    // starts at the origin and so counts as not positioned.
    const bool positioned = frame.left != 0 || frame.top != 0;
    if (positioned)
        content->setPosition(UPoint(frame.left, frame.top));
    if (!content->setWindowized(UBaseView::kPanel, !positioned, true))
    {
        // No window took the content, so the reference is still held here and must be dropped.
        content->release();
        return;
    }
    // Recorded once the window exists, so a failed opening leaves the item hidden and without a
    // pointer to a released view.
    item->view = content;
    item->setHidden(false);
    updateItemValues();
}
