// The module "ZlibEngine": a bundle whose factory offers one class, the zlib
// compression engine, in the category "Compression Engine". The framework
// finds it in the Contents folder's "Components" folder and wraps each
// instance into an FCompressionEngine. Links nothing of the framework.
#include <cstring>

#include "core/IPlugFactory2.h"
#include "platform/engines/ZlibEngine.h"

#define TW_EXPORT extern "C" __attribute__((visibility("default")))

using tw::platform::ZlibEngine;

namespace {

constexpr uint32 kUnknownWords[4] = {0x00000000, 0x00000000, 0xC0000000, 0x00000046};
constexpr uint32 kPlugFactory2Words[4] = {0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB};

bool sameId(const uint8* bytes, const uint32 (&words)[4])
{
    uint8 expected[16];
    ZlibEngine::wordsToBytes(words, expected);
    return bytes && std::memcmp(bytes, expected, 16) == 0;
}

template <std::size_t N>
void copyText(char (&field)[N], const char* text)
{
    std::strncpy(field, text, N - 1);
    field[N - 1] = 0;
}

class Factory final : public IPlugFactory2
{
public:
    Factory() = default;
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    int32 queryInterface(const uint8* iid, void** obj) override
    {
        if (!obj)
            return -1;
        if (sameId(iid, kUnknownWords) || sameId(iid, kPlugFactory2Words)) {
            *obj = static_cast<IPlugFactory2*>(this);
            addRef();
            return 0;
        }
        *obj = nullptr;
        return -1;
    }
    int32 addRef() override { return ++references; }
    int32 release() override
    {
        const int32 left = --references;
        if (left == 0)
            delete this;
        return left;
    }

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
        ZlibEngine::wordsToBytes(ZlibEngine::kClassIdWords, info->cid);
        info->cardinality = kPlugManyInstances;
        copyText(info->category, ZlibEngine::kCategory);
        copyText(info->name, ZlibEngine::kName);
        return 0;
    }
    int32 getLongClassRecord(int32 index, FPlugClassInfo2* info) override
    {
        FPlugClassInfo shortRecord{};
        if (!info || getClassRecord(index, &shortRecord) != 0)
            return 1;
        std::memcpy(info, &shortRecord, sizeof shortRecord);
        info->classFlags = 1;
        copyText(info->version, ZLIB_VERSION);
        copyText(info->sdkVersion, "TW 1.0");
        return 0;
    }
    int32 createInstance(const uint8* cid, const uint8* iid, void** obj) override
    {
        if (!obj)
            return 1;
        *obj = nullptr;
        if (!sameId(cid, ZlibEngine::kClassIdWords))
            return 1;
        auto* engine = new ZlibEngine;
        const int32 result = engine->queryInterface(iid, obj);
        engine->release();
        return result == 0 ? 0 : 1;
    }

private:
    ~Factory() = default;
    std::atomic<int32> references{1};
};

}  // namespace

TW_EXPORT bool bundleEntry(void*)
{
    return true;
}

TW_EXPORT bool bundleExit()
{
    return true;
}

TW_EXPORT IPlugFactory* GetPluginFactory()
{
    return new Factory;
}
