#include "devices/PHostPresets.h"

#include <cstring>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FPresetList.h"
#include "archive/FPresetPool.h"
#include "devices/FAttribPreset.h"
#include "devices/PDeviceNode.h"
#include "gui/dialogs/UPresetListValue.h"
#include "io/FMemoryStream.h"

CM_REGISTER_CLASS(PHostPresets, PPresetBank, 0);

constinit const FUID IPresetStorage::iid(0x8F387A49, 0x42F24CD6, 0xB35AD25C, 0x45FF2B8D);
constinit const FUID IPresetNameCallback::iid(0x313D6668, 0x7396427F, 0xB0B94DF2, 0xFA3FCEB0);

namespace {

constexpr int32 kArchiveVersion = 0;
constexpr uint32 kNewestReadableVersion = 100;

// The object's binary archive form in a fresh memory stream, or null when
// it cannot be written. The caller releases the stream.
FMemoryStream* archiveBytes(CmObject* object)
{
    auto* stream = new FMemoryStream;
    bool written = false;
    {
        FNewArchive archive(stream, true);
        written = archive.write(object, true) && archive.getError() == FArchive::kNoError;
    }
    if (!written) {
        stream->release();
        return nullptr;
    }
    return stream;
}

bool sameBytes(FMemoryStream* a, FMemoryStream* b)
{
    return a->getSize() == b->getSize() &&
           (a->getSize() == 0 || std::memcmp(a->getData(), b->getData(), static_cast<size_t>(a->getSize())) == 0);
}

}  // namespace

PHostPresets::PHostPresets() = default;

PHostPresets::PHostPresets(const char* name, const char* bankId, int32 storageType)
    : PPresetBank(name, nullptr), storageType(storageType), bankId(bankId ? bankId : "")
{
    buildSubBanks();
}

PHostPresets::PHostPresets(FPresetList* subList, PHostPresets* parent)
    : PPresetBank(subList ? subList->getName().text() : "", parent), list(subList)
{
    if (parent) {
        storageType = parent->storageType;
        bankId = parent->bankId;
    }
    buildSubBanks();
}

PHostPresets::PHostPresets(const PHostPresets& other)
    : PPresetBank(other), IPresetStorage(), IPresetNameCallback(), storageType(other.storageType),
      bankId(other.bankId), list(other.list), listOwned(other.listOwned), pendingName(other.pendingName)
{
    // Each root gives back the reference it holds, so a copy of one takes its
    // own.
    if (listOwned && list)
        list->retainList();
}

PHostPresets::~PHostPresets()
{
    dropList();
}

CmObject* PHostPresets::clone() const
{
    return new PHostPresets(*this);
}

int32 PHostPresets::queryInterface(const uint8* iid, void** obj)
{
    if (obj && iid) {
        if (IPresetStorage::iid.equals(iid)) {
            *obj = static_cast<IPresetStorage*>(this);
            addRef();
            return 0;
        }
        if (IPresetNameCallback::iid.equals(iid)) {
            *obj = static_cast<IPresetNameCallback*>(this);
            addRef();
            return 0;
        }
    }
    return PPresetBank::queryInterface(iid, obj);
}

int32 PHostPresets::addRef()
{
    return CmObject::addRef();
}

int32 PHostPresets::release()
{
    return CmObject::release();
}

// ---- the list ---------------------------------------------------------------------

FPresetList* PHostPresets::getList()
{
    if (!list && !getParentBank() && !bankId.isEmpty()) {
        list = FPresetPool::instance()->getList(bankId.text(), FPresetList::kFolder, nullptr);
        listOwned = list != nullptr;
    }
    return list;
}

void PHostPresets::dropList()
{
    if (listOwned && list)
        list->releaseList();
    list = nullptr;
    listOwned = false;
}

void PHostPresets::buildSubBanks()
{
    FPresetList* source = getList();
    if (!source)
        return;
    for (int32 i = 0; i < source->countSubLists(); ++i)
        if (FPresetList* subList = source->getSubList(i))
            addChild(new PHostPresets(subList, this));
}

void PHostPresets::rebuild(const FString& newBankId)
{
    removeAllChildren();
    if (listOwned && newBankId.compareString(bankId, 1) != 0)
        dropList();
    bankId = newBankId;
    buildSubBanks();
}

// ---- bank operations ---------------------------------------------------------------

int32 PHostPresets::getStorageKind()
{
    return FPresetList::kFolder;
}

const char* PHostPresets::getBankId()
{
    return bankId.text();
}

bool PHostPresets::canRenameBank()
{
    return false;
}

int32 PHostPresets::countPresets()
{
    FPresetList* source = getList();
    return source ? source->countPresets() : 0;
}

const char* PHostPresets::getPresetName(int32 index)
{
    FPresetList* source = getList();
    return source ? source->getPresetName(index) : nullptr;
}

bool PHostPresets::canRenamePresets()
{
    return false;
}

bool PHostPresets::renamePreset(const char*, int32)
{
    return false;
}

bool PHostPresets::recallPreset(int32 index, PDeviceNode* node)
{
    if (index < 0)
        return PPresetBank::recallPreset(index, node);
    if (!node)
        return false;
    FAttributes* object = getPresetObject(index);
    if (!object)
        return false;
    const bool applied = applyPreset(object, node);
    object->release();
    return applied && PPresetBank::recallPreset(index, node);
}

int32 PHostPresets::getCurrentPreset(PDeviceNode*)
{
    return 0;
}

