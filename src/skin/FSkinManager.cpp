/*
 * Finds skins on disk, checks each one's header and keeps the accepted ones as packs that a list
 * or menu can offer. findSkins sends its candidates through addSkin, which drops duplicates and
 * has validateSkin parse the header. A skin's identity is its path, compared by indexOf, and a
 * pack's index is also its list position and menu tag. A menu choice passes through notify twice:
 * "MenuSelect" posts "loadSkin", and "loadSkin" calls the application. currentPack points into
 * packs and holds no reference of its own.
 */
#include "skin/FSkinManager.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "archive/FResourceArchive.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UTranslatableString.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UAlert.h"
#include "io/FFileIterator.h"
#include "io/FFileSystem.h"
#include "io/FNFileSystem.h"
#include "skin/FSkinPack.h"
#include "skin/UIDescription.h"
#include "skin/UIParser.h"
#include "skin/UIWizard.h"

CM_REGISTER_CLASS(FSkinManager, CmObject, 0);

namespace {

// Set by the first manager constructed while none is registered. Further ones, such as clones,
// leave it alone, and their destruction does not clear it.
FSkinManager* theSkinManager = nullptr;

UTranslatableString kTextSkins("Skins");
UTranslatableString kTextNoValidSkin("'%s' is no valid skin file for this application!");

constexpr const char* kSkinFileName = "skin.xml";

// Lets a unique_ptr hold a counted object: leaving the scope gives back one reference instead of
// deleting the object.
struct Released
{
    void operator()(CmObject* object) const
    {
        if (object)
            object->release();
    }
};

bool hasExtension(const FNPath& path, const char* extension)
{
    FString text;
    return const_cast<FNPath&>(path).getExtension(text) && text.compare(extension, 2) == 0;
}

// A path that cannot give its full text counts as empty too.
bool isEmptyPath(FNPath& path)
{
    FString text;
    return !path.getFullPath(text) || text.isEmpty();
}

// Whether text holds word, without regard to case.
bool containsWithoutCase(const char* text, const char* word)
{
    // An empty word counts as found, so a blank application name rules out no skin.
    return !*word || FString(text).findText(word, -1, 2) >= 0;
}

}  // namespace

FSkinManager::FSkinManager()
{
    // The array owns its packs, so code that adds a new pack hands over its reference and must not
    // release it afterwards.
    packs.setOwnership(CmContainer::kOwned);
    if (!theSkinManager)
        theSkinManager = this;
}

FSkinManager::~FSkinManager()
{
    if (theSkinManager == this)
        theSkinManager = nullptr;
    // A "loadSkin" still queued for this manager must not be delivered once the object is gone.
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(this, nullptr);
}

// The copy lists the same skins (copies of the packs), the same current
// one and the same preferred skin.
CmObject* FSkinManager::clone() const
{
    auto* copy = new FSkinManager;
    for (int32 i = 0; i < packs.getCount(); ++i)
    {
        auto* pack = static_cast<FSkinPack*>(packs.at(i)->clone());
        copy->packs.add(pack);
        // The copy must point at its own pack: the original's pack belongs to the original's array
        // and may go away with it.
        if (packs.at(i) == currentPack)
            copy->currentPack = pack;
    }
    copy->skinPath = skinPath;
    return copy;
}

FSkinManager* FSkinManager::getInstance()
{
    return theSkinManager;
}

void FSkinManager::deleteInstance()
{
    if (FSkinManager* manager = theSkinManager)
    {
        // Cleared before the release, so getInstance already answers null while the destructor
        // runs, and also when another reference keeps the object alive.
        theSkinManager = nullptr;
        manager->release();
    }
}

// ---- discovery ----------------------------------------------------------------------

FNPath FSkinManager::getContentsFolder() const
{
    return UController::getContentsFolder();
}

