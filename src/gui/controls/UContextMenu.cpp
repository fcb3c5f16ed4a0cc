/*
 * Gathers entries into one UMenu, from the creator first and then, during popup(), from the chain
 * of views, and opens it at a global point. An entry made by appendAction() also puts its object
 * into the actions list, and its tag is that object's index there. The pick comes back to notify()
 * as "MenuSelect", which looks the action up by the tag and hands it to the target. Tags and list
 * positions must stay in step, so actions are only ever added at the end.
 */
#include "gui/controls/UContextMenu.h"

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/ULanguageInfo.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"

namespace {

constexpr uint32 kContextNoAccessLetters = 0x400;
constexpr const char* kContextSeparator = "~-~";

}  // namespace

CmObject* UContextMenu::clone() const
{
    return nullptr;
}

UContextMenu::UContextMenu(const char* title, CmObject* menuTarget)
    : name(title ? title : ""), target(menuTarget), menu(new UMenu(title))
{
    // The destructor does not release the actions one by one; the reference appendAction() takes
    // on each is left to this ownership mode.
    actions.setOwnership(CmContainer::kOwned);
    if (isDoubleByteLanguage(ULanguageInfo::getLanguage()))
        menu->setItemFlags(menu->getItemFlags() | kContextNoAccessLetters);
}

UContextMenu::~UContextMenu()
{
    // Gives up only the constructor's reference; a menu shared through addSubMenu() has a further
    // one for the menu that shows it.
    menu->release();
}

int32 UContextMenu::countItems() const
{
    return menu->getItemCount();
}

UWindow* UContextMenu::getWindow() const
{
    if (!target || !target->isKindOf("UView"))
        return nullptr;
    UView* window = static_cast<UView*>(target)->getWindow();
    return window && window->isKindOf("UWindow") ? static_cast<UWindow*>(window) : nullptr;
}

UMenuItem* UContextMenu::appendItem(const char* title, int32 tag, CmObject* itemTarget, CmObject* icon, uint32 flags)
{
    return menu->appendItem(title, tag, itemTarget, icon, flags);
}

UMenuItem* UContextMenu::appendCommand(const char* category, const char* commandName, const char* title)
{
    return menu->insertCommand(category, commandName, title, -1, 0, nullptr);
}

UMenuItem* UContextMenu::insertCommand(int32 index, const char* category, const char* commandName, const char* title)
{
    if (!title)
        return nullptr;
    return menu->insertCommand(category, commandName, title, index, 0, nullptr);
}

UMenuItem* UContextMenu::appendAction(CmObject* action, const char* title, uint32 flags)
{
    // An entry without an action would have nothing to send.
    if (!action)
        return nullptr;
    // The count before the add is the new action's index: the first gets tag 0, the third tag 2.
    // The entry's target is this object, not the menu's target, so that the pick passes through
    // notify().
    UMenuItem* item = menu->appendItem(title, actions.getCount(), this, nullptr, flags);
    if (!item)
        return nullptr;
    action->addRef();
    actions.add(action);
    return item;
}

void UContextMenu::addItem(UMenuItem* item)
{
    if (item)
        menu->addItem(item);
}

void UContextMenu::addSubMenu(UContextMenu* other)
{
    if (!other || other == this)
        return;
    other->menu->addRef();
    menu->addItem(other->menu);
}

bool UContextMenu::popup(UView* view, bool atMouse)
{
    UWindow* window = getWindow();
    UPoint where(0, 0);
    if (atMouse)
    {
        UController::getMouseLocation(where);
        if (window && !window->isFrontWindow())
            window->bringToFront();
    }
    else if (view)
        view->localToGlobal(where);

    bool taken = false;
    if (view)
    {
        auto* message = new FMessage("ContextMenu");
        message->setObjectAttr("ContextMenu", this, 0);
        message->setObjectAttr("BaseView", view, 0);
        message->setObjectAttr("Window", window, 0);
        int32 counted = 0;
        for (UView* asked = view; asked; asked = asked->getParent())
        {
            // Each view's entries are set off from the ones before them.
            if (countItems() != counted)
            {
                menu->appendItem(kContextSeparator, 0, nullptr, nullptr, 0);
                // Counted again after the separator, so that it does not pass for a new entry.
                // With 2 entries from the creator, the first separator makes 3; a view that adds
                // nothing leaves 3, and its parent gets no second separator.
                counted = countItems();
            }
            UPoint local(where);
            asked->globalToLocal(local);
            message->setObjectAttr("Where", new UPoint(local), 1);
            const int32 answer = asked->notify(message);
            if (answer == -1)
            {
                // This return skips the release below the loop, so the message is released here.
                message->release();
                return false;
            }
            if (answer == 1)
            {
                taken = true;
                break;
            }
        }
        message->release();
        menu->condense();
    }
    if (countItems() == 0)
        return taken;
    menu->popup(where, -1, nullptr, UMenu::kNoPreselect);
    return true;
}

int32 UContextMenu::notify(FMessage* message)
{
    if (!message || !message->is("MenuSelect"))
        return 0;
    // The whole tag: a tag that only matches in its low half picks nothing.
    const int64 tag = message->getIntAttr("Tag");
    // Checked in 64 bits before the tag is narrowed for the list lookup.
    if (tag < 0 || tag >= actions.getCount())
        return 0;
    if (!target)
        return 0;
    auto* interpret = new FMessage("Interpret");
    interpret->setObjectAttr("Action", actions.at(int32(tag)), 0);
    const int32 answer = target->notify(interpret);
    interpret->release();
    return answer;
}