bool PHostPresets::storePreset(CmObject* object, const char* name)
{
    FPresetList* target = getList();
    if (!object || !target)
        return false;
    const int32 countBefore = target->countPresets();
    auto* value = new UPresetListValue(object, target, static_cast<IPresetStorage*>(this));
    pendingName = name;
    if (name)
        value->setNameCallback(static_cast<IPresetNameCallback*>(this));
    const bool stored = value->storePreset(nullptr);
    pendingName = nullptr;
    value->release();
    if (stored && name && target->countPresets() == countBefore + 1) {
        // Preset choices keep pointing at their presets: the new one's place
        // (a folder keeps its presets sorted) is announced as an insertion.
        for (int32 i = 0; i < target->countPresets(); ++i) {
            const char* presetName = target->getPresetName(i);
            if (presetName && std::strcmp(presetName, name) == 0) {
                notifyPresetsChanged(this, toGlobalIndex(this, i), 1);
                break;
            }
        }
    }
    return stored;
}

bool PHostPresets::replacePreset(int32 index, CmObject* object, const char* name)
{
    if (!removePreset(index))
        return false;
    return storePreset(object, name);
}

bool PHostPresets::removePreset(int32 index)
{
    FPresetList* source = getList();
    if (!source)
        return false;
    const int32 globalIndex = toGlobalIndex(this, index);
    if (!source->removePreset(index))
        return false;
    notifyPresetsChanged(this, globalIndex, -1);
    return true;
}

bool PHostPresets::canRemovePreset(int32)
{
    return false;
}

IController* PHostPresets::createPresetEditor(int32)
{
    return nullptr;
}

FAttributes* PHostPresets::getPresetObject(int32 index)
{
    FPresetList* source = getList();
    if (!source)
        return nullptr;
    CmObject* object = source->getPresetObject(index);
    if (!object)
        return nullptr;
    // A folder list reads the object and hands over a reference; other lists
    // lend theirs.
    if (source->getStorageKind() != FPresetList::kFolder)
        object->addRef();
    if (!object->isKindOf("FAttributes")) {
        object->release();
        return nullptr;
    }
    return static_cast<FAttributes*>(object);
}

int32 PHostPresets::findPreset(CmObject* object)
{
    if (!object)
        return -1;
    FMemoryStream* wanted = archiveBytes(object);
    if (!wanted)
        return -1;
    int32 found = -1;
    const int32 count = countPresets();
    for (int32 i = 0; i < count && found < 0; ++i) {
        FAttributes* preset = getPresetObject(i);
        if (!preset)
            continue;
        if (FMemoryStream* bytes = archiveBytes(preset)) {
            if (sameBytes(wanted, bytes))
                found = i;
            bytes->release();
        }
        preset->release();
    }
    wanted->release();
    return found;
}

bool PHostPresets::applyPreset(CmObject* object, PDeviceNode* node)
{
    if (!object || !node || !object->isKindOf("FAttributes"))
        return false;
    // All three run whatever the others answer.
    const bool will = willRecallPreset(-1, node, object);
    const bool restored = node->restoreParameterState(*static_cast<FAttributes*>(object));
    const bool did = didRecallPreset(-1, node, object);
    return will && restored && did;
}

const char* PHostPresets::findPresetName(CmObject* object)
{
    const int32 index = findPreset(object);
    return index >= 0 ? getPresetName(index) : nullptr;
}

PPresetBank* PHostPresets::newSubBank(const char* name)
{
    FPresetList* source = getList();
    FPresetList* subList = source ? source->newSubList(name) : nullptr;
    if (!subList)
        return nullptr;
    auto* bank = new PHostPresets(subList, this);
    addChild(bank);
    return bank;
}

bool PHostPresets::canAddFolders()
{
    return true;
}

// ---- storage faces ------------------------------------------------------------------

CmObject* PHostPresets::createPresetObject(CmObject* owner)
{
    if (!owner)
        return nullptr;
    if (owner->isKindOf("PDeviceNode")) {
        auto* preset = new FAttribPreset;
        if (!static_cast<PDeviceNode*>(owner)->storeParameterState(*preset, nullptr)) {
            preset->release();
            return nullptr;
        }
        return preset;
    }
    if (owner->isKindOf("FAttributes")) {
        owner->addRef();
        return owner;
    }
    return nullptr;
}

bool PHostPresets::applyPresetObject(CmObject*, CmObject*)
{
    return false;
}

bool PHostPresets::getPresetName(CmObject*, FString& name)
{
    if (!pendingName)
        return false;
    name = pendingName;
    return true;
}

// ---- persistence ----------------------------------------------------------------------

bool PHostPresets::storeAttributes(FAttributes& attributes)
{
    attributes.setString("Bank Name", getName());
    attributes.setInt("Storage Type", storageType);
    attributes.setString("Bank ID", bankId);
    return true;
}

bool PHostPresets::restoreAttributes(FAttributes& attributes)
{
    FString name;
    attributes.getString("Bank Name", name);
    setName(name.text());
    attributes.getInt("Storage Type", storageType);
    FString newBankId;
    attributes.getString("Bank ID", newBankId);
    rebuild(newBankId);
    return true;
}

bool PHostPresets::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    if (!stream->writeInt32(kArchiveVersion)) {
        archive.setError(FArchive::kStreamFailed);
        return false;
    }
    if (!getName().writeArchive(archive))
        return false;
    if (!stream->writeInt32(storageType)) {
        archive.setError(FArchive::kStreamFailed);
        return false;
    }
    return bankId.writeArchive(archive) && archive.getError() == FArchive::kNoError;
}

bool PHostPresets::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    int32 version = 0;
    if (!stream->readInt32(version)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    if (static_cast<uint32>(version) > kNewestReadableVersion)
        return false;
    FString name;
    if (!name.readArchive(archive))
        return false;
    setName(name.text());
    if (!stream->readInt32(storageType))
        storageType = 0;
    FString newBankId;
    if (!newBankId.readArchive(archive))
        return false;
    rebuild(newBankId);
    return archive.getError() == FArchive::kNoError;
}
