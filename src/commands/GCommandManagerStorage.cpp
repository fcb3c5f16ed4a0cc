// The command manager's persistent state: the attribute tree of the
// settings document "Key Commands" and the older binary file
// "Key Commands.bin", which is only read.
#include <cstring>
#include <unordered_map>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FNewArchive.h"
#include "archive/FXmlArchive.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "commands/GMacroCommand.h"
#include "core/CmString.h"
#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "gui/views/UAlert.h"
#include "io/FFileStream.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"

namespace {

UTranslatableString textCouldNotRead("Could not read keycommands");

constexpr const char* kDocumentName = "Key Commands";
constexpr const char* kRootName = "KeyCommands";
constexpr const char* kBinaryFileName = "Key Commands.bin";
constexpr const char* kMacroCategory = "Macro";

// The sub-sets of a list, each with one reference that the holder drops.
class SubSets
{
public:
    // Keeps the name as a pointer, so the text must outlive the holder; the callers pass literals.
    // The count is taken once, and the reading position belongs to the attribute set, so two
    // holders should not walk the same list of one set at the same time.
    SubSets(FAttributes& attributes, const char* name) : owner(attributes), list(name)
    {
        owner.resetList(list);
        count = owner.countList(list);
    }

    // The next set (null past the end); it stays alive until the next call.
    FAttributes* next()
    {
        // The previous set is released here. A caller that needs it longer adds a reference of its
        // own, as restoreMacros does.
        drop();
        // With a count of 2 the calls see index 0 and 1 and get sets; the third sees 2 and gets
        // null.
        if (index++ >= count)
            return nullptr;
        current = owner.nextSubAttributes(list);
        return current;
    }

    // Covers a walk that is left early, such as the returns in the middle of restoreKeyCommands.
    ~SubSets() { drop(); }
    // A copy would hold the same current set and release it a second time.
    SubSets(const SubSets&) = delete;
    SubSets& operator=(const SubSets&) = delete;

private:
    void drop()
    {
        if (current)
            current->release();
        current = nullptr;
    }

    FAttributes& owner;
    const char* list;
    int32 count = 0;
    int32 index = 0;
    FAttributes* current = nullptr;
};

// One key is written as a plain string, several as a list, and none leaves "Key" out. The last
// case matters on reading: a stored command without "Key" loses the keys it has, so a default key
// the user removed stays removed.
void storeKeys(const GCommandManager& manager, GCommand* command, FAttributes& into)
{
    CmLinkedList keys;
    keys.setOwnership(CmContainer::kNotOwned);
    manager.collectKeyCommands(command->getCategory(), command->getName(), keys);
    const int32 count = keys.getCount();
    FString text;
    if (count == 1) {
        // The untranslated form lets a file written under one language be read under another.
        static_cast<GKeyCommand*>(keys.at(0))->getKey().toText(text, false);
        into.setString("Key", text);
        return;
    }
    for (int32 i = 0; i < count; ++i) {
        static_cast<GKeyCommand*>(keys.at(i))->getKey().toText(text, false);
        into.appendString("Key", text.text());
    }
}

// Calls visit with each key text of a command element: one "Key" string or
// each entry of a "Key" list.
template <typename Visit>
void eachKeyText(FAttributes& element, Visit visit)
{
    if (const char* single = element.getString("Key")) {
        visit(single);
        return;
    }
    // Reached for a list and for an element without keys; the latter counts 0 and visit is not
    // called.
    const int32 count = element.countList("Key");
    element.resetList("Key");
    FString text;
    for (int32 i = 0; i < count; ++i)
        if (element.nextString("Key", text))
            visit(text.text());
}

// The command of the name in the category; stored commands come in the
// category's own order, so the one after the previous find is tried first.
GCommand* findInOrder(GCommandCategory* category, const char* name, int32& next)
{
    if (!category)
        return nullptr;
    // Relies on getCommand answering null for an index past the end, and below for the -1 of a
    // name that is not there.
    GCommand* guess = category->getCommand(next);
    // For a category with Cut, Copy, Paste and stored elements Cut and Paste: Cut matches at 0 and
    // next becomes 1; Copy is not Paste, so indexOf gives 2 and next ends at 3. A name not found
    // sets next back to 0.
    if (!guess || FString(name).compare(guess->getName(), 0) != 0) {
        next = category->indexOf(name);
        guess = category->getCommand(next);
    }
    if (guess)
        ++next;
    else
        next = 0;
    return guess;
}

}  // namespace

