// The window manager's stored forms: the settings file "Window Layouts",
// the project attributes, the binary manager record and layout lists, and
// the start-up registrations that tie them to the settings pool.
#include <cstdio>
#include <cstring>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "archive/FXmlArchive.h"
#include "core/FInitializer.h"
#include "gui/dialogs/UWindowLayout.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/dialogs/UWindowState.h"
#include "io/FStream.h"

namespace {

constexpr char kLayoutsFile[] = "Window Layouts";
constexpr char kLayoutsRoot[] = "Layouts";
// States a whole document may hold, across its layouts.
constexpr int32 kMaxDocumentStates = 100000;

// Enters 1 as the default for "Keep Open". The return value goes back to the FInitializer below,
// which takes this function as its callback.
bool enterWindowManagerDefaults()
{
    if (FDefaults* group = FDefaultPool::instance()->getGroup("Window Manager", 0, true))
        group->setIntDefault("Keep Open", 1);
    return true;
}

const FInitializer windowManagerDefaults(enterWindowManagerDefaults, "UWindowManager", nullptr);

void loadLayoutsHook()
{
    // Only an existing, enabled manager is served; otherwise the hook does nothing. The result of
    // loadLayoutsFile is dropped here, as that method prints its own message when a read fails.
    if (UWindowManager* manager = UWindowManager::findInstance(); manager && UWindowManager::isEnabled())
        manager->loadLayoutsFile();
}

void saveLayoutsHook()
{
    if (UWindowManager* manager = UWindowManager::findInstance(); manager && UWindowManager::isEnabled())
        manager->saveLayoutsFile();
}

// The constructor of this file-level object runs during static initialisation, so both hooks are
// registered without any explicit call.
struct StorageStartup
{
    StorageStartup()
    {
        FDefaultPool::addLoadHook(loadLayoutsHook);
        FDefaultPool::addSaveHook(saveLayoutsHook);
    }
} storageStartup;

// Empties the target, then moves the layouts over one by one in their order, leaving the source
// empty. Callers must first clear any pointer to a layout in the target, such as currentLayout or
// activeWorkspace, or it would be left dangling.
void takeOverLayouts(CmLinkedList& from, CmLinkedList& into)
{
    into.removeAll();
    while (CmObject* layout = from.removeFirst())
        into.append(layout);
}

}  // namespace

// ---- attribute forms -----------------------------------------------------------------------

bool UWindowManager::readLayoutSets(FAttributes& set, CmLinkedList& into)
{
    // An excessive count is refused before any layout is created.
    const int32 count = set.countList("Layouts");
    if (count > kMaxLayouts)
        return false;
    // Running total over the layouts of this call. With 99,990 states so far, a layout of 20
    // brings it to 100,010 and the read fails.
    int32 states = 0;
    set.resetList("Layouts");
    for (int32 i = 0; i < count; ++i) {
        // A null element ends the loop early, and the layouts read so far still count as a
        // success.
        FAttributes* element = set.nextSubAttributes("Layouts");
        if (!element)
            break;
        auto* layout = new UWindowLayout;
        const bool read = layout->restoreAttributes(*element);
        element->release();
        states += layout->countStates();
        // On failure the layouts already appended stay in the list, so callers pass an owning
        // scratch list and discard it.
        if (!read || states > kMaxDocumentStates) {
            layout->release();
            return false;
        }
        into.append(layout);
    }
    return true;
}

void UWindowManager::writeLayoutSets(FAttributes& set, const CmLinkedList& from)
{
    for (int32 i = 0; i < from.getCount(); ++i) {
        auto* element = new FAttributes;
        static_cast<UWindowLayout*>(from.at(i))->storeAttributes(*element);
        set.appendSubAttributes("Layouts", element);
    }
}

// Stores the global layouts and three options only. Workspaces and the active index belong to the
// project and go through storeProjectAttributes.
bool UWindowManager::storeAttributes(FAttributes& attributes)
{
    writeLayoutSets(attributes, globalLayouts);
    attributes.setInt("UseLayoutIDs", usesLayoutIDs() ? 1 : 0);
    attributes.setInt("UseProjectLayouts", usesProjectLayouts() ? 1 : 0);
    attributes.setInt("AutoInstantiate", autoInstantiates() ? 1 : 0);
    return true;
}