bool FSkinManager::findSkinsFolder(FNPath& folder) const
{
    FNFileSystem* files = FNFileSystem::getInstance();
    FNPath contents = getContentsFolder();
    if (!files || isEmptyPath(contents))
        return false;
    FNPath path("Skins", contents, FPath::kFolder);
    if (files->folderExists(&path))
    {
        folder = path;
        return true;
    }
    // A program run from its build tree finds "skins" in a folder above.
    constexpr int32 kClimbs[] = {2, 2, 2, 3};
    // Each climb starts from the folder tried last, so the first ascend only takes off its own
    // name. With contents at /a/b/c/d/App/Contents the tries are /a/b/c/d/App/skins,
    // /a/b/c/d/skins, /a/b/c/skins and, after three steps up, /a/skins.
    for (int32 attempt = 0; attempt < 4; ++attempt)
    {
        for (int32 up = 0; up < kClimbs[attempt]; ++up)
            path.ascend();
        const bool last = attempt == 3;
        // On the first three tries, arriving at the root ends the search without looking for a
        // folder there.
        if (!last && path.isRoot())
            return false;
        path.descend("skins", FPath::kFolder);
        // The fourth folder is answered without a test, so true does not promise that the folder
        // exists. findSkins copes with that, since it accepts a null iterator and an empty
        // listing.
        if (last || files->folderExists(&path))
        {
            folder = path;
            return true;
        }
    }
    return false;
}

int32 FSkinManager::findSkins(const char* preferredName)
{
    // The default path carries the wanted name even if no skin matches; a match below replaces the
    // whole path.
    skinPath.setName(preferredName ? preferredName : "");
    FNFileSystem* files = FNFileSystem::getInstance();
    FNPath folder(FPath::kFolder);
    if (files && findSkinsFolder(folder))
    {
        // The entries are copied into a vector because they must all be known before they can be
        // sorted.
        std::vector<FNPath> entries;
        if (std::unique_ptr<FFileIterator, Released> iterator{files->newIterator(&folder, true)})
            while (FPath* entry = iterator->next())
                entries.emplace_back(*entry);
        // The order of a listing is the file system's: sort by name so
        // the list is the same on every machine.
        std::sort(entries.begin(), entries.end(),
                  [](const FNPath& a, const FNPath& b) { return a.getName().compare(b.getName().text(), 1) < 0; });
        for (FNPath& entry : entries)
        {
            if (!isSkinCandidate(entry))
                continue;
            // The stem is taken before a folder entry is turned into its description file. A
            // folder "Blue" gives the stem "Blue" and then the path Blue/skin.xml; taken
            // afterwards, the stem would be "skin" for every folder.
            FString stem;
            if (!entry.getNameWithoutExtension(stem, false))
                stem = entry.getName();
            if (files->folderExists(&entry))
                entry = FNPath(kSkinFileName, entry, FPath::kFile);
            // Only the name decides here, not whether the skin is valid. If a folder "Blue" and a
            // file "Blue.xml" both match, the later one in sorted order wins.
            if (preferredName && stem.compare(preferredName, 0) == 0)
                skinPath = entry;
            // The result is not needed: a refused skin is simply left out of the list.
            addSkin(entry);
        }
    }
    // The bundle's own skin is a fallback for an empty list, so packs listed by an earlier call
    // also keep it out.
    if (packs.getCount() == 0 && files)
    {
        FNPath contents = getContentsFolder();
        if (!isEmptyPath(contents))
        {
            const FNPath resources("Resources", contents, FPath::kFolder);
            // The order is a preference: skin.xml is looked at only when skin.qxb does not exist.
            // The first file that exists ends the search, even if addSkin refuses it.
            for (const char* name : {"skin.qxb", kSkinFileName})
            {
                FNPath candidate(name, resources, FPath::kFile);
                if (files->fileExists(&candidate))
                {
                    addSkin(candidate);
                    break;
                }
            }
        }
    }
    // Counts the whole list, including packs added before this call.
    return packs.getCount();
}

