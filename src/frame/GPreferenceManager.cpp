#include "frame/GPreferenceManager.h"

#include <cstdio>
#include <cstring>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "commands/GAction.h"
#include "commands/GCommandManager.h"
#include "containers/CmContainer.h"
#include "core/FMessage.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceEditor.h"
#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "gui/controls/UPopupWindow.h"
#include "gui/values/UValue.h"

CM_REGISTER_CLASS(GPreferenceManager, CmObject, 1);

namespace {

UTranslatableString kTextActivated("Activated: %s");
UTranslatableString kTextDeactivated("Deactivated: %s");
UTranslatableString kTextChanged("Changed: %s");

constexpr int32 kPopupMilliseconds = 2200;
constexpr uint32 kTreeFlags = 5;  // owns its data objects, keeps sub-entries sorted

GPreferenceManager* globalManager = nullptr;

const bool hooksRegistered = [] {
    FDefaultPool::addLoadHook(GPreferenceManager::loadHook);
    FDefaultPool::addSaveHook(GPreferenceManager::saveHook);
    return true;
}();

// A sub-entry's name: the preference's name when it carries one.
const char* entryName(const GTreeEntry* entry)
{
    CmObject* object = entry->getDataObject();
    if (object && object->isKindOf("GModel"))
        return static_cast<GModel*>(object)->getName().text();
    if (object)
        return "";
    return entry->getOwnName().text();
}

// The source text of a filed (translated) text, or the text itself.
const char* sourceText(const char* text)
{
    const char* original = UTranslator::instance() ? UTranslator::instance()->findOriginal(text) : nullptr;
    return original && *original ? original : text;
}

void showPopup(const char* text)
{
    // Texts come from names and translations: never a format.
    FString shown(text);
    if (shown.length() > 1023)
        shown = shown.subString(0, 1023);
    UPopupWindow::showMessage(shown.text(), kPopupMilliseconds);
}

FString formatWith(const char* pattern, const char* argument)
{
    // Only the translated pattern's one "%s" is replaced; the argument is
    // never read as a format.
    FString text(pattern);
    const int32 at = text.findText("%s");
    if (at >= 0)
        text.replace(at, 2, argument ? argument : "");
    return text;
}

}  // namespace

CmObject* GPreferenceManager::clone() const
{
    return nullptr;
}

GPreferenceManager::GPreferenceManager() : tree(new GTree(kCommandCategory, nullptr, kTreeFlags))
{
    (void)hooksRegistered;
    if (!globalManager)
        globalManager = this;
}

GPreferenceManager::~GPreferenceManager()
{
    if (commandsEnabled)
    {
        if (GCommandManager* commands = GCommandManager::instance())
            commands->removeHandler(this);
    }
    if (globalManager == this)
        globalManager = nullptr;
    tree->release();
}

GPreference* GPreferenceManager::preferenceOf(const GTreeEntry* entry)
{
    CmObject* object = entry ? entry->getDataObject() : nullptr;
    return object && object->isKindOf("GPreference") ? static_cast<GPreference*>(object) : nullptr;
}

void GPreferenceManager::walkEntries(GTreeEntry* entry, const std::function<void(GTreeEntry*)>& visit)
{
    for (GTreeEntry* sub = entry ? entry->getFirstSubEntry() : nullptr; sub; sub = sub->getNextSibling())
    {
        visit(sub);
        walkEntries(sub, visit);
    }
}

GPreferenceManager* GPreferenceManager::instance()
{
    return globalManager;
}

void GPreferenceManager::setCommandsEnabled(bool state)
{
    if (state == commandsEnabled)
        return;
    commandsEnabled = state;
    GCommandManager* commands = GCommandManager::instance();
    if (!commands)
        return;
    if (state)
        commands->addHandler(this);
    else
        commands->removeHandler(this);
}

GTreeEntry* GPreferenceManager::findEntry(const char* const* path, bool create)
{
    GTreeEntry* current = tree->getRoot();
    for (const char* const* element = path; element && *element && current; ++element)
    {
        GTreeEntry* match = nullptr;
        for (GTreeEntry* sub = current->getFirstSubEntry(); sub && !match; sub = sub->getNextSibling())
        {
            if (std::strcmp(entryName(sub), *element) == 0)
                match = sub;
        }
        if (!match && create)
            match = tree->addEntry(current, *element, -1);
        current = match;
    }
    return current;
}

GPreference* GPreferenceManager::findPreference(const char* const* path)
{
    return preferenceOf(findEntry(path, false));
}

bool GPreferenceManager::collectPreferences(const char* const* path, CmContainer* container)
{
    if (!container)
        return false;
    if (GTreeEntry* entry = findEntry(path, false))
    {
        for (GTreeEntry* sub = entry->getFirstSubEntry(); sub; sub = sub->getNextSibling())
        {
            if (sub->getDataObject())
                container->add(sub->getDataObject());
        }
    }
    return !container->isEmpty();
}

