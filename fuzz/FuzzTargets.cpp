// The one fuzzing program that holds every target. Each target is a plain
// libFuzzer source whose entry points were renamed when it was compiled
// (LLVMFuzzerTestOneInput to twFuzz_<target>, LLVMFuzzerInitialize to
// twFuzzInit_<target>); the build links the program once and gives it one
// more name per target beside it (fuzz/fuzz_xml_parser -> fuzz_targets), so
//   build-test/fuzz/fuzz_xml_parser -max_total_time=60 corpus/ tests/data
// fuzzes that target alone, as a program of its own would. The name the
// program was started by picks the target, so libFuzzer's own restarts
// (-fork, -jobs, -merge) keep it. Linking one program instead of one per
// target saves a sanitized link of the whole framework per target.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// One entry per target, written by fuzz/CMakeLists.txt.
#define TW_FUZZ_TARGET(name)                                                                                           \
    extern "C" int twFuzz_##name(const uint8_t* data, size_t size);                                                    \
    extern "C" __attribute__((weak)) int twFuzzInit_##name(int* argc, char*** argv);
#include "FuzzTargetList.inc"
#undef TW_FUZZ_TARGET

namespace {

struct Target {
    const char* name;
    int (*testOneInput)(const uint8_t*, size_t);
    int (*initialize)(int*, char***); // null where the target has none
};

#define TW_FUZZ_TARGET(name) {#name, twFuzz_##name, twFuzzInit_##name},
const Target kTargets[] = {
#include "FuzzTargetList.inc"
};
#undef TW_FUZZ_TARGET

const Target* chosen = nullptr;

const char* baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const char* name = baseName((*argv)[0]);
    for (const Target& target : kTargets)
        if (std::strcmp(target.name, name) == 0)
            chosen = &target;
    if (!chosen) {
        std::fprintf(stderr, "%s: start this program by the name of a target (a link beside it), one of:\n", name);
        for (const Target& target : kTargets)
            std::fprintf(stderr, "  %s\n", target.name);
        std::exit(2);
    }
    return chosen->initialize ? chosen->initialize(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return chosen->testOneInput(data, size);
}
