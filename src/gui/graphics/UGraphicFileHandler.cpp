#include "gui/graphics/UGraphicFileHandler.h"

#include <cstring>
#include <vector>

#include "containers/CmDictionary.h"
#include "containers/CmLinkedList.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/dialogs/UGraphicSettingsDialog.h"
#include "gui/graphics/UBitmapFileHandler.h"
#include "gui/graphics/UImagePreview.h"
#include "gui/views/UAlert.h"
#include "gui/views/UResource.h"
#include "io/FFileType.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"

namespace {

// The registry: file type (a private copy) → handler, both owned, in
// registration order. Made on first use, released at exit.
struct Registry
{
    CmDictionary* entries = nullptr;

    ~Registry()
    {
        if (entries)
            entries->release();
        entries = nullptr;
    }

    CmDictionary& get()
    {
        if (!entries)
        {
            entries = new CmDictionary;
            entries->setOwnership(CmContainer::kOwned);
        }
        return *entries;
    }
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// The type of the bytes at the stream's position (the position is kept), the
// meta type when no detector knows them; set as the stream's content type.
void detectContentType(FStream* stream)
{
    const int64 position = stream->tell();
    FFileType* detected = FFileType::detect(stream);
    stream->seek(position, FStreamer::kSeekSet);
    stream->setFileType(detected ? *detected : UGraphicFileHandler::getMetaFileType());
}

}  // namespace

// ---- the handler interface ---------------------------------------------------

bool UGraphicFileHandler::isA(const char* name) const
{
    return name && std::strcmp(name, "UGraphicFileHandler") == 0;
}

bool UGraphicFileHandler::canSave()
{
    return false;
}

bool UGraphicFileHandler::save(UDIBitmap*, FStream*, int32)
{
    return false;
}

UView* UGraphicFileHandler::createOptionsView()
{
    return nullptr;
}

const char* UGraphicFileHandler::getErrorText()
{
    return nullptr;
}

// ---- the registry ------------------------------------------------------------

FFileType& UGraphicFileHandler::getMetaFileType()
{
    static FFileType metaType("Meta Bitmap Importer", "****", "*", "*", "image/***");
    return metaType;
}

bool UGraphicFileHandler::registerHandler(const FFileType& type, UGraphicFileHandler* handler)
{
    if (!handler)
        return false;
    auto* key = new FFileType(type);
    CmDictionary& entries = registry().get();
    if (entries.containsEqual(key))
    {
        key->release();
        handler->release();
        return false;
    }
    entries.add(key, handler);
    return true;
}

UGraphicFileHandler* UGraphicFileHandler::findHandler(const FFileType& type)
{
    if (!registry().entries)
        return nullptr;
    return static_cast<UGraphicFileHandler*>(registry().entries->getValue(&type));
}

void UGraphicFileHandler::getFileTypes(CmLinkedList& list, bool forSaving)
{
    UBitmapFileHandler::registerType();
    CmDictionary& entries = registry().get();
    const FFileType& meta = getMetaFileType();
    CmIterator* walk = entries.newIterator();
    while (!walk->isDone())
    {
        CmAssociation* entry = CmAssociation::of(walk->next());
        if (!entry)
            continue;
        auto* type = static_cast<FFileType*>(entry->key);
        auto* handler = static_cast<UGraphicFileHandler*>(entry->value);
        if (*type == meta)
            continue;
        if (forSaving && (!handler || !handler->canSave()))
            continue;
        list.add(type);
    }
    delete walk;
}

bool UGraphicFileHandler::loadBitmap(UDIBitmap* bitmap, FStream* stream, const FFileType& type)
{
    if (!bitmap || !stream)
        return false;
    UBitmapFileHandler::registerType();
    UGraphicFileHandler* handler = findHandler(type);
    if (!handler)
        handler = findHandler(getMetaFileType());
    if (!handler)
        return false;
    return handler->load(bitmap, stream, 32, 0, nullptr);
}

// ---- dialogs -------------------------------------------------------------------

FNPath* UGraphicFileHandler::selectImageToOpen(const char* title, bool withPreview)
{
    CmLinkedList types;  // borrowed: the registry owns them
    getFileTypes(types, false);
    UImagePreview* preview = withPreview ? new UImagePreview(URect(0, 0, 200, 150)) : nullptr;
    FNPath* path = FNFileSystem::getInstance()->browseOpen(title, &types, types.getCount(), nullptr, preview, 0,
                                                           nullptr);
    if (preview)
        preview->release();
    return path;
}

FNPath* UGraphicFileHandler::selectImageToSave(const char* title, FPath* startPath, UView* accessory)
{
    CmLinkedList types;
    getFileTypes(types, true);
    int32 index = 0;
    int32 bmpIndex = 0;
    CmIterator* walk = types.newIterator();
    while (!walk->isDone())
    {
        auto* type = static_cast<FFileType*>(walk->next());
        if (*type == UBitmapFileHandler::getFileType())
        {
            bmpIndex = index;
            break;
        }
        ++index;
    }
    delete walk;
    FPath* start = startPath && startPath->isKindOf("FNPath") ? startPath : nullptr;
    return FNFileSystem::getInstance()->browseSave(title, &types, bmpIndex, start, accessory, 0, nullptr);
}

// ---- saving --------------------------------------------------------------------

bool UGraphicFileHandler::saveBitmap(UDIBitmap* bitmap, FStream* stream, bool showOptions, int32 flags)
{
    if (!bitmap || !stream)
        return false;
    UBitmapFileHandler::registerType();
    UGraphicFileHandler* handler = findHandler(stream->getFileType());
    if (!handler)
        handler = findHandler(UBitmapFileHandler::getFileType());
    if (!handler)
        return false;
    if (showOptions)
    {
        if (UView* options = handler->createOptionsView())
        {
            if (!UGraphicSettingsDialog::run(options))
                return false;
        }
    }
    const bool result = handler->save(bitmap, stream, flags);
    if (!result && showOptions)
    {
        const char* error = handler->getErrorText();
        if (error && *error)
            UAlert::show(error);
    }
    return result;
}

bool UGraphicFileHandler::saveBitmapToFile(UDIBitmap* bitmap, FNPath* path, bool showOptions, int32 flags)
{
    if (!bitmap || !path)
        return false;
    FNFileSystem* files = FNFileSystem::getInstance();
    // The bytes go to a temporary file beside the target, which replaces the
    // target only when the whole image was written.
    FString finalName(path->getName());
    FString temporaryName(".");
    temporaryName.append(finalName.text());
    temporaryName.append(".saving");
    FNPath temporary(*path);
    temporary.setName(temporaryName.text());
    FStream* stream = files->openForWrite(&temporary, 0, nullptr);
    if (!stream)
        return false;
    // The content type comes from the target's name, not the temporary one.
    stream->setFileType(path->getFileType());
    bool result = saveBitmap(bitmap, stream, showOptions, flags);
    if (!files->closeStream(stream))
        result = false;
    if (result)
        result = files->renameFile(&temporary, finalName.text());
    if (!result)
        files->removeFile(&temporary);
    return result;
}

// ---- the loading constructors of UDIBitmap --------------------------------------

UDIBitmap::UDIBitmap(const FNPath& path, int32 depth) : UBitmap(FTypes::Point(1, 1)), opaque(depth < 32)
{
    UBitmapFileHandler::registerType();
    FNPath file(path);
    const FFileType type(file.getFileType());
    FNFileSystem* files = FNFileSystem::getInstance();
    if (FStream* stream = files->openForRead(&file, 0, nullptr))
    {
        UGraphicFileHandler::loadBitmap(this, stream, type);
        files->closeStream(stream);
    }
}

UDIBitmap::UDIBitmap(FStream* stream, int32 depth) : UBitmap(FTypes::Point(1, 1)), opaque(depth < 32)
{
    UBitmapFileHandler::registerType();
    if (!stream)
        return;
    detectContentType(stream);
    UGraphicFileHandler::loadBitmap(this, stream, stream->getFileType());
}

UDIBitmap::UDIBitmap(int16 resourceId, int32 resourceFile, int32 depth)
    : UBitmap(FTypes::Point(1, 1)), alpha(255), opaque(depth < 32)
{
    UBitmapFileHandler::registerType();
    UResource resource(UResource::kData, resourceId, resourceFile);
    FStream* stream = resource.openStream();
    if (!stream)
        return;
    FFileType* detected = FFileType::detect(stream);
    stream->rewind();
    stream->setFileType(detected ? *detected : UGraphicFileHandler::getMetaFileType());
    UGraphicFileHandler::loadBitmap(this, stream, stream->getFileType());
    stream->release();
}

void UDIBitmap::setSize(const FTypes::Point& newSize)
{
    freeBits();
    size.set(newSize.h, newSize.v);
}