// Lists registered commands, so keys in the pending list are not written. Each new set is handed
// over to the tree and not released here.
bool GCommandManager::storeAttributes(FAttributes& attributes)
{
    for (int32 c = 0; c < categories.getCount(); ++c) {
        GCommandCategory* category = getCategory(c);
        auto* categorySet = new FAttributes;
        categorySet->setString("Name", category->getName());
        for (int32 i = 0; i < category->countCommands(); ++i)
            categorySet->appendSubAttributes("Commands", newCommandAttributes(category->getCommand(i)));
        attributes.appendSubAttributes("Categories", categorySet);
    }
    // The macros' keys are already in "Categories" like those of other commands; this part adds
    // their steps.
    storeMacros(attributes);
    return true;
}

void GCommandManager::storeMacros(FAttributes& attributes) const
{
    GCommandCategory* macros = findCategory(kMacroCategory);
    if (!areMacrosEnabled() || !macros)
        return;
    for (int32 i = 0; i < macros->countCommands(); ++i)
        if (*macros->getCommand(i)->getName())
            appendMacroAttributes(macros->getCommand(i), attributes);
}

FAttributes* GCommandManager::newCommandAttributes(GCommand* command) const
{
    auto* commandSet = new FAttributes;
    commandSet->setString("Name", command->getName());
    storeKeys(*this, command, *commandSet);
    return commandSet;
}

void GCommandManager::appendMacroAttributes(GCommand* command, FAttributes& attributes) const
{
    auto* macro = new FAttributes;
    macro->setString("Name", command->getName());
    // A command in the category that is not a macro is written with its name alone, and
    // restoreMacros makes it a macro without steps.
    if (command->isKindOf("GMacroCommand")) {
        auto* steps = static_cast<GMacroCommand*>(command);
        for (int32 s = 0; s < steps->countSteps(); ++s) {
            auto* step = new FAttributes;
            // A step is stored as a reference by category and name, not by content, so a macro run
            // by another one is written once and looked up again on reading.
            step->setString("Category", steps->getStep(s)->getCategory());
            step->setString("Name", steps->getStep(s)->getName());
            macro->appendSubAttributes("Commands", step);
        }
    }
    attributes.appendSubAttributes("Macros", macro);
}