// A cheap test by name and type that opens no XML file: any file ending in "xml" passes, and
// validateSkin later decides from its header. A folder passes only through the skin.xml inside it.
bool FSkinManager::isSkinCandidate(const FNPath& path)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    if (!files)
        return false;
    auto& native = const_cast<FNPath&>(path);
    if (files->folderExists(&native))
    {
        FNPath inside(kSkinFileName, native, FPath::kFile);
        return files->fileExists(&inside);
    }
    if (hasExtension(path, "xml"))
        return true;
    FResourceArchive::preInitialize();
    // Either sign is enough, so an archive with another extension still passes when its file type
    // is recognised.
    return hasExtension(path, FResourceArchive::getFileType().getDosType().text()) ||
           native.getFileType() == FResourceArchive::getFileType();
}

// The new pack serves as the search key first and becomes the list entry only at the end; each way
// out that does not add it must release it.
bool FSkinManager::addSkin(const FNPath& path)
{
    auto* pack = new FSkinPack(path);
    // Looked up before validation, so a skin already listed is not parsed again and its pack keeps
    // the information it has.
    if (indexOf(*pack) >= 0)
    {
        pack->release();
        return true;
    }
    if (!validateSkin(*pack, false))
    {
        pack->release();
        return false;
    }
    packs.add(pack);
    return true;
}

// ---- validation -------------------------------------------------------------------

bool FSkinManager::checkSkin(const FNPath& path, bool alerts)
{
    FSkinPack pack(path);
    return validateSkin(pack, alerts);
}

// Opens the location, parses the header, compares the application and copies the header's
// information into the pack. The alerts cover a failed parse and a wrong application; a path that
// is not native or cannot be opened is refused silently.
bool FSkinManager::validateSkin(FSkinPack& pack, bool alerts)
{
    FPath* path = pack.getPath();
    if (!path || !path->isKindOf("FNPath"))
        return false;
    FString descriptionPath;
    // descriptionPath receives the path of the description inside the opened file system, which is
    // what openForRead is given below.
    const std::unique_ptr<FFileSystem, Released> fileSystem(UIWizard::openSkinLocation(path, descriptionPath));
    if (!fileSystem)
        return false;
    FPath file(descriptionPath.text(), FPath::kFile);
    FStream* stream = fileSystem->openForRead(&file, 0, nullptr);
    if (!stream)
        return false;
    // Taken out of the parser because it is needed after the parser is gone. It stays null when
    // parsing fails, and error then holds the text to show.
    UIDescription* description = nullptr;
    FString error;
    {
        // Only the header is read, every variant of it, and without the
        // file system: a skin that is only listed loads no translations.
        UIParser parser(stream, nullptr, path->getName().text());
        parser.sectionMask = UIParser::kHeader;
        if (parser.parse(nullptr))
            description = parser.takeDescription(false);
        else
        {
            FString line;
            parser.getErrorLine(line);
            error.format("Skin validation failed: %s\n%s", parser.getErrorMessage(), line.text());
        }
    }
    // The parser's block has ended by now, so the stream is closed only after its reader is
    // destroyed.
    fileSystem->closeStream(stream);
    if (!description)
    {
        if (alerts)
            UAlert::show(error.text());
        return false;
    }
    // The description is given pointers to two locals of this function, so it is released below
    // before either goes out of scope.
    description->setFileSystem(fileSystem.get(), &file);
    FString application;
    // The header's text must contain the application's name, not the other way round. "Mixer
    // Deluxe" accepts an application called "mixer", but "Mixer" does not accept one called "Mixer
    // Deluxe".
    const bool valid = !description->getInfo("Application", application) ||
                       containsWithoutCase(application.text(), UController::getApplicationName().text());
    // The pack is filled even when the application does not match; callers go by the result, not
    // by the pack's texts.
    pack.readInfo(*description);
    description->release();
    if (!valid && alerts)
    {
        char message[1024];
        std::snprintf(message, sizeof message, kTextNoValidSkin.getText(), path->getName().text());
        UAlert::show(message);
    }
    return valid;
}

// ---- the list ------------------------------------------------------------------------

int32 FSkinManager::indexOf(const FSkinPack& pack) const
{
    // FSkinPack::isEqual compares paths, so a temporary pack made from a path alone is enough to
    // search with.
    for (int32 i = 0; i < packs.getCount(); ++i)
        if (packs.at(i)->isEqual(&pack))
            return i;
    return -1;
}

