#pragma once
#include <cstdio>

#include "core/FTypes.h"

namespace tw::platform {

// Open files of the operating system as the file streams use them: plain
// descriptors, and the positioning and truncation that buffered standard
// files need beyond what standard C offers. Paths are UTF-8. Every call
// answers -1 (or false) on failure and leaves errno telling why; interrupted
// calls are retried. Any thread may call them on a descriptor it uses alone.

enum class SeekFrom
{
    Start,
    Current,
    End,
};

enum class DescriptorAccess
{
    Read,             // an existing file, for reading only
    ReadWrite,        // an existing file, for reading and writing
    CreateReadWrite,  // created when missing, emptied when present
    CreateWrite,      // as CreateReadWrite, for writing only
};

// A new descriptor, closed on exec; -1 when the file cannot be opened.
int32 openDescriptor(const char* path, DescriptorAccess access);
bool closeDescriptor(int32 descriptor);

// Bytes moved by one system call: fewer than asked at the end of a file.
int64 readDescriptor(int32 descriptor, void* buffer, int64 size);
int64 writeDescriptor(int32 descriptor, const void* buffer, int64 size);
// The new position.
int64 seekDescriptor(int32 descriptor, int64 offset, SeekFrom from);
// The file's size by its status, whatever the position.
int64 descriptorSize(int32 descriptor);
bool truncateDescriptor(int32 descriptor, int64 size);
// Tells the system that the file's data need not stay cached: for a large
// file read once. Only advice: false when it was refused, nothing else.
bool adviseUncached(int32 descriptor);

// The descriptor under a buffered file; -1 for null.
int32 descriptorOfFile(std::FILE* file);
// 64-bit positioning of a buffered file.
bool seekFile(std::FILE* file, int64 offset, SeekFrom from);
int64 tellFile(std::FILE* file);

}  // namespace tw::platform
