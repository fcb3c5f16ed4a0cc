// The compiled-skin cache reader over arbitrary cache files. The first byte
// picks the mode: bit 0 a header-only read, bit 1 the bytes as the whole
// file, else a good head (magic, version, language, source path) followed by
// the bytes as the sections. A description that reads is written again,
// read again and written once more: the two writes must be equal.
#include <cstddef>
#include <cstdint>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSettings.h"
#include "frame/UTranslator.h"
#include "io/FNPath.h"
#include "skin/UIDescription.h"

namespace {

struct Files
{
    std::string source;
    std::string cache;
    FNPath sourcePath{FPath::kFile};
};

Files& files()
{
    static Files made = [] {
        Files f;
        const FuzzFolder& root = settingsRoot();
        f.source = root.path() + "/skins/skin.xml";
        std::filesystem::create_directories(root.path() + "/skins");
        std::ofstream(f.source) << "<skin/>";
        // Older than any cache the runs write.
        std::filesystem::last_write_time(f.source, std::filesystem::file_time_type::clock::now() -
                                                       std::chrono::hours(24));
        f.sourcePath.setPosixPath(f.source.c_str());
        FNPath cache = UIDescription::getCompiledPath(f.sourcePath);
        char text[FNPath::kPosixBufferSize] = {};
        cache.getPosixPath(text, sizeof text);
        f.cache = text;
        std::filesystem::create_directories(std::filesystem::path(f.cache).parent_path());
        return f;
    }();
    return made;
}

void appendInt(std::string& bytes, int32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(char(uint32(value) >> shift));
}

void appendText(std::string& bytes, const char* text)
{
    const size_t length = std::strlen(text);
    appendInt(bytes, length ? int32(length + 1) : 0);
    if (length)
        bytes.append(text, length + 1);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Files& f = files();
    const bool headerOnly = data[0] & 1;
    std::string content;
    if (!(data[0] & 2)) {
        appendInt(content, int32(uint32('U') | uint32('I') << 8 | uint32('D') << 16 | uint32('C') << 24));
        appendInt(content, 4106);
        appendText(content, UTranslator::instance()->getLanguageCode());
        appendText(content, f.source.c_str());
    }
    content.append(reinterpret_cast<const char*>(data + 1), size - 1);
    std::ofstream(f.cache, std::ios::binary | std::ios::trunc) << content;

    UIDescription* description = UIDescription::readCompiled(f.sourcePath, headerOnly);
    if (!description)
        return 0;
    if (!description->writeCompiled(f.sourcePath))
        __builtin_trap();
    const std::string first = readFile(f.cache);
    description->release();
    UIDescription* again = UIDescription::readCompiled(f.sourcePath, false);
    if (!again)
        __builtin_trap();
    if (!again->writeCompiled(f.sourcePath))
        __builtin_trap();
    again->release();
    if (readFile(f.cache) != first)
        __builtin_trap();
    return 0;
}