FSkinPack* FSkinManager::getSkin(int32 index) const
{
    return index >= 0 && index < packs.getCount() ? static_cast<FSkinPack*>(packs.at(index)) : nullptr;
}

FNPath* FSkinManager::getSkinPath(int32 index) const
{
    FSkinPack* pack = getSkin(index);
    FPath* path = pack ? pack->getPath() : nullptr;
    return path && path->isKindOf("FNPath") ? static_cast<FNPath*>(path) : nullptr;
}

bool FSkinManager::isKnownSkin(const FNPath& path) const
{
    const FSkinPack pack(path);
    return indexOf(pack) >= 0;
}

// Does no validation. A null description lists a new skin with empty texts.
void FSkinManager::setCurrentSkin(const FNPath& path, UIDescription* description)
{
    auto* pack = new FSkinPack(path);
    if (description)
        pack->readInfo(*description);
    const int32 index = indexOf(*pack);
    if (index >= 0)
    {
        // The pack already listed stays as it is; the information just read goes away with the
        // temporary one.
        pack->release();
        currentPack = getSkin(index);
        return;
    }
    packs.add(pack);
    currentPack = pack;
}

const FNPath* FSkinManager::getCurrentSkin() const
{
    FPath* path = currentPack ? currentPack->getPath() : nullptr;
    return path && path->isKindOf("FNPath") ? static_cast<const FNPath*>(path) : nullptr;
}

UStringListValue* FSkinManager::createSkinList() const
{
    auto* list = new UStringListValue;
    for (int32 i = 0; i < packs.getCount(); ++i)
    {
        FString text;
        getSkin(i)->getMenuText(text);
        list->addString(text.text());
    }
    // Position i in the list is pack i, so the index can be used as the list's value directly.
    // Without a current pack the value of the new list is not touched.
    const int32 current = currentPack ? indexOf(*currentPack) : -1;
    if (current >= 0)
        list->setValue(current);
    return list;
}

// The menu is a snapshot of the list. New packs are appended, so the tags of an older menu still
// mean the same packs.
UMenu* FSkinManager::createSkinMenu(UMenu* parent)
{
    auto* menu = new UMenu(kTextSkins.getText());
    UStringListValue* list = createSkinList();
    for (int32 i = 0; i < list->countStrings(); ++i)
    {
        UMenuItem* item = menu->appendItem(list->getStringAt(i), i, this, nullptr, 0);
        if (item && i == list->getValue())
            item->setChecked(true);
    }
    list->release();
    if (parent)
    {
        // The extra reference is for the parent; the one from new remains the caller's.
        menu->addRef();
        parent->addItem(menu);
    }
    return menu;
}

// ---- messages ------------------------------------------------------------------------

int32 FSkinManager::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("MenuSelect"))
    {
        FSkinManager* manager = getInstance();
        // The tag is a pack index; one outside the list gives a null path and nothing is posted.
        FNPath* path = manager ? manager->getSkinPath(int32(message->getIntAttr("Tag"))) : nullptr;
        FMessenger* messenger = FMessenger::instance();
        // Without "Tag" nothing is posted, whatever index getIntAttr answered above.
        if (path && messenger && message->hasAttr("Tag"))
        {
            // Posting puts the load off until the messenger delivers it, so the skin is not
            // exchanged while the menu is still handling the choice.
            auto* load = new FMessage("loadSkin");
            // The message carries its own copy of the path and so does not depend on the pack at
            // delivery.
            load->setObjectAttr("path", new FNPath(*path), 1);
            messenger->post(this, load);
        }
        return 1;
    }
    if (message->is("loadSkin"))
    {
        CmObject* path = message->getObjectAttr("path");
        UApplication* application = UApplication::getApplication();
        if (path && path->isKindOf("FNPath") && application)
            application->loadSkinFile(static_cast<FNPath*>(path), true);
        return 0;
    }
    return 0;
}