bool UWindowManager::restoreAttributes(FAttributes& attributes)
{
    // Read apart first: a document beyond the bounds changes nothing.
    CmLinkedList read;
    read.setOwnership(CmContainer::kOwned);
    if (!readLayoutSets(attributes, read))
        return false;
    // currentLayout is cleared only if it points into the list about to be emptied. A current
    // layout from the project list stays selected.
    if (currentLayout && indexInList(globalLayouts, currentLayout) >= 0)
        currentLayout = nullptr;
    takeOverLayouts(read, globalLayouts);
    // An option that is missing from the attributes keeps its present flag; any nonzero value
    // switches it on.
    int64 value = 0;
    if (attributes.getInt("UseLayoutIDs", value))
        setFlagBits(kUseLayoutIDs, value != 0);
    if (attributes.getInt("UseProjectLayouts", value))
        setFlagBits(kUseProjectLayouts, value != 0);
    if (attributes.getInt("AutoInstantiate", value))
        setFlagBits(kAutoInstantiate, value != 0);
    updateMenus();
    return true;
}

bool UWindowManager::storeProjectAttributes(FAttributes& attributes)
{
    auto* spaces = new FAttributes;
    spaces->setInt("Active Workspace Index", getActiveWorkspaceIndex());
    writeLayoutSets(*spaces, workspaces);
    attributes.setObject("Workspaces", spaces, true);
    auto* layouts = new FAttributes;
    writeLayoutSets(*layouts, getLayouts());
    attributes.setObject("Project Layouts", layouts, true);
    return true;
}

// "Workspaces" is required, while "Project Layouts" is optional and leaves the present project
// layouts alone when absent. Both lists are read into scratch lists before either replaces
// anything, so a failed read changes nothing.
bool UWindowManager::restoreProjectAttributes(FAttributes& attributes)
{
    FAttributes* spaces = attributes.getMember("Workspaces");
    if (!spaces)
        return false;
    CmLinkedList readSpaces;
    readSpaces.setOwnership(CmContainer::kOwned);
    CmLinkedList readLayouts;
    readLayouts.setOwnership(CmContainer::kOwned);
    FAttributes* layouts = attributes.getMember("Project Layouts");
    if (!readLayoutSets(*spaces, readSpaces) || (layouts && !readLayoutSets(*layouts, readLayouts)))
        return false;

    // Must come before the workspaces are replaced, since it points to one of them.
    activeWorkspace = nullptr;
    takeOverLayouts(readSpaces, workspaces);
    int64 active = -1;
    // The range is checked on the 64-bit value, before the cast. With three workspaces, 0 to 2 are
    // accepted, while -1 or 3 leaves no workspace active.
    if (spaces->getInt("Active Workspace Index", active) && active >= 0 && active < workspaces.getCount())
        activeWorkspace = getWorkspace(int32(active));
    if (layouts) {
        if (currentLayout && indexInList(projectLayouts, currentLayout) >= 0)
            currentLayout = nullptr;
        takeOverLayouts(readLayouts, projectLayouts);
        // A layout still current at this point was not in the project list. It is deselected too,
        // and this change is announced.
        if (currentLayout) {
            currentLayout = nullptr;
            changedAndModified();
        }
    }
    // Runs only when exactly one workspace was restored. The first global layout is skipped and
    // the others are cloned, so the workspaces never share objects with the global list: one
    // workspace and four global layouts give four workspaces.
    if (autoInstantiates() && workspaces.getCount() == 1 && globalLayouts.getCount() > 1)
        for (int32 i = 1; i < globalLayouts.getCount(); ++i) {
            auto* copy = static_cast<UWindowLayout*>(globalLayouts.at(i)->clone());
            copy->setFlag(UWindowLayout::kWorkspace, true);
            workspaces.append(copy);
        }
    updateMenus();
    return true;
}

// ---- binary forms --------------------------------------------------------------------------

bool UWindowManager::writeLayoutList(FArchive& archive, const CmLinkedList& list)
{
    // The list starts with a marker of 0 and the count, followed by the layouts. readLayoutList
    // depends on this order.
    FStream* stream = archive.getStream();
    if (!stream || !stream->writeInt32(0) || !stream->writeInt32(list.getCount())) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    for (int32 i = 0; i < list.getCount(); ++i)
        if (!static_cast<UWindowLayout*>(list.at(i))->writeArchive(archive))
            return false;
    // Catches an error that a layout recorded in the archive while still returning true.
    return archive.getError() == FArchive::kNoError;
}