bool GPreferenceManager::addValue(GPreference* preference, const char* const* path, const char* sortKey)
{
    if (!preference)
        return false;
    GTreeEntry* entry = findEntry(path, true);
    if (entry && commandsEnabled && preference->isKindOf("GPreferenceValue"))
    {
        auto* valued = static_cast<GPreferenceValue*>(preference);
        if (valued->getKind() == GPreferenceValue::kOnOff || valued->getKind() == GPreferenceValue::kChoice)
        {
            const char* filedCategory = tree->getEntryName(entry);
            if (!filedCategory)
                filedCategory = entry->getOwnName().text();
            const char* filedName = preference->getName().text();
            FString commandName(sourceText(filedCategory));
            commandName.append(" - ");
            commandName.append(sourceText(filedName));
            valued->setCommandName(commandName.text());
            FString title(filedCategory);
            title.append(" - ");
            title.append(filedName);
            if (GCommandManager* commands = GCommandManager::instance())
                commands->registerCommand(kCommandCategory, commandName.text(), title.text());
        }
    }
    if (entry)
    {
        if (GTreeEntry* added = tree->addEntry(entry, preference, preference->getName().text(), -1))
        {
            if (preference->isLeaf())
                added->setFlag(GTreeEntry::kMayHaveEntries, false);
            if (sortKey)
                preference->setSortKey(sortKey);
            return true;
        }
    }
    preference->release();
    return false;
}

void GPreferenceManager::forEachPreference(const std::function<void(GPreference*)>& visit) const
{
    walkEntries(tree->getRoot(), [&visit](GTreeEntry* entry) {
        if (GPreference* preference = preferenceOf(entry))
            visit(preference);
    });
}

void GPreferenceManager::restoreAllFromDefaults()
{
    forEachPreference([](GPreference* preference) { preference->restoreFromDefaults(); });
}

void GPreferenceManager::storeAllToDefaults()
{
    forEachPreference([](GPreference* preference) { preference->storeToDefaults(); });
}

void GPreferenceManager::loadHook()
{
    if (globalManager)
        globalManager->restoreAllFromDefaults();
}

void GPreferenceManager::saveHook()
{
    if (globalManager)
        globalManager->storeAllToDefaults();
}

int32 GPreferenceManager::notify(FMessage* message)
{
    if (!message || !(message->is("Interpret") || message->is("CanInterpret")))
        return 0;
    CmObject* object = message->getObjectAttr("Action");
    if (!object || !object->isKindOf("GAction"))
        return 0;
    auto* action = static_cast<GAction*>(object);
    if (FString(action->getCategory()).compare(kCommandCategory) != 0)
        return 0;
    if (message->is("CanInterpret"))
        return 1;

    GPreferenceValue* found = nullptr;
    forEachPreference([&found, action](GPreference* preference) {
        if (found || !preference->isKindOf("GPreferenceValue"))
            return;
        auto* valued = static_cast<GPreferenceValue*>(preference);
        if (valued->getCommandName().compare(action->getName()) == 0)
            found = valued;
    });
    const char* description = *action->getDescription() ? action->getDescription() : action->getName();
    if (!found)
    {
        showPopup(formatWith(kTextChanged.getText(), description).text());
        return 0;
    }
    const int32 result = found->step();
    if (result < 0)
        return 1;
    if (found->getKind() == GPreferenceValue::kOnOff)
    {
        showPopup(formatWith((result ? kTextActivated : kTextDeactivated).getText(), description).text());
    }
    else
    {
        FString text(description);
        text.append(": ");
        FString valueText;
        found->getValue()->getText(valueText);
        text.appendString(valueText);
        showPopup(text.text());
    }
    return 1;
}

void GPreferenceManager::storePreference(FAttributes& attributes, GPreference* preference)
{
    FString identifier;
    if (preference && preference->getIdentifier(identifier))
        attributes.storeObject(identifier.text(), preference);
}

bool GPreferenceManager::storeAttributes(FAttributes& attributes)
{
    if (!storeMarkedOnly)
    {
        forEachPreference([&attributes](GPreference* preference) { storePreference(attributes, preference); });
        return true;
    }
    walkEntries(tree->getRoot(), [&attributes](GTreeEntry* entry) {
        if (!entry->hasFlag(GTreeEntry::kMayHaveEntries) || !entry->hasFlag(GTreeEntry::kStoreMark))
            return;
        if (!entry->getDataObject())
        {
            for (GTreeEntry* sub = entry->getFirstSubEntry(); sub; sub = sub->getNextSibling())
                storePreference(attributes, preferenceOf(sub));
        }
        else
            storePreference(attributes, preferenceOf(entry));
    });
    return true;
}

bool GPreferenceManager::restoreAttributes(FAttributes& attributes)
{
    forEachPreference([&attributes](GPreference* preference) {
        FString identifier;
        if (preference->getIdentifier(identifier) && attributes.restoreObject(identifier.text(), preference))
            preference->setPending(true);
    });
    return true;
}

int32 GPreferenceManager::findPageIndex(const char* pathText) const
{
    if (!pathText || !*pathText)
        return -1;
    int32 index = 0;
    int32 found = -1;
    walkEntries(tree->getRoot(), [&](GTreeEntry* entry) {
        if (found >= 0 || !entry->isFolder())
            return;
        FString pagePath;
        for (const GTreeEntry* up = entry; up && up != tree->getRoot(); up = up->getParentEntry())
        {
            if (!pagePath.isEmpty())
                pagePath.insert(0, "-");
            pagePath.insert(0, entryName(up));
        }
        if (pagePath.compare(pathText) == 0)
            found = index;
        ++index;
    });
    return found;
}

void GPreferenceManager::showEditor(const char* pathText)
{
    auto* editor = new GPreferenceEditor(tree, findPageIndex(pathText));
    editor->runModal();
    editor->release();
}
