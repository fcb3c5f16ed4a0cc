/*
 * Turns single keys into a growing prefix and moves the owner's selection to an item that begins
 * with it. onKey walks the items once around and appends the character only on a match.
 * lastKeyTime doubles as the state: -1 means no search. onKey does not check the pause itself; the
 * idle handler registered at the first match empties the prefix.
 */
#include "gui/controls/UKeySelector.h"

#include <strings.h>

#include <cstring>

#include "core/FMessage.h"
#include "core/FTypesString.h"
#include "frame/UController.h"
#include "gui/views/UKeyCode.h"

UKeySelector::UKeySelector(IKeySelector* selectorOwner) : owner(selectorOwner) {}

UKeySelector::UKeySelector(const UKeySelector& other)
    : CmObject(other), owner(other.owner), typed(other.typed), lastKeyTime(other.lastKeyTime)
{
}

UKeySelector::~UKeySelector()
{
    if (isSearching())
        if (UController* controller = UController::getController())
            controller->removeIdleHandler(this);
}

CmObject* UKeySelector::clone() const
{
    return new UKeySelector(*this);
}

void UKeySelector::endSearch()
{
    if (!isSearching())
        return;
    if (UController* controller = UController::getController())
        controller->removeIdleHandler(this);
    typed.rewind();
    lastKeyTime = -1;
}

bool UKeySelector::matches(const char* text, char c) const
{
    const uint32 n = typed.getFillSize();
    // Keeps text[n] inside the text. With "ab" typed and c = 'c', a text needs at least three
    // characters, a third one equal to 'c' and "ab" in front, in either case.
    if (std::strlen(text) <= n)
        return false;
    if (FTypes::charToLower(text[n]) != c)
        return false;
    return n == 0 || strncasecmp(text, reinterpret_cast<const char*>(typed.getData()), n) == 0;
}

bool UKeySelector::onKey(const UKeyCode& key)
{
    const auto code = static_cast<unsigned char>(key.character);
    if (key.modifiers != 0 || !owner || code < 32 || code > 126)
    {
        endSearch();
        return false;
    }
    const char c = FTypes::charToLower(key.character);
    int32 index = -1;
    void* context = nullptr;
    const char* text = owner->getFirstItem(index, context);
    if (!text)
        return false;
    // Remembered to notice when the walk has come around. With Apple (current), Avocado and Beet,
    // "a" moves to Avocado; a quick "v" then tests Avocado first and stays there.
    const int32 first = index;
    // A new search begins after the current item; a running one tests the
    // current item first.
    if (typed.getFillSize() == 0)
        text = owner->getNextItem(index, context);
    bool found = false;
    while (text && !(index == first && typed.getFillSize() == 0))
    {
        if (matches(text, c))
        {
            found = true;
            break;
        }
        text = owner->getNextItem(index, context);
        if (index == first)
            break;
    }
    if (!found)
    {
        // Ends the walk without moving the selection. The typed text and time stay as they were,
        // so a wrong key is dropped and the search can go on with the earlier prefix.
        owner->selectItem(-1, context);
        return false;
    }
    // Must come before lastKeyTime is set, since isSearching reads it.
    if (!isSearching())
        if (UController* controller = UController::getController())
            controller->addIdleHandler(this);
    lastKeyTime = int64(UController::getCurrentTicks());
    typed.putByte(static_cast<uint8>(c));
    owner->selectItem(index == first ? -1 : index, context);
    return true;
}

int32 UKeySelector::notify(FMessage* message)
{
    if (!message || !message->is("Idle"))
        return 0;
    // The unsigned 32-bit difference stays right when the tick count wraps: from 0xFFFFFF00 to
    // 0x00000100 is 512 ms, still within the pause.
    if (isSearching() && uint32(UController::getCurrentTicks() - uint32(lastKeyTime)) <= kPauseMilliseconds)
        return 1;
    if (isSearching())
    {
        lastKeyTime = -1;
        typed.rewind();
    }
    if (UController* controller = UController::getController())
        controller->removeIdleHandler(this);
    return 1;
}
