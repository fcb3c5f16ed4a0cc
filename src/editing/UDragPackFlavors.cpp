#include <cstring>
#include <memory>
#include <string>

#include "containers/CmContainer.h"
#include "containers/CmLinkedList.h"
#include "editing/UDragPack.h"
#include "gui/graphics/UConverter.h"
#include "io/FFileType.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"
#include "platform/files/Volumes.h"
#include "platform/window/DragAndDrop.h"

// The flavours a drag shows other programs and how the items of their drags
// become objects.

namespace tp = tw::platform;

namespace {

bool resolvePathsOn = false;

constexpr uint32 kFolderType = 0x666F6C64;  // 'fold'
constexpr uint32 kDiskType = 0x6469736B;    // 'disk'
// The HFS flavour record: type, creator, Finder flags, then the file
// system specification (volume, parent folder id, name as a Pascal string
// of up to 63 bytes).
constexpr size_t kHFSFlavorSize = 80;

uint32 readBigEndian32(const uint8* p)
{
    return uint32(p[0]) << 24 | uint32(p[1]) << 16 | uint32(p[2]) << 8 | p[3];
}

struct Releaser
{
    void operator()(CmObject* object) const
    {
        if (object)
            object->release();
    }
};
template <typename T>
using Held = std::unique_ptr<T, Releaser>;

// The flavour's bytes, never more than the layer's cap: the size is asked
// first and anything larger refused before memory is taken for it.
bool readFlavor(tp::DragRef drag, tp::DragItemRef item, uint32 type, std::string& bytes)
{
    size_t size = 0;
    if (tp::getFlavorDataSize(drag, item, type, &size) != 0 || size > tp::kDragFlavorMaxBytes)
        return false;
    bytes.assign(size, '\0');
    if (tp::getFlavorData(drag, item, type, bytes.data(), &size, 0) != 0)
        return false;
    bytes.resize(size);
    return true;
}

CmObject* pathFromHFS(const std::string& bytes, int32& folderSearchEntries)
{
    // A shorter record would be read past its end.
    if (bytes.size() < kHFSFlavorSize)
        return nullptr;
    const auto* record = reinterpret_cast<const uint8*>(bytes.data());
    uint32 macType = readBigEndian32(record);
    const int16 volume = int16(record[10] << 8 | record[11]);
    const int32 parent = int32(readBigEndian32(record + 12));
    const int32 nameLength = record[16];
    if (nameLength > 63)
        return nullptr;
    const char* name = reinterpret_cast<const char*>(record + 17);
    const int16 kind = (macType == kFolderType || macType == kDiskType) ? FPath::kFolder : FPath::kFile;
    Held<FNPath> path(new FNPath(kind));
    if (!path->setFSSpec(volume, parent, name, nameLength, folderSearchEntries))
        return nullptr;
    FString extension;
    if (macType == 0)
    {
        // Without a type the name's extension stands for it.
        if (!path->getExtension(extension) || extension.isEmpty())
            return nullptr;
    }
    FFileType type(macType);
    if (!extension.isEmpty())
        type = FFileType("", "", extension.text(), extension.text(), "");
    path->setFileType(type);
    return path.release();
}

CmObject* pathFromURL(const std::string& bytes)
{
    Held<FNPath> path(new FNPath(FPath::kFile));
    if (!path->setURL(bytes))
        return nullptr;
    return path.release();
}

CmObject* importText(uint32 type, std::string& bytes)
{
    if (bytes.size() > size_t(INT32_MAX))
        return nullptr;
    Held<FMemoryStream> stream(new FMemoryStream(bytes.data(), int32(bytes.size())));
    stream->setFileType(FFileType(type));
    return UConverter::instance()->importObject(stream.get(), "CmString");
}

}  // namespace

void UDragPack::setResolvePaths(bool on)
{
    resolvePathsOn = on;
}

bool UDragPack::getResolvePaths()
{
    return resolvePathsOn;
}

