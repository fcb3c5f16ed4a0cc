#include "archive/FCompressionEngine.h"

#include <vector>

#include "archive/FEncryptionKey.h"
#include "archive/ICompressionEngine.h"
#include "containers/CmLinkedList.h"
#include "core/CmDelegatingUnknown.h"
#include "core/FComponentDescription.h"
#include "core/FComponentRegistry.h"
#include "core/FPluginWrapper.h"
#include "io/FStream.h"

const FUID ICompressionEngine::iid(ICompressionEngine::kIidWords[0], ICompressionEngine::kIidWords[1],
                                   ICompressionEngine::kIidWords[2], ICompressionEngine::kIidWords[3]);

namespace {

// Before main(): every new component of the category becomes an engine.
struct WrapperSetup
{
    WrapperSetup() { FCompressionEngine::installWrapper(); }
} wrapperSetup;

// The framework's coders over a component's coders; each holds one
// reference to its component coder and gives it back when deleted.
class ComponentEncoder final : public FCompressionEncoder
{
public:
    ComponentEncoder(ICompressionEncoder* coder, FCompressionEngine* owner) : coder(coder), owner(owner)
    {
        owner->incRef();
    }
    ComponentEncoder(const ComponentEncoder&) = delete;
    ComponentEncoder& operator=(const ComponentEncoder&) = delete;
    ~ComponentEncoder() override
    {
        coder->release();
        owner->decRef();
    }

    bool init(FStream* target, float parameter) override
    {
        return target && coder->init(static_cast<IBStream*>(target), parameter) == 0;
    }
    bool write(const void* data, int32 count) override { return count >= 0 && coder->write(data, count) == 0; }
    bool finish() override { return coder->finish() == 0; }

private:
    ICompressionEncoder* coder;
    FCompressionEngine* owner;  // keeps the module's code mapped while the coder lives
};

class ComponentDecoder final : public FCompressionDecoder
{
public:
    ComponentDecoder(ICompressionDecoder* coder, FCompressionEngine* owner) : coder(coder), owner(owner)
    {
        owner->incRef();
    }
    ComponentDecoder(const ComponentDecoder&) = delete;
    ComponentDecoder& operator=(const ComponentDecoder&) = delete;
    ~ComponentDecoder() override
    {
        coder->release();
        owner->decRef();
    }

    bool init(FStream* source) override { return source && coder->init(static_cast<IBStream*>(source)) == 0; }
    int32 read(void* buffer, int32 count) override
    {
        int32 got = 0;
        if (coder->read(buffer, count, &got) != 0)
            return -1;
        // A component that claims more than it was asked for is not believed.
        return got < 0 || got > count ? -1 : got;
    }
    void finish() override { coder->finish(); }
    bool canSeek() override { return coder->canSeek(); }
    int64 seek(int64 offset, int32 mode) override
    {
        int64 newPosition = -1;
        return coder->seek(offset, mode, &newPosition) == 0 ? newPosition : -1;
    }

private:
    ICompressionDecoder* coder;
    FCompressionEngine* owner;
};

}  // namespace

int64 FCompressionDecoder::seek(int64, int32)
{
    return -1;
}

FCompressionEngine::FCompressionEngine(CmDelegatingUnknown* component, const FUID* knownClassId) : component(component)
{
    void* face = nullptr;
    if (component && component->queryInterface(ICompressionEngine::iid.bytes(), &face) == 0 && face)
        engine = static_cast<ICompressionEngine*>(face);
    if (knownClassId)
        classId = *knownClassId;
    else if (engine) {
        uint8 bytes[16] = {};
        if (engine->getClassID(bytes) == 0)
            classId.assign(bytes);
    }
}

FCompressionEngine::FCompressionEngine(const FCompressionEngine& other)
    : CmObject(other), component(other.component), engine(other.engine), classId(other.classId)
{
    if (component)
        component->addRef();
    if (engine)
        engine->addRef();
}

FCompressionEngine::~FCompressionEngine()
{
    if (engine)
        engine->release();
    if (component)
        component->release();
}

CmObject* FCompressionEngine::clone() const
{
    return new FCompressionEngine(*this);
}

FCompressionEncoder* FCompressionEngine::createEncoder()
{
    ICompressionEncoder* coder = nullptr;
    if (!engine || engine->createEncoder(&coder) != 0 || !coder)
        return nullptr;
    return new ComponentEncoder(coder, this);
}

FCompressionDecoder* FCompressionEngine::createDecoder()
{
    ICompressionDecoder* coder = nullptr;
    if (!engine || engine->createDecoder(&coder) != 0 || !coder)
        return nullptr;
    return new ComponentDecoder(coder, this);
}

void FCompressionEngine::getClassID(FUID& out)
{
    out = classId;
}

int32 FCompressionEngine::getFlags()
{
    return engine ? static_cast<int32>(engine->getFlags()) : 0;
}

bool FCompressionEngine::setKey(const FEncryptionKey& key)
{
    return engine && engine->setKey(key.getData(), key.getLength()) == 0;
}

bool FCompressionEngine::getKey(FEncryptionKey& key)
{
    if (!engine)
        return false;
    int32 length = 0;
    if (engine->getKey(nullptr, 0, &length) != 0 || length < 0)
        return false;
    std::vector<uint8> bytes(static_cast<size_t>(length) + 1, 0);
    int32 copied = 0;
    if (engine->getKey(bytes.data(), length, &copied) != 0 || copied != length)
        return false;
    key.setBytes(bytes.data(), length);
    std::fill(bytes.begin(), bytes.end(), 0);
    return true;
}

CmObject* FCompressionEngine::wrapComponent(CmDelegatingUnknown* wrapper, FComponentDescription* description)
{
    if (!wrapper)
        return nullptr;
    auto* made = new FCompressionEngine(wrapper, description ? &description->getClassID() : nullptr);
    if (made->engine)
        return made;
    // Not an engine: the registry keeps (and releases) its wrapper.
    made->component = nullptr;
    made->release();
    return nullptr;
}

void FCompressionEngine::installWrapper()
{
    CmLinkedList& wrappers = FComponentRegistry::getWrappers();
    for (int32 i = 0, count = wrappers.getCount(); i < count; ++i) {
        auto* wrapper = static_cast<FPluginWrapper*>(wrappers.at(i));
        if (wrapper->getFunction() == &FCompressionEngine::wrapComponent)
            return;
    }
    FComponentRegistry::addWrapperForCategory(kCategory, &FCompressionEngine::wrapComponent);
}