// Works in passes: read the elements, take out the macros they replace, add the new ones, then
// resolve the steps. The answer is the number of macros read.
int32 GCommandManager::restoreMacros(FAttributes& attributes)
{
    // Does not own its macros: the one reference of each goes to the category further down, or is
    // released when there is no category.
    CmLinkedList read;
    read.setOwnership(CmContainer::kNotOwned);
    CmLinkedList stepLists;
    stepLists.setOwnership(CmContainer::kOwned);
    {
        SubSets elements(attributes, "Macros");
        while (FAttributes* element = elements.next()) {
            const char* name = element->getString("Name");
            // A nameless element enters neither list, so index r means the same macro in both.
            if (!name)
                continue;
            read.append(new GMacroCommand(name, UTranslator::instance()->lookup(name)));
            // The walk releases each set when it moves on; this reference keeps the steps readable
            // for the last pass, and the owning list drops it at the end.
            element->addRef();
            stepLists.append(element);
        }
    }
    if (read.isEmpty())
        return 0;
    GCommandCategory* category = findCategory(kMacroCategory);
    if (category) {
        for (int32 r = 0; r < read.getCount(); ++r) {
            GCommand* old = category->findCommand(static_cast<GMacroCommand*>(read.at(r))->getName());
            if (!old)
                continue;
            // Other macros may run the replaced one: they lose it as a step
            // rather than keep a pointer to a released command.
            for (int32 i = 0; i < category->countCommands(); ++i)
                if (GCommand* other = category->getCommand(i); other != old && other->isKindOf("GMacroCommand"))
                    static_cast<GMacroCommand*>(other)->removeStep(old);
            // Key commands hold names and not pointers, so those of the old macro go on to serve
            // the new one.
            category->removeCommand(old);
        }
    } else if (addCategory(kMacroCategory)) {
        category = findCategory(kMacroCategory);
    }
    if (!category) {
        // Without a category nobody has taken the new macros over, so their references are dropped
        // here.
        for (int32 r = 0; r < read.getCount(); ++r)
            read.at(r)->release();
        return 0;
    }
    // From here on the category owns the macros, and the list merely points at them.
    for (int32 r = 0; r < read.getCount(); ++r)
        category->addCommand(static_cast<GMacroCommand*>(read.at(r)));
    // Steps are looked up once every read macro is in place, so that macros
    // may run one another whatever their order.
    for (int32 r = 0; r < read.getCount(); ++r) {
        auto* macro = static_cast<GMacroCommand*>(read.at(r));
        SubSets steps(*static_cast<FAttributes*>(stepLists.at(r)), "Commands");
        while (FAttributes* step = steps.next()) {
            const char* stepCategory = step->getString("Category");
            const char* stepName = step->getString("Name");
            // The same rule as for new steps applies to stored ones, so a file cannot bring
            // "Edit"/"Undo" into a macro. A step whose command is not registered at this moment is
            // dropped and does not wait for it.
            if (!stepCategory || !stepName || !isAllowedInMacro(stepCategory, stepName))
                continue;
            if (GCommand* command = findCommand(stepCategory, stepName))
                macro->addStep(command);
        }
    }
    return read.getCount();
}

void GCommandManager::restoreKeyCommands(FAttributes& attributes)
{
    // Taken once, before anything is appended: tested later, the first pending key of this restore
    // would already shut out the rest. If keys were waiting beforehand, the list stays as it is
    // and new keys for unregistered commands are released.
    const bool pendingWasEmpty = pendingKeyCommands.isEmpty();
    // The table's holders by key for the time of the restore, so that taking
    // a stored key from its holder does not walk the whole table each time.
    std::unordered_map<int32, GKeyCommand*> holders;
    // Room for later additions without rehashing: 100 table entries reserve 264.
    holders.reserve(static_cast<size_t>(keyCommands.getCount()) * 2 + 64);
    for (int32 i = 0; i < keyCommands.getCount(); ++i)
        holders[getKeyCommand(i)->getCompactKey()] = getKeyCommand(i);
    SubSets categoryElements(attributes, "Categories");
    while (FAttributes* categoryElement = categoryElements.next()) {
        const char* categoryName = categoryElement->getString("Name");
        if (!categoryName)
            return;
        // With macros off these commands are not restored either, so their keys are neither bound
        // nor left pending.
        if (!areMacrosEnabled() && FString(categoryName).compare(kMacroCategory, 0) == 0)
            continue;
        SubSets commandElements(*categoryElement, "Commands");
        // Null for a category not registered yet; findInOrder then finds nothing and the keys of
        // all its commands take the pending path.
        GCommandCategory* category = findCategory(categoryName);
        int32 next = 0;
        while (FAttributes* commandElement = commandElements.next()) {
            const char* name = commandElement->getString("Name");
            // Ends the whole restore, not just this category. What was applied before stays, and
            // the SubSets destructors release the open elements.
            if (!name)
                return;
            const bool exists = findInOrder(category, name, next) != nullptr;
            if (exists) {
                // The stored keys replace the command's own.
                const int32 first = firstKeyCommandIndex(categoryName, name);
                while (first >= 0 && first < keyCommands.getCount() && getKeyCommand(first)->names(categoryName, name)) {
                    // Map and table must change together: a stale entry would point at a released
                    // key command, and a later stored key would try to remove it.
                    holders.erase(getKeyCommand(first)->getCompactKey());
                    keyCommands.removeAt(first);
                }
            }
            eachKeyText(*commandElement, [&](const char* text) {
                UKeyCode key;
                key.fromText(text, false);
                // A text that names no key binds nothing.
                if (key.character == 0 && key.virtualKey == 0)
                    return;
                auto* keyCommand = new GKeyCommand(categoryName, name, key);
                // If Copy holds a key that the file lists for Paste, Copy loses it here. This
                // comes before the test for the command, so a key kept for an unregistered command
                // is free in the table as well.
                if (auto holder = holders.find(keyCommand->getCompactKey()); holder != holders.end()) {
                    keyCommands.removeObject(holder->second);
                    holders.erase(holder);
                }
                if (exists) {
                    keyCommands.add(keyCommand);
                    // Recording the new holder lets a later element with the same key take it in
                    // turn, so the last one stored wins among registered commands.
                    holders[keyCommand->getCompactKey()] = keyCommand;
                } else if (pendingWasEmpty) {
                    pendingKeyCommands.append(keyCommand);
                } else {
                    keyCommand->release();
                }
            });
        }
    }
}

