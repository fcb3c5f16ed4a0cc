#pragma once
#include "containers/CmDictionary.h"
#include "core/CmBuffer.h"
#include "core/FString.h"

class FFileType;
class FPath;

// The bytes of a key that an encrypting compression engine works with: any
// length, 0 included. The framework has no cipher; it makes, compares,
// converts and hands over keys. setHex/toHex convert to and from text (two
// hexadecimal digits a byte, written lower case); generate makes a fresh
// key from the system's random source. Two keys are equal when their bytes
// are. A value object: one thread at a time.
class FEncryptionKey : public CmObject
{
    CM_REGISTERED_CLASS(FEncryptionKey, CmObject)

public:
    // Null data gives an empty key; a negative length takes data's C-string length.
    explicit FEncryptionKey(const void* data = nullptr, int32 length = -1);
    FEncryptionKey(const FEncryptionKey& other);
    FEncryptionKey& operator=(const FEncryptionKey&) = delete;
    ~FEncryptionKey() override;

    void setBytes(const void* data, int32 length);
    void copyFrom(const FEncryptionKey& other);
    // Every two characters give one byte; an odd last character is read alone.
    // A pair that is not hexadecimal gives the value of its leading
    // hexadecimal digits, or 0. A negative length takes the C-string length.
    void setHex(const char* text, int32 length = -1);
    void toHex(FString& text) const;
    // A new random key of that many hexadecimal digits (32 when digits < 1):
    // (digits + 1) / 2 bytes, the last one below 16 when digits is odd.
    void generate(int32 digits);

    const uint8* getData() const { return bytes.getData(); }
    int32 getLength() const { return static_cast<int32>(bytes.getFillSize()); }

    bool isEqual(const CmObject* other) const override;

    // The key file type: "Key File", Mac type "KEY", extension "key".
    static FFileType& getFileType();
    // Key files hold the raw bytes of one key, at most this many.
    static constexpr int32 kMaxFileSize = 4096;

private:
    CmBuffer bytes;  // grow step 1: holds exactly the key
};

// Named keys, filled by add or from the key files of a folder (loadFolder).
// Each key is held as the ring's own copy and released with the ring.
// One thread at a time.
class FEncryptionKeyRing
{
public:
    // Null or empty: "Keys".
    explicit FEncryptionKeyRing(const char* name = nullptr);
    FEncryptionKeyRing(const FEncryptionKeyRing&) = delete;
    FEncryptionKeyRing& operator=(const FEncryptionKeyRing&) = delete;
    ~FEncryptionKeyRing();

    const FString& getName() const { return name; }
    // Lent; null when no key has the name.
    FEncryptionKey* find(const char* keyName) const;
    // Replaces a key of the same name by a copy of key.
    void add(const char* keyName, const FEncryptionKey& key);
    // Adds every key file of the folder (not its sub-folders) of 1 to 4096
    // bytes under its name without extension; answers the keys now held.
    int32 loadFolder(FPath* folder);
    int32 countKeys() const;

private:
    FString name;
    CmDictionary keys;  // CmString -> FEncryptionKey, owned
};
