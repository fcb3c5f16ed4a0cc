/*
 * Keeps named key command sets as XML files in a preferences folder and lets the user load, remove
 * or step through them. A set is addressed by its position in a scan of that folder, and each
 * lookup scans anew, so an index holds only while the folder stays unchanged. Reading and writing
 * go through the key command file functions, with the same root as ordinary key files. One counter
 * shared by the whole program remembers which set the stepping loads next. At startup the contents
 * of an older folder are copied over if the preferences folder does not exist yet.
 */
#include "commands/editor/GKeyCommandSets.h"

#include <cstring>

#include "archive/FXmlArchive.h"
#include "commands/GCommandManager.h"
#include "commands/editor/GKeyCommandFiles.h"
#include "containers/CmLinkedList.h"
#include "core/CmString.h"
#include "core/FInitializer.h"
#include "core/FString.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UPopupWindow.h"
#include "gui/views/UAlert.h"
#include "io/FFileIterator.h"
#include "io/FFileType.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"

namespace {

// The %s takes the set's name, so a translation must keep exactly one.
UTranslatableString textLoaded("'%s' Key Commands Loaded");
UTranslatableString textRemoveSet("Do you want to remove this key command set?");
UTranslatableString textRemoveSetButton("Remove");
UTranslatableString textCancelRemoveSet("Cancel");

constexpr int32 kLoadedMilliseconds = 1400;

int32 cycleIndex = 0;

bool isSetFile(FNPath& path)
{
    return path.isFile() && GKeyCommandFiles::hasExtension(path, FXmlArchive::getFileType().getDosType().text(), 2);
}

// The set file at the index (a reference for the caller), or null.
FNPath* setAt(int32 index)
{
    CmLinkedList paths;
    GKeyCommandSets::collectSets(paths);
    auto* path = static_cast<FNPath*>(paths.at(index));
    // The list owns its paths and drops them on return; the extra reference keeps this one alive
    // until the caller releases it.
    if (path)
        path->addRef();
    return path;
}

FString displayName(FNPath& path)
{
    FString name;
    name = path.getName();
    // Only the last extension is cut: "My.Set.xml" has its last dot at 6 and becomes "My.Set". A
    // name whose one dot comes first stays whole.
    const int32 dot = name.findLastChar('.');
    if (dot > 0)
        name = name.subString(0, dot);
    return name;
}

bool migrateAtStartup()
{
    GKeyCommandSets::migrate();
    // migrate also reports false when there is nothing to copy, so its result is not passed on as
    // a startup failure.
    return true;
}

const FInitializer migration(migrateAtStartup, "GCommandEditController", nullptr);

}  // namespace

bool GKeyCommandSets::getFolder(FNPath& folder, int32 location, bool create)
{
    folder.setKind(FPath::kFolder);
    return folder.setLocation(location, kFolderName, create);
}

bool GKeyCommandSets::isLegalName(const char* name)
{
    // The name has to be a single file name within the folder: "a/b" and ".." fail, "a.b" passes.
    return name && *name && !std::strchr(name, '/') && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

int32 GKeyCommandSets::collectSets(CmLinkedList& paths)
{
    paths.setOwnership(CmContainer::kOwned);
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    FNPath folder;
    if (!fileSystem || !getFolder(folder, FNPath::kPreferencesFolder, false) || !fileSystem->folderExists(&folder))
        return 0;
    FFileIterator* entries = fileSystem->newIterator(&folder, false);
    if (!entries)
        return 0;
    // Entries are copied, so the list does not depend on the iterator released below.
    while (FPath* entry = entries->next())
        if (entry->isKindOf("FNPath") && isSetFile(*static_cast<FNPath*>(entry)))
            paths.append(new FNPath(*static_cast<FNPath*>(entry)));
    entries->release();
    return paths.getCount();
}

int32 GKeyCommandSets::collectNames(CmLinkedList& names)
{
    names.setOwnership(CmContainer::kOwned);
    CmLinkedList paths;
    collectSets(paths);
    // Names keep the order of the paths, so a row in this list can serve as the index for loadSet
    // and removeSet.
    for (int32 i = 0; i < paths.getCount(); ++i)
        names.append(new CmString(displayName(*static_cast<FNPath*>(paths.at(i))).text()));
    return names.getCount();
}

bool GKeyCommandSets::storeSet(const char* name, FAttributes& tree)
{
    FNPath folder;
    // The name is checked first, so an unusable one does not create the folder.
    if (!isLegalName(name) || !getFolder(folder, FNPath::kPreferencesFolder, true))
        return false;
    FString fileName(name);
    fileName.append(".");
    fileName.append(FXmlArchive::getFileType().getDosType().text());
    FNPath path(fileName.text(), folder, FPath::kFile);
    return GKeyCommandFiles::writeTree(path, "KeyCommands", tree);
}

bool GKeyCommandSets::loadSet(GCommandManager* manager, int32 index)
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    FNPath* path = setAt(index);
    // setAt may have returned a reference although something else is null, so this way out
    // releases it too.
    if (!path || !fileSystem || !manager) {
        if (path)
            path->release();
        return false;
    }
    bool loaded = false;
    if (FStream* stream = fileSystem->openForRead(path, 0, nullptr)) {
        loaded = GKeyCommandFiles::restoreFromXml(manager, *stream, "KeyCommands");
        fileSystem->closeStream(stream);
    }
    path->release();
    return loaded;
}

bool GKeyCommandSets::removeSet(int32 index)
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    FNPath* path = setAt(index);
    if (!path || !fileSystem) {
        if (path)
            path->release();
        return false;
    }
    bool removed = false;
    // Only the answer 1 deletes; false covers a refusal as well as a failed removal.
    if (UAlert::askSaveChanges(textRemoveSet.getText(), textRemoveSetButton.getText(), textCancelRemoveSet.getText()) == 1)
        removed = fileSystem->removeFile(path);
    path->release();
    return removed;
}

bool GKeyCommandSets::toggle(GCommandManager* manager)
{
    CmLinkedList paths;
    const int32 count = collectSets(paths);
    if (count == 0)
        return false;
    // Sets may have been removed since the last call, and setCycleIndex checks no range.
    if (cycleIndex >= count || cycleIndex < 0)
        cycleIndex = 0;
    auto* path = static_cast<FNPath*>(paths.at(cycleIndex));
    if (loadSet(manager, cycleIndex)) {
        FString text;
        text.format(textLoaded.getText(), displayName(*path).text());
        UPopupWindow::showMessage(text.text(), kLoadedMilliseconds);
        // With 3 sets, index 2 is followed by (2 + 1) % 3 = 0. The counter moves on only after a
        // successful load.
        cycleIndex = (cycleIndex + 1) % count;
    }
    return true;
}

int32 GKeyCommandSets::getCycleIndex()
{
    return cycleIndex;
}

void GKeyCommandSets::setCycleIndex(int32 index)
{
    cycleIndex = index;
}

bool GKeyCommandSets::migrate()
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    FNPath settings;
    FNPath older;
    // Both folders are looked up without creating them: a settings folder made here would pass the
    // existence test below and stop the copy.
    if (!fileSystem || !getFolder(settings, FNPath::kPreferencesFolder, false) ||
        !getFolder(older, FNPath::kContentsFolder, false))
        return false;
    if (fileSystem->folderExists(&settings) || !fileSystem->folderExists(&older))
        return false;
    // Creating the folder also marks the job as done: the next start finds it and copies nothing.
    if (!getFolder(settings, FNPath::kPreferencesFolder, true))
        return false;
    fileSystem->copyFolderContents(&older, &settings, -1);
    return true;
}
