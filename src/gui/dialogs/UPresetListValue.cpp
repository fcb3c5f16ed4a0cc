/*
 * Numbers the presets of a list tree breadth first and presents them, followed by the hooks'
 * entries, as one integer value. The static helpers walk the tree to turn a flat index into a list
 * and a local position, while reading and setting the value go through a cached layout. setValue
 * sends an index below the preset count to applyCurrentPreset and a higher one to a hook's
 * command. In the other direction, update looks for the preset equal to the edited object and
 * moves the index to it. Menus carry the same flat numbers as tags, so a chosen item comes back
 * through notify into setValue.
 */
#include "gui/dialogs/UPresetListValue.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>

#include "archive/FAttributes.h"
#include "archive/FPresetList.h"
#include "containers/CmArray.h"
#include "core/FMessage.h"
#include "devices/IPresetNameCallback.h"
#include "devices/IPresetStorage.h"
#include "frame/UMenu.h"
#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "gui/dialogs/IPresetValueHook.h"
#include "gui/dialogs/UCommonDialog.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UAlert.h"

CM_REGISTER_CLASS(UPresetListValue, UValue, 1);

constinit const FUID IPresetValueHook::iid(0x5D7CEF77, 0x3A1048BE, 0xB6E0C914, 0x9579F055);

