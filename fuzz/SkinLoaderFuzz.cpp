// The view builder's loader over a skin held in memory: the bytes are cut at
// NUL bytes into the main description "skin.xml" and the files it may
// include ("a.xml", "b.xml", "sub/c.xml"); the first byte says which of the
// conditions "A" and "B" hold, so that conditional includes and variants
// read both ways. Whatever the files hold, the load ends with a description
// or an error, and nothing outside the memory file system is read.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "io/FFileSystem.h"
#include "io/FMemoryStream.h"
#include "io/FPath.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

// Files by path, read-only; a path that is not listed does not open.
class MemoryFileSystem : public FFileSystem
{
public:
    FStream* openForRead(FPath* path, int32, int32* error) override
    {
        const auto found = files.find(key(path));
        if (found == files.end()) {
            if (error)
                *error = 2;
            return nullptr;
        }
        return new FMemoryStream(found->second.data(), int32(found->second.size()));
    }
    bool closeStream(FStream* stream) override
    {
        if (stream)
            stream->release();
        return true;
    }
    bool fileExists(FPath* path) override { return files.count(key(path)) != 0; }

    std::map<std::string, std::string> files;

private:
    static std::string key(FPath* path)
    {
        FString text;
        if (!path || !path->getFullPath(text))
            return std::string();
        return text.text();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static UIWizard* wizard = UIWizard::instance();
    wizard->clearConditions();
    if (data[0] & 1)
        wizard->addCondition("A");
    if (data[0] & 2)
        wizard->addCondition("B");

    static const char* const names[] = {"skin.xml", "a.xml", "b.xml", "sub/c.xml"};
    auto* fileSystem = new MemoryFileSystem;
    size_t start = 1;
    for (const char* name : names) {
        if (start > size)
            break;
        size_t end = start;
        while (end < size && data[end] != 0)
            ++end;
        fileSystem->files[name] = std::string(reinterpret_cast<const char*>(data + start), end - start);
        start = end + 1;
    }

    FPath path("skin.xml", FPath::kFile);
    if (UIDescription* description = wizard->loadDescriptionFile(fileSystem, &path, 0))
        description->release();
    fileSystem->release();
    return 0;
}
