#include "archive/FFilePresetList.h"

#include <cstring>

#include "archive/FAttributes.h"
#include "archive/FPreset.h"
#include "archive/FPresetPool.h"
#include "archive/FXmlArchive.h"
#include "io/FFileIterator.h"
#include "io/FNFileReplacement.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(FFilePresetList, FPresetList, 0);

namespace {

// The path of a preset's file: a folder list keeps it as the preset's object.
FNPath* fileOf(FPreset* preset)
{
    CmObject* object = preset ? preset->getObject() : nullptr;
    return object && object->isKindOf("FNPath") ? static_cast<FNPath*>(object) : nullptr;
}

}  // namespace

FFilePresetList::FFilePresetList() = default;

FFilePresetList::FFilePresetList(FNPath* listFolder, const char* prefix) : folder(listFolder), loaded(false)
{
    if (folder)
        setName(folder->getName().text());
    if (prefix && *prefix) {
        rootPrefix = prefix;
    } else {
        rootPrefix = name;
        rootPrefix.replaceChar(' ', '_');
    }
}

FFilePresetList::FFilePresetList(const FFilePresetList& other)
    : FPresetList(other), folder(other.folder), loaded(other.loaded), rootPrefix(other.rootPrefix)
{
    if (folder)
        folder->incRef();
}

FFilePresetList::~FFilePresetList()
{
    if (folder)
        folder->decRef();
}

CmObject* FFilePresetList::clone() const
{
    return new FFilePresetList(*this);
}

bool FFilePresetList::isPlainName(const char* text)
{
    if (!text || !*text || std::strcmp(text, ".") == 0 || std::strcmp(text, "..") == 0)
        return false;
    return std::strchr(text, '/') == nullptr;
}

FString FFilePresetList::rootElement() const
{
    FString element(rootPrefix);
    element.appendString(FString("Preset"));
    return element;
}

void FFilePresetList::readFolder()
{
    if (loaded)
        return;
    loaded = true;
    noteLayoutChange();
    if (!folder)
        return;
    FFileIterator* entries = FNFileSystem::getInstance()->newIterator(folder, true);
    if (!entries)
        return;
    while (FPath* entry = entries->next()) {
        if (!entry->isKindOf("FNPath"))
            continue;
        auto* found = static_cast<FNPath*>(entry);
        if (found->isFolder()) {
            // Sub-lists share this list's root prefix: a sub-list made at run
            // time does the same, so its files read back after a new listing.
            auto* sub = new FFilePresetList(new FNPath(*found), rootPrefix.text());
            if (!subLists.add(sub))
                sub->release();
        } else if (found->isFile() && found->getFileType() == FPresetPool::getPresetFileType()) {
            FString presetName;
            found->getNameWithoutExtension(presetName, false);
            auto* preset = new FPreset(new FNPath(*found), presetName.text());
            if (!presets.add(preset))
                preset->release();
        }
    }
    entries->release();
    presets.sort();
}

int32 FFilePresetList::countPresets()
{
    readFolder();
    return FPresetList::countPresets();
}

const char* FFilePresetList::getPresetName(int32 position)
{
    readFolder();
    return FPresetList::getPresetName(position);
}

CmObject* FFilePresetList::getPresetObject(int32 position)
{
    readFolder();
    FNPath* file = fileOf(at(position));
    if (!file)
        return nullptr;
    FNFileSystem* files = FNFileSystem::getInstance();
    FStream* stream = files->openForRead(file, 0, nullptr);
    if (!stream)
        return nullptr;
    CmObject* object = nullptr;
    auto* document = new FAttributes;
    {
        FXmlArchive archive(stream, false);
        archive.setClassFilter(FPresetPool::isObjectClassAllowed);
        if (archive.read(rootElement().text(), *document))
            object = document->getObject("Preset", "CmObject");
    }
    document->release();
    files->closeStream(stream);
    return object;
}