namespace {

UTranslatableString textPresetNumber("Preset %d");
UTranslatableString textInvalid("Preset is invalid!");
UTranslatableString textTypeName("Type In Preset Name");
UTranslatableString textName("Name");
UTranslatableString textAlreadyNamed("There already is a preset named");
UTranslatableString textOverwriteQuestion("Do you want to overwrite it?");
UTranslatableString textReadOnly("It is read only. You can not overwrite it!");
UTranslatableString textOverwrite("Overwrite");

constexpr const char* kSeparator = "~-~";
// Menu flag that sub-menus inherit.
constexpr uint32 kInheritedMenuFlag = 0x400;

// Calls visit(list, base) for every list below the root, breadth first,
// with the flat index of its first preset; stops when visit answers true.
template <typename Visit>
void walkLists(FPresetList* root, Visit visit)
{
    // First in, first out gives the numbering. With 2 presets in the root, 3 in sub-list A and 1
    // in sub-list B, the bases are 0, 2 and 5; a sub-list of A would come after B, at 6.
    std::deque<FPresetList*> queue{root};
    int32 base = 0;
    while (!queue.empty())
    {
        FPresetList* list = queue.front();
        queue.pop_front();
        if (!list)
            continue;
        if (visit(list, base))
            return;
        base += list->countPresets();
        for (int32 i = 0; i < list->countSubLists(); ++i)
            queue.push_back(list->getSubList(i));
    }
}

// The translated "Preset %d" only when its one conversion is the English
// key's; a translation with other conversions would read arguments that
// are not there.
std::string presetNumberText(int32 number)
{
    const char* format = textPresetNumber.getText();
    int conversions = 0;
    bool matches = true;
    for (const char* p = format; *p; ++p)
    {
        // An escaped "%%" is skipped as a pair and does not count. "%5d" does not match because
        // the character after the percent sign is not 'd', and neither does a lone percent sign at
        // the end, so both fall back to the English text.
        if (*p != '%')
            continue;
        if (p[1] == '%')
        {
            ++p;
            continue;
        }
        ++conversions;
        matches = matches && p[1] == 'd';
    }
    if (conversions != 1 || !matches)
        format = textPresetNumber.getEnglish();
    // The first call only measures. The second may write size() + 1 characters because the
    // terminator lands on the string's own closing null.
    const int needed = std::snprintf(nullptr, 0, format, number);
    std::string text(size_t(needed > 0 ? needed : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, number);
    return text;
}

IPresetValueHook* hookFace(FUnknown* hook)
{
    void* face = nullptr;
    // A hook that does not answer the interface gives null. countHookEntries and findHookEntry
    // both step over such a hook, which keeps their numbering in agreement.
    if (!hook || hook->queryInterface(IPresetValueHook::iid.bytes(), &face) != 0 || !face)
        return nullptr;
    auto* result = static_cast<IPresetValueHook*>(face);
    // The value holds the hook; the face needs no reference of its own.
    result->release();
    return result;
}

// The first lines of both name questions: the text and the quoted name.
std::string alreadyNamed(const char* name)
{
    std::string message(textAlreadyNamed.getText());
    message += "\n\"";
    message += name;
    message += "\"!\n";
    return message;
}

}  // namespace

UPresetListValue::UPresetListValue()
{
    setKind(kRangeKind);
}

UPresetListValue::UPresetListValue(CmObject* owner, FPresetList* list, IPresetStorage* presetStorage)
    : context(owner), presetList(list), storage(presetStorage)
{
    setKind(kRangeKind);
    if (presetList)
        presetList->retainList();
}

UPresetListValue::UPresetListValue(CmObject* edited, FPresetList* list, int16 mode)
    : storageMode(mode), presetList(list)
{
    setKind(kRangeKind);
    if (presetList)
        presetList->retainList();
    if (edited)
    {
        // The search for the matching preset runs with changes disabled, so that the starting
        // index is set without being announced as a change. In attributes mode update makes no
        // search and the index stays -1.
        presetPointer.setObjectAndOwner(edited, this);
        enableChanges(false);
        update(edited, 1);
        enableChanges(true);
    }
}

// The cached layout is not copied; the copy makes its own on first use. Context, storage and
// callback are shared as plain pointers, while the list and the hooks get a further reference
// each.
UPresetListValue::UPresetListValue(const UPresetListValue& other)
    : UValue(other),
      currentIndex(other.currentIndex),
      storageMode(other.storageMode),
      context(other.context),
      presetList(other.presetList),
      storage(other.storage),
      nameCallback(other.nameCallback)
{
    if (presetList)
        presetList->retainList();
    if (other.presetPointer.getObject())
        presetPointer.setObjectAndOwner(other.presetPointer.getObject(), this);
    for (FUnknown* hook : other.hooks)
        addHook(hook);
}

UPresetListValue::~UPresetListValue()
{
    if (presetList)
        presetList->releaseList();
    // Gives back the references addHook took.
    for (FUnknown* hook : hooks)
        hook->release();
    hooks.clear();
    presetPointer.setObject(nullptr);
}

CmObject* UPresetListValue::clone() const
{
    return new UPresetListValue(*this);
}

void UPresetListValue::addHook(FUnknown* hook)
{
    if (!hook)
        return;
    hook->addRef();
    hooks.push_back(hook);
}

// ---- numbering ------------------------------------------------------------------------------

bool UPresetListValue::resolveIndex(int32 index, FPresetList*& list, int32& local, FPresetList* root)
{
    if (index < 0 || !root)
        return false;
    // The root's own presets come first, so their flat index is already the local position and no
    // walk is needed.
    if (root->countSubLists() == 0 || index < root->countPresets())
    {
        list = root;
        local = index;
        return true;
    }
    bool found = false;
    walkLists(root, [&](FPresetList* candidate, int32 base) {
        if (index >= base && index < base + candidate->countPresets())
        {
            list = candidate;
            local = index - base;
            found = true;
        }
        // Ends the walk at the list that holds the index. With the root holding 2 presets and the
        // next list 3, index 4 stops at the second list with local position 4 - 2 = 2.
        return found;
    });
    return found;
}

int32 UPresetListValue::countAllPresets(FPresetList* root)
{
    if (!root)
        return 0;
    int32 total = 0;
    walkLists(root, [&](FPresetList* list, int32) {
        total += list->countPresets();
        return false;
    });
    return total;
}

int32 UPresetListValue::getListOffset(FPresetList* root, FPresetList* list)
{
    // -1 doubles as "not found yet": bases start at 0, so a match ends the walk at once.
    int32 offset = -1;
    walkLists(root, [&](FPresetList* candidate, int32 base) {
        if (candidate == list)
            offset = base;
        return offset >= 0;
    });
    return offset;
}

const std::vector<UPresetListValue::ListStart>& UPresetListValue::getLayout() const
{
    // The change count is shared by all preset lists, so a change in an unrelated list also causes
    // a rebuild. That costs a walk but keeps the stored list pointers and bases from being used
    // after a change that was counted.
    if (layoutMade && layoutStamp == FPresetList::getLayoutChangeCount())
        return layout;
    layout.clear();
    layoutTotal = 0;
    if (presetList)
        walkLists(presetList, [this](FPresetList* list, int32 base) {
            const int32 count = list->countPresets();
            layout.push_back({list, base, count});
            layoutTotal = base + count;
            return false;
        });
    // Taken after the walk: a folder list read for the first time while
    // walking counts as a change.
    layoutStamp = FPresetList::getLayoutChangeCount();
    layoutMade = true;
    return layout;
}

int32 UPresetListValue::countPresets() const
{
    // Called for its effect: it brings layoutTotal up to date before the next line reads it.
    // findPreset depends on the same order.
    getLayout();
    return layoutTotal;
}

bool UPresetListValue::findPreset(int32 index, FPresetList*& list, int32& local) const
{
    const std::vector<ListStart>& starts = getLayout();
    if (index < 0 || index >= layoutTotal)
        return false;
    // The last list starting at or before the index holds it: lists without
    // presets start where the next one does.
    auto after = std::upper_bound(starts.begin(), starts.end(), index,
                                  [](int32 value, const ListStart& start) { return value < start.base; });
    if (after == starts.begin())
        return false;
    // With lists of 3, 0 and 2 presets the bases are 0, 3 and 3. Index 3 is past both earlier
    // lists, so the search ends behind the third one, and stepping back gives local position 0
    // there and not the empty list.
    const ListStart& start = *(after - 1);
    if (index >= start.base + start.count)
        return false;
    list = start.list;
    local = index - start.base;
    return true;
}

int32 UPresetListValue::countHookEntries() const
{
    int32 entries = 0;
    for (FUnknown* hook : hooks)
        if (IPresetValueHook* face = hookFace(hook))
            entries += face->countCommands() + 1;
    // Each hook counts one entry more than its commands, for the separator in front of them.
    return entries;
}

FUnknown* UPresetListValue::findHookEntry(int32 index, int32& command) const
{
    int32 base = countPresets();
    for (FUnknown* hook : hooks)
    {
        IPresetValueHook* face = hookFace(hook);
        if (!face)
            continue;
        const int32 entries = face->countCommands() + 1;
        if (index >= base && index < base + entries)
        {
            // The first entry of a block is the separator and gives -1. With 5 presets and one
            // hook of 3 commands, index 5 is the separator and 6 to 8 are commands 0 to 2.
            command = index - base - 1;
            return hook;
        }
        base += entries;
    }
    return nullptr;
}

// ---- the value ------------------------------------------------------------------------------

int32 UPresetListValue::getMin() const
{
    return (getFlags() & kChangesOff) ? 0 : -1;
}

int32 UPresetListValue::getMax() const
{
    // The highest index, not a count: 5 presets and a block of 4 entries give 5 - 1 + 4 = 8. With
    // neither presets nor hooks it is -1, the index for no preset.
    return countPresets() - 1 + countHookEntries();
}

void UPresetListValue::getText(FString& text) const
{
    if (currentIndex == -1)
    {
        text = "-";
        return;
    }
    FPresetList* list = nullptr;
    int32 local = 0;
    if (findPreset(currentIndex, list, local))
    {
        const char* name = list->getPresetName(local);
        if (list != presetList)
        {
            text = list->getName();
            text.append(" - ");
        }
        else
            text = "";
        // An unnamed preset shows its flat number counted from 1, so index 4 reads "Preset 5" even
        // when it is the first preset of its sub-list.
        if (name && *name)
            text.append(name);
        else
            text.append(presetNumberText(currentIndex + 1).c_str());
        return;
    }
    int32 command = 0;
    if (FUnknown* hook = findHookEntry(currentIndex, command))
    {
        if (command < 0)
            text = kSeparator;
        else
        {
            // hookFace needs no null check here because findHookEntry returns a hook only after
            // the same query succeeded.
            const char* title = hookFace(hook)->getCommandTitle(command);
            text = title ? title : "";
        }
        return;
    }
    text = "";
}

void UPresetListValue::setText(const char* text)
{
    FPresetList* list = nullptr;
    int32 local = 0;
    if (findPreset(currentIndex, list, local))
        list->renamePreset(local, text);
}

void UPresetListValue::setValue(int32 value)
{
    // While changes are off the index is stored as given: no limit, no preset applied, no command
    // run. Stepping through the range to read the texts therefore leaves the edited object alone.
    if (getFlags() & kChangesOff)
    {
        currentIndex = value;
        return;
    }
    const int32 c = limit(value);
    if (c < countPresets())
    {
        // Choosing the current preset again applies it once more, which brings back its state
        // after edits, but the index did not move and this branch announces no change.
        if (c == currentIndex)
        {
            applyCurrentPreset();
            return;
        }
        // The index must be set first because applyCurrentPreset reads it to find the preset.
        currentIndex = c;
        applyCurrentPreset();
        changed(1);
        return;
    }
    int32 command = 0;
    // currentIndex keeps the preset while a command runs, so commands such as rename still have
    // one to work on. A separator's index arrives here as command -1, which a hook must accept.
    if (FUnknown* hook = findHookEntry(c, command))
        hookFace(hook)->executeCommand(command, context, storage);
}

int32 UPresetListValue::notify(FMessage* message)
{
    if (message && message->is("MenuSelect"))
        setValue(int32(message->getIntAttr("Tag")));
    return 1;
}

void UPresetListValue::update(CmObject* changedObject, int32 message)
{
    // The search by equality is for object mode. In attributes mode a preset is not an object of
    // the edited kind, and a folder list would have to load its objects for the comparison.
    CmObject* edited = presetPointer.getObject();
    if (!edited || changedObject != edited || storageMode == kAttributesMode || !presetList ||
        presetList->getStorageKind() == FPresetList::kFolder)
    {
        UValue::update(changedObject, message);
        return;
    }
    CmArray objects;
    // The array only borrows the objects, so its end must not release what the list still holds.
    objects.setOwnership(CmContainer::kNotOwned);
    presetList->collectObjects(objects);
    int32 found = -1;
    // The position in the array becomes the flat index as it stands, so collectObjects has to
    // follow the breadth-first order. Of two equal presets at 1 and 4, the first wins; without a
    // match the index becomes -1.
    for (int32 i = 0; i < objects.getCount(); ++i)
        if (objects.at(i) && objects.at(i)->isEqual(edited))
        {
            found = i;
            break;
        }
    if (found != currentIndex)
    {
        currentIndex = found;
        changed(1);
    }
}

// ---- the presets ----------------------------------------------------------------------------

bool UPresetListValue::applyCurrentPreset()
{
    FPresetList* list = nullptr;
    int32 local = 0;
    if (!findPreset(currentIndex, list, local))
        return false;
    CmObject* object = list->getPresetObject(local);
    // A preset whose object can't be had is reported, and the value falls back to no preset so
    // that it does not show one that was not applied.
    if (!object)
    {
        UAlert::show(textInvalid.getText(), kTextOK.getText());
        currentIndex = -1;
        changed(1);
        return false;
    }
    const bool folder = list->getStorageKind() == FPresetList::kFolder;
    CmObject* edited = presetPointer.getObject();
    // A storage takes precedence and applies the object to its context; the edited object is used
    // only without one.
    if (storage)
        storage->applyPresetObject(context, object);
    else if (edited && storageMode == kAttributesMode)
    {
        // An object that is not an attribute set is not cast; the edited object is restored from
        // an empty set instead.
        if (object->isKindOf("FAttributes"))
            edited->restoreAttributes(*static_cast<FAttributes*>(object));
        else
        {
            FAttributes none;
            edited->restoreAttributes(none);
        }
        edited->changed(1);
    }
    else if (edited)
    {
        // A clone keeps later edits out of the stored preset. A folder list's object was loaded
        // for this request and can be used directly. Each gives up the local reference after the
        // hand-over: the clone right below, the loaded object at the end.
        CmObject* replacement = folder ? object : object->clone();
        if (replacement)
        {
            presetPointer.replaceObject(replacement, this);
            if (!folder)
                replacement->release();
        }
    }
    // A folder list loads its objects per request.
    if (folder)
        object->release();
    return true;
}

bool UPresetListValue::askName(const char* title, const char* suggestion, FString& name)
{
    // With a callback no dialog opens, and title and suggestion go unused. It is told the context
    // when a storage is set, otherwise the edited object.
    if (nameCallback)
        return nameCallback->getPresetName(storage ? context : presetPointer.getObject(), name);
    name = suggestion ? suggestion : "";
    return UCommonDialog::askString(title ? title : textTypeName.getText(), textName.getText(), suggestion, name);
}

int32 UPresetListValue::checkPresetName(FPresetList* list, const char* name, bool askOverwrite)
{
    // An empty name counts as "ask again" even when the list has no presets, so this test comes
    // before the one for an empty list.
    if (!name || !*name)
        return -3;
    if (!list || list->countPresets() == 0)
        return -1;
    int32 existing = -1;
    for (int32 i = 0; i < list->countPresets() && existing < 0; ++i)
    {
        const char* presetName = list->getPresetName(i);
        if (presetName && FTypes::String(presetName).compare(name, 0) == 0)
            existing = i;
    }
    if (existing < 0)
        return -1;
    // A callback stands in for the user, so a name already taken is refused without an alert.
    if (nameCallback)
        return -2;
    std::string message = alreadyNamed(name);
    if (askOverwrite && list->isModifiable(existing))
    {
        message += textOverwriteQuestion.getText();
        // Only the first button agrees to overwrite and yields the existing position; another
        // answer refuses.
        return UAlert::show(message.c_str(), textOverwrite.getText(), kTextCancel.getText()) == 1 ? existing : -2;
    }
    message += textReadOnly.getText();
    // OK sends the caller back to ask for another name, while Cancel ends the operation.
    return UAlert::show(message.c_str(), kTextOK.getText(), kTextCancel.getText()) == 1 ? -3 : -2;
}

bool UPresetListValue::storePreset(const char* title)
{
    CmObject* made = nullptr;
    if (storage)
    {
        // Made before the name is asked for, so a storage that has nothing to give ends the call
        // without bothering the user.
        made = storage->createPresetObject(context);
        if (!made)
            return false;
    }
    // Whatever happens below, the storage's object goes at the end.
    struct Release
    {
        CmObject* object;
        ~Release()
        {
            if (object)
                object->release();
        }
    } releaseMade{made};

    FPresetList* target = presetList;
    int32 local = -1;
    // The new preset goes into the list that holds the current one, or into the root when there is
    // none.
    const bool hasCurrent = resolveIndex(currentIndex, target, local, presetList);
    if (!hasCurrent)
    {
        target = presetList;
        local = -1;
    }
    if (!target)
        return false;
    // The current name is suggested only if that preset may be overwritten; for a read-only one
    // the field starts empty.
    const char* current = hasCurrent && target->isModifiable(local) ? target->getPresetName(local) : nullptr;
    const FString suggestion(current ? current : "");

    FString name;
    int32 position = -1;
    while (true)
    {
        if (!askName(title, suggestion.text(), name))
            return false;
        position = checkPresetName(target, name.text(), true);
        if (position == -2)
            return false;
        if (position == -3)
        {
            // With a callback, -3 can only mean an empty name. Asking again could return the same
            // answer without end, so the call gives up.
            if (nameCallback)
                return false;
            continue;
        }
        break;
    }
    // The old preset goes first and the new one is added at the same position, so overwriting
    // leaves the other presets' numbers as they were.
    if (position >= 0)
        target->removePreset(position);

    const bool folder = target->getStorageKind() == FPresetList::kFolder;
    CmObject* stored = nullptr;
    if (made)
    {
        // Two references are in play: this one is for the list to adopt, and the storage's
        // original one is dropped by releaseMade.
        made->addRef();
        stored = made;
    }
    else if (CmObject* edited = presetPointer.getObject(); edited && storageMode == kAttributesMode)
    {
        auto* attributes = new FAttributes;
        if (!edited->storeAttributes(*attributes))
        {
            attributes->release();
            return false;
        }
        stored = attributes;
    }
    else if (edited)
    {
        // A folder list gets the edited object itself with an added reference. Other lists get a
        // clone, so that further edits do not reach the stored preset.
        if (folder)
        {
            edited->addRef();
            stored = edited;
        }
        else
            stored = edited->clone();
    }
    if (!stored)
        return false;
    // The list adopts the reference.
    const int32 added = target->addPreset(stored, name.text(), true, position);
    if (added < 0)
        return false;
    // Turns the local position into a flat one: position 1 in a list that starts at 4 gives 5. The
    // index is set directly and not through setValue, which would apply the preset just stored
    // back to the edited object.
    currentIndex = added + getListOffset(presetList, target);
    changed(1);
    return true;
}

bool UPresetListValue::renamePreset()
{
    FPresetList* list = nullptr;
    int32 local = 0;
    if (!resolveIndex(currentIndex, list, local, presetList) || !list->isModifiable(local))
        return false;
    const FString oldName(list->getPresetName(local) ? list->getPresetName(local) : "");
    while (true)
    {
        FString name(oldName);
        if (!UCommonDialog::askString(textTypeName.getText(), textName.getText(), oldName.text(), name))
            return false;
        // Has to come before checkPresetName, which would find the preset's own name in the list
        // and treat it as a duplicate. Keeping the name counts as success, with nothing announced.
        if (name.compare(oldName.text(), 1) == 0)
            return true;
        const int32 check = checkPresetName(list, name.text(), false);
        if (check == -1)
        {
            list->renamePreset(local, name.text());
            changed(1);
            return true;
        }
        // What remains is -3, which goes round again with the old name as the suggestion.
        if (check == -2)
            return false;
    }
}

bool UPresetListValue::removePreset()
{
    if (currentIndex == -1)
        return false;
    FPresetList* list = nullptr;
    int32 local = 0;
    if (resolveIndex(currentIndex, list, local, presetList))
        list->removePreset(local);
    // No preset has index -1, so this applies nothing to the edited object; with changes on it
    // also announces the move to no preset.
    setValue(-1);
    return true;
}

bool UPresetListValue::isPresetModifiable()
{
    FPresetList* list = nullptr;
    int32 local = 0;
    return findPreset(currentIndex, list, local) && list->isModifiable(local);
}

// ---- menus ----------------------------------------------------------------------------------

UMenu* UPresetListValue::buildPresetMenu(FPresetList* root, int32 current, CmObject* target, UMenu* menu,
                                         bool separatorFirst)
{
    if (!root)
        return menu;
    // A menu passed in is extended and returned. A new one belongs to the caller, as
    // choosePresetFromMenu shows by releasing it.
    UMenu* top = menu ? menu : new UMenu;
    top->setItemFlags(top->getItemFlags() | kInheritedMenuFlag);
    if (separatorFirst)
        top->appendItem(kSeparator, 0, nullptr, nullptr, 0);
    std::deque<std::pair<FPresetList*, UMenu*>> queue{{root, top}};
    int32 flat = 0;
    while (!queue.empty())
    {
        auto [list, listMenu] = queue.front();
        queue.pop_front();
        for (int32 i = 0; i < list->countSubLists(); ++i)
        {
            FPresetList* sub = list->getSubList(i);
            if (!sub)
                continue;
            auto* subMenu = new UMenu(sub->getName().text());
            listMenu->addItem(subMenu);
            queue.emplace_back(sub, subMenu);
        }
        // flat runs on across the lists, and the queue visits them in the order walkLists does, so
        // a tag can go straight to setValue or resolveIndex. Sub-menus added above take no number.
        for (int32 i = 0; i < list->countPresets(); ++i, ++flat)
        {
            const char* name = list->getPresetName(i);
            UMenuItem* item = listMenu->appendItem(name ? name : "", flat, target, nullptr, 0);
            if (item && flat == current)
                item->setChecked(true);
        }
    }
    return top;
}

UMenu* UPresetListValue::createPresetMenu()
{
    return buildPresetMenu(presetList, currentIndex, this, nullptr, false);
}

CmObject* UPresetListValue::choosePresetFromMenu(const UPoint& where, FPresetList* list)
{
    // No target is given and no item is checked; the choice is read from the pop-up's result
    // instead of arriving as a message.
    UMenu* menu = buildPresetMenu(list, -1, nullptr, nullptr, false);
    if (!menu)
        return nullptr;
    UMenuItem* chosen = nullptr;
    int32 tag = UMenu::kNoPreselect;
    menu->popup(where, -1, &tag, UMenu::kNoPreselect, &chosen);
    // Read while the menu still exists, since the chosen item belongs to it. Closing the pop-up
    // without a choice gives -1, which resolveIndex turns down, and the caller gets null.
    const int32 index = chosen ? chosen->getTag() : -1;
    menu->release();
    FPresetList* owner = nullptr;
    int32 local = 0;
    if (!resolveIndex(index, owner, local, list))
        return nullptr;
    CmObject* object = owner->getPresetObject(local);
    // The caller always gets a reference of its own.
    if (object && owner->getStorageKind() != FPresetList::kFolder)
        object->addRef();
    return object;
}
