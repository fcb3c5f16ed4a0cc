#pragma once
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "io/FFileStream.h"
#include "platform/files/FileDescriptors.h"

// A fresh temporary folder per test, removed with everything in it at the
// end, and file streams opened in it the way the native file system opens
// them: a buffered stdio file ("rb", "rb+", "wb", "wb+"; 16384-byte buffer)
// or a plain descriptor. Streams come with one reference; release them.
class FileTestFolder
{
public:
    FileTestFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-files-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            root = pattern;
    }
    ~FileTestFolder()
    {
        std::error_code ignored;
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }
    FileTestFolder(const FileTestFolder&) = delete;
    FileTestFolder& operator=(const FileTestFolder&) = delete;

    bool isValid() const { return !root.empty(); }
    std::string file(const std::string& name) const { return (root / name).string(); }
    const std::filesystem::path& path() const { return root; }

    std::string write(const std::string& name, const std::string& content) const
    {
        std::ofstream(file(name), std::ios::binary) << content;
        return file(name);
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Null when the file cannot be opened.
    static FFileStream* openStdio(const std::string& path, const char* mode, int32 streamMode = 0)
    {
        std::FILE* file = std::fopen(path.c_str(), mode);
        if (!file)
            return nullptr;
        std::setvbuf(file, nullptr, _IOFBF, 16384);
        auto* stream = new FFileStream(streamMode);
        stream->setFile(file);
        return stream;
    }

    static FFileStream* openDescriptor(const std::string& path, tw::platform::DescriptorAccess access)
    {
        const int32 descriptor = tw::platform::openDescriptor(path.c_str(), access);
        if (descriptor < 0)
            return nullptr;
        auto* stream = new FFileStream(FFileStream::kModeDescriptor);
        stream->setDescriptor(descriptor);
        return stream;
    }

private:
    std::filesystem::path root;
};