bool FFilePresetList::renamePreset(int32 position, const char* newName)
{
    readFolder();
    FPreset* preset = at(position);
    FNPath* file = fileOf(preset);
    if (!file || !preset->isModifiable() || !isPlainName(newName))
        return false;
    FString fileName(newName);
    FString extension;
    if (file->getExtension(extension)) {
        fileName.append(".");
        fileName.appendString(extension);
    }
    // Renaming onto an existing file would replace it: presets never
    // overwrite one another.
    FNFileSystem* files = FNFileSystem::getInstance();
    FNPath target(fileName.text(), *folder, FPath::kFile);
    if (files->fileExists(&target) || files->folderExists(&target))
        return false;
    if (!files->renameFile(file, fileName.text()))
        return false;
    preset->assignName(newName);
    preset->setRenamed(true);
    return true;
}

bool FFilePresetList::isModifiable(int32 position)
{
    readFolder();
    return FPresetList::isModifiable(position);
}

bool FFilePresetList::isRenamed(int32 position)
{
    readFolder();
    return FPresetList::isRenamed(position);
}

FPreset* FFilePresetList::getPreset(int32 position)
{
    readFolder();
    return FPresetList::getPreset(position);
}

int32 FFilePresetList::addPreset(CmObject* object, const char* presetName, bool modifiable, int32)
{
    noteLayoutChange();
    // The document takes over the caller's reference to the object.
    auto* document = new FAttributes;
    document->setInt("Can Modify", modifiable ? 1 : 0);
    if (object)
        document->setObject("Preset", object, true);
    if (!folder || !isPlainName(presetName)) {
        document->release();
        return -1;
    }
    FNFileSystem* files = FNFileSystem::getInstance();
    FNPath file(presetName, *folder, FPath::kFile);
    file.setFileType(FPresetPool::getPresetFileType());
    file.appendExtension(false);
    if (files->fileExists(&file) || files->folderExists(&file)) {
        document->release();
        return -1;
    }
    readFolder();
    FNFileReplacement replacement(file);
    FStream* stream = replacement.open();
    if (!stream) {
        document->release();
        return -1;
    }
    bool written = false;
    {
        FXmlArchive archive(stream, true);
        written = archive.write(rootElement().text(), *document);
    }
    document->release();
    // A file that did not write whole is no preset: it never appears, and
    // neither does the preset it would have been.
    if (!replacement.commit(written))
        return -1;
    auto* preset = new FPreset(new FNPath(file), presetName);
    preset->setModifiable(modifiable);
    if (!presets.add(preset)) {
        preset->release();
        return -1;
    }
    presets.sort();
    return presets.indexOf(preset);
}

bool FFilePresetList::removePreset(int32 position)
{
    noteLayoutChange();
    readFolder();
    FPreset* preset = at(position);
    FNPath* file = fileOf(preset);
    if (!file || !preset->isModifiable())
        return false;
    if (!FNFileSystem::getInstance()->removeFile(file))
        return false;
    return presets.removeAt(position);
}

bool FFilePresetList::collectObjects(CmContainer&)
{
    return false;
}

void FFilePresetList::retainList()
{
    incRef();
}

void FFilePresetList::releaseList()
{
    if (getRefCount() == 1)
        FPresetPool::instance()->removeFolderList(this);
    decRef();
}

int32 FFilePresetList::countSubLists()
{
    readFolder();
    return FPresetList::countSubLists();
}

FPresetList* FFilePresetList::getSubList(int32 position)
{
    readFolder();
    return FPresetList::getSubList(position);
}

FPresetList* FFilePresetList::findSubList(const char* subName)
{
    readFolder();
    return FPresetList::findSubList(subName);
}

FPresetList* FFilePresetList::newSubList(const char* subName)
{
    noteLayoutChange();
    readFolder();
    if (!folder || !isPlainName(subName))
        return nullptr;
    auto* sub = new FFilePresetList(new FNPath(subName, *folder, FPath::kFolder), rootPrefix.text());
    if (!subLists.add(sub)) {
        sub->release();
        return nullptr;
    }
    return sub;
}

int32 FFilePresetList::getStorageKind()
{
    return kFolder;
}
