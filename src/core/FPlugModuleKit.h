#pragma once
#include <atomic>
#include <cstddef>
#include <cstring>

#include "core/IPlugFactory2.h"

// Header-only pieces for writing a component module: a shared object that
// links nothing of the framework, only its interface headers and records, so
// it cannot use the framework's FUID constants or any compiled code. Gives
// identifiers as raw bytes, the reference counting and queryInterface of a
// module object (FPlugModuleObject), text copying into the fixed records and
// the three exported entry points of a plain module. Build modules with
// -fvisibility=hidden: only TW_EXPORT symbols leave the object.
// Everything here is as thread-safe as the object using it.

#define TW_EXPORT extern "C" __attribute__((visibility("default")))

// The entry points of a module with nothing to do on load and unload, whose
// "GetPluginFactory" hands out a new FactoryClass (holding one reference).
#define TW_PLUG_MODULE_ENTRY_POINTS(FactoryClass) \
    TW_EXPORT bool bundleEntry(void*)             \
    {                                             \
        return true;                              \
    }                                             \
    TW_EXPORT bool bundleExit()                   \
    {                                             \
        return true;                              \
    }                                             \
    TW_EXPORT IPlugFactory* GetPluginFactory()    \
    {                                             \
        return new FactoryClass;                  \
    }

namespace tw::plugmodule {

// An identifier as its 16 bytes, most significant byte of each word first.
struct Id
{
    uint8 bytes[16];
};

constexpr Id makeId(const uint32 (&words)[4])
{
    Id id{};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            id.bytes[4 * i + b] = static_cast<uint8>(words[i] >> (24 - 8 * b));
    return id;
}

constexpr Id makeId(uint32 w0, uint32 w1, uint32 w2, uint32 w3)
{
    const uint32 words[4] = {w0, w1, w2, w3};
    return makeId(words);
}

inline constexpr Id kUnknownId = makeId(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
inline constexpr Id kPlugFactory2Id = makeId(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

// False for null bytes.
inline bool sameId(const uint8* bytes, const Id& id)
{
    return bytes && std::memcmp(bytes, id.bytes, 16) == 0;
}

// Copies text into a record's field, cut to fit and always NUL-terminated.
template <std::size_t N>
void copyText(char (&field)[N], const char* text)
{
    std::strncpy(field, text, N - 1);
    field[N - 1] = 0;
}

// The start of a long class record: the short record of the class at index,
// as the factory gives it. False when info is null or the factory has no
// such class.
inline bool copyShortRecord(IPlugFactory& factory, int32 index, FPlugClassInfo2* info)
{
    FPlugClassInfo shortRecord{};
    if (!info || factory.getClassRecord(index, &shortRecord) != 0)
        return false;
    std::memcpy(info, &shortRecord, sizeof shortRecord);
    return true;
}

// createInstance's end: stores the interface iid of a new object (1 for an
// interface it does not have) and drops the creator's reference, so the
// object lives on only in the caller's.
template <typename Object>
int32 handOut(Object* object, const uint8* iid, void** obj)
{
    const int32 result = object->queryInterface(iid, obj);
    object->release();
    return result == 0 ? 0 : 1;
}

// A module object implementing the interfaces Face and Rest: its reference
// count starts at 1 and the last release deletes it. queryInterface answers
// FUnknown's identifier with Face and any other through findInterface.
template <typename Face, typename... Rest>
class FPlugModuleObject : public Face, public Rest...
{
public:
    FPlugModuleObject() = default;
    FPlugModuleObject(const FPlugModuleObject&) = delete;
    FPlugModuleObject& operator=(const FPlugModuleObject&) = delete;

    int32 queryInterface(const uint8* iid, void** obj) override
    {
        if (!obj)
            return -1;
        void* face = sameId(iid, kUnknownId) ? static_cast<Face*>(this) : findInterface(iid);
        if (!face) {
            *obj = nullptr;
            return -1;
        }
        *obj = face;
        addRef();
        return 0;
    }
    int32 addRef() override { return ++references; }
    int32 release() override
    {
        const int32 left = --references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~FPlugModuleObject() = default;
    // The interface pointer (cast from this) for an identifier other than
    // FUnknown's, or null when the object does not have that interface.
    virtual void* findInterface(const uint8*) { return nullptr; }

private:
    std::atomic<int32> references{1};
};

// The factory of a module that offers one class, Engine: its class
// identifier (Engine::kClassIdWords), category (Engine::kCategory) and name
// (Engine::kName), many instances, the version text the module gives, the
// vendor's records.
template <typename Engine>
class FOneClassFactory : public FPlugModuleObject<IPlugFactory2>
{
public:
    explicit FOneClassFactory(const char* versionText) : version(versionText) {}

    int32 getFactoryRecord(FPlugFactoryInfo* info) override
    {
        if (!info)
            return 1;
        copyText(info->vendor, "Korvalund");
        copyText(info->url, "https://www.korvalund.example/");
        copyText(info->email, "support@korvalund.example");
        info->flags = 0;
        return 0;
    }
    int32 countClasses() override { return 1; }
    int32 getClassRecord(int32 index, FPlugClassInfo* info) override
    {
        if (!info || index != 0)
            return 1;
        std::memcpy(info->cid, classId.bytes, 16);
        info->cardinality = kPlugManyInstances;
        copyText(info->category, Engine::kCategory);
        copyText(info->name, Engine::kName);
        return 0;
    }
    int32 getLongClassRecord(int32 index, FPlugClassInfo2* info) override
    {
        if (!copyShortRecord(*this, index, info))
            return 1;
        info->classFlags = 1;
        copyText(info->version, version);
        copyText(info->sdkVersion, "TW 1.0");
        return 0;
    }
    int32 createInstance(const uint8* cid, const uint8* iid, void** obj) override
    {
        if (!obj)
            return 1;
        *obj = nullptr;
        if (!sameId(cid, classId))
            return 1;
        return handOut(new Engine, iid, obj);
    }

protected:
    void* findInterface(const uint8* iid) override
    {
        return sameId(iid, kPlugFactory2Id) ? static_cast<IPlugFactory2*>(this) : nullptr;
    }

private:
    static constexpr Id classId = makeId(Engine::kClassIdWords);
    const char* version;
};

}  // namespace tw::plugmodule