bool GCommandManager::restoreAttributes(FAttributes& attributes)
{
    if (areMacrosEnabled())
        restoreMacros(attributes);
    // Follows the macros, because their keys can be bound only once the commands exist; otherwise
    // they would be put with the pending ones.
    restoreKeyCommands(attributes);
    // The menu items may still target macros that restoreMacros replaced, so they are made anew
    // before the shortcuts are set.
    rebuildMacroMenus();
    updateMenuShortcuts();
    deferChanged(1);
    return true;
}

bool GCommandManager::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    int32 count = 0;
    // An unreadable count is taken as 0 and ends in true, so loadKeyCommands does not treat the
    // file as damaged.
    if (!stream || !stream->readInt32(count))
        count = 0;
    if (count < 1)
        return true;
    for (int32 i = 0; i < count; ++i) {
        auto* record = new GKeyCommand;
        if (!record->readArchive(archive)) {
            record->release();
            UAlert::show(textCouldNotRead.getText());
            return false;
        }
        const bool exists = findCommand(record->getCategory(), record->getName()) != nullptr;
        // Four cases: a registered command with a key takes that key from its holder; one with an
        // empty key loses all its keys; an unregistered one with a key goes to the pending list;
        // an unregistered one without a key is dropped. Records add up, so a command with two keys
        // comes as two records.
        if (exists && record->getCompactKey() != 0) {
            removeKeyCommand(record->getKey());
            keyCommands.add(record);
        } else if (exists) {
            removeKeyCommandsOf(record->getCategory(), record->getName());
            record->release();
        } else if (record->getCompactKey() != 0) {
            pendingKeyCommands.append(record);
        } else {
            record->release();
        }
    }
    for (int32 i = 0; i < keyCommands.getCount(); ++i) {
        GKeyCommand* keyCommand = getKeyCommand(i);
        GKeyCommand* following = getKeyCommand(i + 1);
        // Only the last entry of a command sets its shortcut, in agreement with menuShortcutOf: of
        // entries 3, 4 and 5 the first two are skipped. After the final entry getKeyCommand is
        // expected to answer null.
        if (following && following->isEqual(keyCommand))
            continue;
        setMenuShortcut(findCommand(keyCommand->getCategory(), keyCommand->getName()), keyCommand->getKey());
    }
    return archive.getError() == FArchive::kNoError;
}