UDragPack::UDragPack(tw::platform::Drag* drag)
{
    initialize(nullptr, 0);
    state = kForeign;
    dragRef = drag;
    setCurrent(this);
    const int32 count = countDragItems();
    // Another program's records: however many there are, finding their
    // folders costs the drag no more than one search's work.
    int32 folderSearchEntries = tp::kFolderIdSearchEntries;
    for (int32 index = 0; index < count; ++index)
    {
        if (CmObject* object = readDragItem(index, folderSearchEntries))
        {
            UDataPackage::add(object);
            object->release();
        }
    }
    if (resolvePathsOn)
        resolvePaths();
}

CmObject* UDragPack::readDragItem(int32 index, int32& folderSearchEntries)
{
    tp::DragItemRef item = 0;
    if (index < 0 || index >= 0xFFFF || tp::getDragItemReferenceNumber(dragRef, uint16(index + 1), &item) != 0)
        return nullptr;
    const uint16 flavors = tp::countDragItemFlavors(dragRef, item);
    for (uint16 number = 1; number <= flavors; ++number)
    {
        tp::FlavorType type = 0;
        if (tp::getFlavorType(dragRef, item, number, &type) != 0 || type == 0)
            continue;
        std::string bytes;
        if (!readFlavor(dragRef, item, type, bytes))
            continue;
        CmObject* object = nullptr;
        if (type == tp::kFlavorHFS)
            object = pathFromHFS(bytes, folderSearchEntries);
        else if (type == tp::kFlavorFileURL)
            object = pathFromURL(bytes);
        else
            object = importText(type, bytes);
        if (object)
            return object;
    }
    return nullptr;
}

bool UDragPack::add(CmObject* object)
{
    const int32 index = getCount();
    if (!UDataPackage::add(object))
        return false;
    if (dragRef && ownsDrag)
        addFlavors(object, index);
    return true;
}

// Each object has the item of its own index: a file as its URL, anything
// else as our own 'DATA' mark plus each type the converter can write it as,
// promised and made when a receiver asks.
void UDragPack::addFlavors(CmObject* object, int32 index)
{
    const auto item = tp::DragItemRef(index);
    if (object->isA("FNPath"))
    {
        std::string url;
        if (static_cast<FNPath*>(object)->getURL(url))
            tp::addDragItemFlavor(dragRef, item, tp::kFlavorFileURL, url.data(), url.size(), 0);
        return;
    }
    tp::addDragItemFlavor(dragRef, item, tp::kFlavorData, nullptr, 0, tp::kFlavorSenderOnly);
    Held<CmLinkedList> types(UConverter::instance()->getExportFileTypes(object));
    if (!types)
        return;
    for (int32 i = 0; i < types->getCount(); ++i)
    {
        const auto* type = static_cast<FFileType*>(types->at(i));
        if (type && type->getMacType() != 0)
            tp::addDragItemFlavor(dragRef, item, type->getMacType(), nullptr, 0, 0);
    }
}

int32 UDragPack::sendFlavorData(uint32 flavorType, void* package, uint32 itemReference, tw::platform::Drag* drag)
{
    auto* pack = static_cast<UDragPack*>(package);
    if (!pack)
        return -1;
    // The object of the item asked for: every item holds the flavours of
    // the object at its own index.
    CmObject* object = itemReference < uint32(INT32_MAX) ? pack->getItem(int32(itemReference), nullptr) : nullptr;
    if (!object)
        return tp::kBadDragFlavorErr;
    Held<FMemoryStream> stream(new FMemoryStream);
    stream->setFileType(FFileType(flavorType));
    if (!UConverter::instance()->exportObject(object, stream.get()) ||
        size_t(stream->getSize()) > tp::kDragFlavorMaxBytes)
        return tp::kBadDragFlavorErr;
    if (tp::setDragItemFlavorData(drag, itemReference, flavorType, stream->getData(), size_t(stream->getSize()), 0) != 0)
        return tp::kBadDragFlavorErr;
    return 0;
}
