// A temporary folder for the fuzz targets whose readers take files: made once
// per process, removed when it ends. Inputs are written into it as files.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

class FuzzFolder
{
public:
    FuzzFolder()
    {
        // Memory-backed where the machine has it: the targets write files
        // on every run.
        std::error_code missing;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", missing)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "tw-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            root = pattern;
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::string& path() const { return root; }

    // Writes the bytes as the file at the relative path, making its folders.
    std::string write(const std::string& relative, const uint8_t* data, size_t size) const
    {
        const std::filesystem::path file = std::filesystem::path(root) / relative;
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                    static_cast<std::streamsize>(size));
        return file.string();
    }
    std::string write(const std::string& relative, const std::string& text) const
    {
        return write(relative, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    void remove(const std::string& relative) const
    {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(root) / relative, ignored);
    }

private:
    std::string root;
};

// The input cut into parts at each 0xFF byte (at most count parts; the last
// takes the rest).
inline std::vector<std::string> splitInput(const uint8_t* data, size_t size, size_t count)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && parts.size() < count)
            parts.emplace_back();
        else
            parts.back().push_back(static_cast<char>(data[i]));
    }
    parts.resize(count);
    return parts;
}