bool UWindowManager::readLayoutList(FArchive& archive, CmLinkedList& list)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    int32 marker = -1;
    // A marker of -1, or one that can't be read, means an empty list and counts as success, not as
    // an error.
    if (!stream->readInt32(marker) || marker == -1) {
        list.removeAll();
        return true;
    }
    int32 count = 0;
    if (!stream->readInt32(count) || count < 0 || count > kMaxLayouts) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    CmLinkedList read;
    read.setOwnership(CmContainer::kOwned);
    // Legacy data is summed over all layouts and checked after each one, so many moderate layouts
    // can exceed the limit together.
    int64 legacyBytes = 0;
    for (int32 i = 0; i < count; ++i) {
        auto* layout = new UWindowLayout;
        if (!layout->readArchive(archive)) {
            layout->release();
            archive.setError(FArchive::kBadStream);
            return false;
        }
        for (int32 s = 0; s < layout->countStates(); ++s)
            legacyBytes += layout->getState(s)->getLegacyData().getSize();
        if (legacyBytes > kMaxListBytes) {
            layout->release();
            archive.setError(FArchive::kBadStream);
            return false;
        }
        read.append(layout);
    }
    takeOverLayouts(read, list);
    return true;
}

// The record is a version of 1, the 16-bit options, the global layout list and storedWord.
// readArchive must read them in the same order.
bool UWindowManager::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !stream->writeInt32(1) || !stream->writeInt16(int16(flags & kStoredOptions))) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    if (!writeLayoutList(archive, globalLayouts))
        return false;
    if (!stream->writeInt16(storedWord)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    return true;
}

bool UWindowManager::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    int32 version = 0;
    // An unreadable or different version is reported as success with nothing changed, and the rest
    // of the record is left unread.
    if (!stream->readInt32(version) || version != 1)
        return true;
    int16 options = 0;
    if (!stream->readInt16(options)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    // A list that does not read fails the record, leaving the layouts and
    // options as they were.
    CmLinkedList read;
    read.setOwnership(CmContainer::kOwned);
    if (!readLayoutList(archive, read))
        return false;
    // Read before anything is committed, so a record cut short here also leaves the manager
    // untouched.
    int16 word = -1;
    if (!stream->readInt16(word)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    // Going through uint16 prevents sign extension: options of -32768 become 0x8000, not
    // 0xFFFF8000. Flags outside kStoredOptions keep their values.
    flags = (flags & ~kStoredOptions) | (uint32(uint16(options)) & kStoredOptions);
    if (currentLayout && indexInList(globalLayouts, currentLayout) >= 0)
        currentLayout = nullptr;
    takeOverLayouts(read, globalLayouts);
    storedWord = word;
    updateMenus();
    return true;
}

// Reads a layout list followed by the index of the wanted entry, and returns null if either step
// fails.
UWindowLayout* UWindowManager::readLayoutFromArchive(FArchive& archive)
{
    CmLinkedList list;
    list.setOwnership(CmContainer::kOwned);
    if (!readLayoutList(archive, list))
        return nullptr;
    int32 index = -1;
    if (!archive.getStream() || !archive.getStream()->readInt32(index))
        return nullptr;
    CmObject* layout = list.at(index);
    if (!layout)
        return nullptr;
    // The local list owns its layouts and lets go of them on return, so this extra reference keeps
    // the chosen one alive. The caller has to release it.
    layout->addRef();
    return static_cast<UWindowLayout*>(layout);
}

// ---- the settings file ---------------------------------------------------------------------

bool UWindowManager::loadLayoutsFile()
{
    // A missing file is no error and prints nothing; only a file that exists but fails to load is
    // reported.
    if (!isEnabled() || !FXmlArchive::settingsFileExists(kLayoutsFile))
        return false;
    if (FXmlArchive::loadObjectFromFile(kLayoutsFile, kLayoutsRoot, this, UWindowLayout::isLayoutDataClass))
        return true;
    std::fprintf(stderr, "The window layouts in \"%s\" could not be read; the layouts stay as they were.\n",
                 kLayoutsFile);
    return false;
}

bool UWindowManager::saveLayoutsFile()
{
    if (!isEnabled())
        return false;
    return FXmlArchive::saveObjectToFile(kLayoutsFile, kLayoutsRoot, this, false);
}
