#pragma once
// Compression engines for archive tests: the zlib engine of the build tree's
// Contents folder and the tests' own toy cipher engine, found through the
// process's component registry. installEngines() joins both folders to the
// registry once per process; makeEngine() makes one by class, or null.
// Ref<T> holds one reference for a scope. Main thread only.
#include "archive/FCompressionEngine.h"
#include "core/FComponentRegistry.h"
#include "core/FUID.h"
#include "io/FNPath.h"
#include "platform/engines/ZlibEngine.h"

// TW_CONTENTS_DIR: the build tree's Contents folder (the zlib engine);
// TW_ARCHIVE_TEST_CONTENTS_DIR: the tests' own (the toy cipher engine).

namespace enginetest {

inline const FUID kZlibClass(tw::platform::ZlibEngine::kClassIdWords[0], tw::platform::ZlibEngine::kClassIdWords[1],
                             tw::platform::ZlibEngine::kClassIdWords[2], tw::platform::ZlibEngine::kClassIdWords[3]);
inline const FUID kToyCipherClass(0x70C1F3E1, 0x11A24B5C, 0x9D0E8F7A, 0x3C2B1A09);
inline const FUID kNotInstalled(0x0BADC0DE, 0x0BADC0DE, 0x0BADC0DE, 0x0BADC0DE);

// Both engine folders joined to the process's registry once.
inline void installEngines()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    FComponentRegistry* registry = FComponentRegistry::instance();
    registry->countClasses(FCompressionEngine::kCategory);
    for (const char* folder : {TW_CONTENTS_DIR "/Components", TW_ARCHIVE_TEST_CONTENTS_DIR "/Components"}) {
        FNPath path(folder, FPath::kFolder);
        registry->scanFolder(&path, nullptr);
    }
}

// A reference held for a test's length.
template <typename T>
struct Ref
{
    explicit Ref(T* object) : object(object) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref()
    {
        if (object)
            object->release();
    }
    T* operator->() const { return object; }
    T* get() const { return object; }
    T* object;
};

// A new engine of the class (one reference, the caller's), or null when
// none is installed or the class is no engine.
inline FCompressionEngine* makeEngine(const FUID& classId)
{
    installEngines();
    CmObject* made = FComponentRegistry::instance()->createInstanceByID(nullptr, classId);
    if (made && !made->isKindOf("FCompressionEngine")) {
        made->release();
        return nullptr;
    }
    return static_cast<FCompressionEngine*>(made);
}

}  // namespace enginetest
