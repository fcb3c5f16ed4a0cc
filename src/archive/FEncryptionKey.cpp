#include "archive/FEncryptionKey.h"

#include <cstring>

#include "core/CmString.h"
#include "io/FFileIterator.h"
#include "io/FFileType.h"
#include "io/FNFileSystem.h"
#include "io/FPath.h"
#include "io/FStream.h"
#include "io/HexDigit.h"
#include "platform/system/RandomBytes.h"

CM_REGISTER_CLASS(FEncryptionKey, CmObject, 0);

namespace {

// Registered before main() so that paths of key files know their type.
struct KeyFileTypeSetup
{
    KeyFileTypeSetup() { FFileType::registerType(&FEncryptionKey::getFileType()); }
} keyFileTypeSetup;

// One or two characters as a hexadecimal number: the leading hexadecimal
// digits count, anything from the first other character on does not.
uint8 readHexPair(const char* text, int32 count)
{
    int value = 0;
    for (int32 i = 0; i < count; ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return static_cast<uint8>(value);
}

}  // namespace

FEncryptionKey::FEncryptionKey(const void* data, int32 length)
{
    setBytes(data, length);
}

FEncryptionKey::FEncryptionKey(const FEncryptionKey& other) : CmObject(other)
{
    copyFrom(other);
}

FEncryptionKey::~FEncryptionKey()
{
    // The key's bytes are cleared before the memory goes back to the heap.
    if (bytes.getData() && bytes.getSize() > 0)
        std::memset(bytes.getData(), 0, bytes.getSize());
}

CmObject* FEncryptionKey::clone() const
{
    return new FEncryptionKey(*this);
}

FFileType& FEncryptionKey::getFileType()
{
    static FFileType type("Key File", "KEY", "key", "key");
    return type;
}

void FEncryptionKey::setBytes(const void* data, int32 length)
{
    if (!data) {
        bytes.setSize(0);
        return;
    }
    const size_t count = length < 0 ? std::strlen(static_cast<const char*>(data)) : static_cast<size_t>(length);
    if (bytes.getData() && bytes.getSize() > 0)
        std::memset(bytes.getData(), 0, bytes.getSize());
    if (!bytes.setSize(static_cast<uint32>(count)))
        return;
    if (count > 0)
        std::memcpy(bytes.getData(), data, count);
    bytes.setFillSize(static_cast<uint32>(count));
}

void FEncryptionKey::copyFrom(const FEncryptionKey& other)
{
    if (&other != this)
        setBytes(other.getData() ? other.getData() : reinterpret_cast<const uint8*>(""), other.getLength());
}

void FEncryptionKey::setHex(const char* text, int32 length)
{
    const int32 count = !text ? 0 : length < 0 ? static_cast<int32>(std::strlen(text)) : length;
    const int32 byteCount = (count + 1) / 2;
    std::vector<uint8> decoded(static_cast<size_t>(byteCount));
    for (int32 i = 0; i < byteCount; ++i) {
        const int32 start = 2 * i;
        decoded[static_cast<size_t>(i)] = readHexPair(text + start, count - start >= 2 ? 2 : 1);
    }
    setBytes(decoded.data(), byteCount);
    std::fill(decoded.begin(), decoded.end(), 0);
}

void FEncryptionKey::toHex(FString& text) const
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(static_cast<size_t>(getLength()) * 2);
    for (int32 i = 0; i < getLength(); ++i) {
        hex.push_back(kDigits[getData()[i] >> 4]);
        hex.push_back(kDigits[getData()[i] & 0x0F]);
    }
    text = hex.c_str();
}

void FEncryptionKey::generate(int32 digits)
{
    if (digits < 1)
        digits = 32;
    // Fresh bytes straight from the random source: an identifier would fix
    // six of every 128 bits. An odd digit count keeps the hexadecimal form's
    // meaning: the last digit read alone gives a byte below 16.
    std::vector<uint8> fresh(static_cast<size_t>((digits + 1) / 2), 0);
    tw::platform::fillRandomBytes(fresh.data(), static_cast<int32>(fresh.size()));
    if (digits % 2 != 0)
        fresh.back() &= 0x0F;
    setBytes(fresh.data(), static_cast<int32>(fresh.size()));
    std::fill(fresh.begin(), fresh.end(), 0);
}

bool FEncryptionKey::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf("FEncryptionKey"))
        return CmObject::isEqual(other);
    const auto* key = static_cast<const FEncryptionKey*>(other);
    return key->getLength() == getLength() &&
           (getLength() == 0 || std::memcmp(key->getData(), getData(), static_cast<size_t>(getLength())) == 0);
}

// ---- FEncryptionKeyRing ------------------------------------------------------------------

FEncryptionKeyRing::FEncryptionKeyRing(const char* ringName) : name(ringName && *ringName ? ringName : "Keys")
{
    keys.setOwnership(CmContainer::kOwned);
}

FEncryptionKeyRing::~FEncryptionKeyRing() = default;

FEncryptionKey* FEncryptionKeyRing::find(const char* keyName) const
{
    CmString probe(keyName ? keyName : "");
    return static_cast<FEncryptionKey*>(keys.getValue(&probe));
}

void FEncryptionKeyRing::add(const char* keyName, const FEncryptionKey& key)
{
    CmString probe(keyName ? keyName : "");
    keys.remove(&probe);
    auto* storedName = new CmString(keyName ? keyName : "");
    auto* copy = static_cast<FEncryptionKey*>(key.clone());
    if (!keys.add(storedName, copy)) {
        storedName->release();
        copy->release();
    }
}

int32 FEncryptionKeyRing::countKeys() const
{
    return keys.getCount();
}

int32 FEncryptionKeyRing::loadFolder(FPath* folder)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    if (!folder || !files)
        return countKeys();
    FFileIterator* iterator = files->newIterator(folder, false);
    if (!iterator)
        return countKeys();
    for (FPath* path = iterator->next(); path; path = iterator->next()) {
        if (path->isFolder() || path->getFileType() != FEncryptionKey::getFileType())
            continue;
        FStream* stream = files->openForRead(path, 1, nullptr);
        if (!stream)
            continue;
        const int64 size = files->getStreamSize(stream);
        if (size > 0 && size <= FEncryptionKey::kMaxFileSize) {
            uint8 data[FEncryptionKey::kMaxFileSize];
            const int64 got = stream->readFully(data, size);
            if (got > 0) {
                FString keyName;
                path->getNameWithoutExtension(keyName, false);
                add(keyName.text(), FEncryptionKey(data, static_cast<int32>(got)));
            }
            std::memset(data, 0, sizeof data);
        }
        files->closeStream(stream);
    }
    iterator->release();
    return countKeys();
}