// The count precedes the records, so both groups are gathered before anything is written: three
// keys and two commands without keys give 5.
bool GCommandManager::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    CmLinkedList records;
    records.setOwnership(CmContainer::kNotOwned);
    // Table entries whose command is not registered are left out.
    for (int32 i = 0; i < keyCommands.getCount(); ++i)
        if (findCommand(getKeyCommand(i)->getCategory(), getKeyCommand(i)->getName()))
            records.append(getKeyCommand(i));
    CmLinkedList keyless;
    keyless.setOwnership(CmContainer::kOwned);
    for (int32 c = 0; c < categories.getCount(); ++c) {
        GCommandCategory* category = getCategory(c);
        for (int32 i = 0; i < category->countCommands(); ++i) {
            GCommand* command = category->getCommand(i);
            // The empty key tells readArchive to strip the command's keys, so that its defaults do
            // not come back. These objects are made for the writing, and the owning list releases
            // them.
            if (firstKeyCommandIndex(command->getCategory(), command->getName()) < 0)
                keyless.append(new GKeyCommand(command->getCategory(), command->getName(), UKeyCode()));
        }
    }
    if (!stream->writeInt32(records.getCount() + keyless.getCount()))
        return false;
    for (CmLinkedList* group : {&records, &keyless})
        for (int32 i = 0; i < group->getCount(); ++i)
            if (!group->at(i)->writeArchive(archive))
                return false;
    return archive.getError() == FArchive::kNoError;
}

// ---- the settings hooks ---------------------------------------------------------------

bool GCommandManager::saveKeyCommandsDocument(CmObject* object)
{
    return object && FXmlArchive::saveObjectToFile(kDocumentName, kRootName, object, false);
}

// False also when persistence is off, so false does not by itself mean a failed write.
bool GCommandManager::saveKeyCommands()
{
    GCommandManager* manager = instance();
    if (!manager || !manager->persistsKeyCommands())
        return false;
    return saveKeyCommandsDocument(manager);
}

void GCommandManager::loadKeyCommands()
{
    GCommandManager* manager = instance();
    if (!manager || !manager->persistsKeyCommands())
        return;
    // The document has precedence; once it has loaded, the binary file is not looked at.
    if (FXmlArchive::loadObjectFromFile(kDocumentName, kRootName, manager))
        return;
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    if (!fileSystem)
        return;
    auto* path = new FNPath(kBinaryFileName, FNPath::kContentsFolder, FPath::kFile);
    FStream* stream = fileSystem->openForRead(path, 0, nullptr);
    if (!stream) {
        path->release();
        return;
    }
    bool read = false;
    {
        // The inner block ends the archive's life before its stream is closed.
        FNewArchive archive(stream, false);
        read = manager->readArchive(archive);
    }
    // A read the disk failed says nothing about the file: only damaged
    // content is removed, so that its alert does not come at every start.
    const bool diskFailed = stream->isKindOf("FFileStream") && static_cast<FFileStream*>(stream)->hasError();
    fileSystem->closeStream(stream);
    // Comes after closeStream, since some systems refuse to remove a file that is open. The path
    // is still needed here and is released last.
    if (!read && !diskFailed)
        fileSystem->removeFile(path);
    path->release();
}

namespace {

void loadKeyCommandsHook()
{
    GCommandManager::loadKeyCommands();
}

void saveKeyCommandsHook()
{
    GCommandManager::saveKeyCommands();
}

// Its one static object registers the hooks during static initialisation. Objects of different
// source files are built in no fixed order, so just the functions are handed over, and the manager
// is fetched when a hook runs.
struct StorageStartup
{
    StorageStartup()
    {
        FDefaultPool::addLoadHook(loadKeyCommandsHook);
        FDefaultPool::addSaveHook(saveKeyCommandsHook);
    }
} storageStartup;

}  // namespace
