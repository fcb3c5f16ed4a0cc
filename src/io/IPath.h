#pragma once
#include "core/FUnknown.h"

// A file type as components pass it: a four-character Mac type code, an
// extension (at most 7 characters and a NUL) and a descriptive name (at most
// 63 characters and a NUL); 76 bytes laid out as below.
struct PathFileTypeInfo
{
    int32 macType;
    char extension[8];
    char name[64];
};
static_assert(sizeof(PathFileTypeInfo) == 76, "components exchange this record as 76 bytes");

// A path as components see it. Results: 0 success, 1 failure. Kinds: 0 file,
// 1 folder, 2 alias, 3 package (other values are taken as file). Texts are
// handed out into the caller's buffer of size bytes; a text that does not
// fit gives result 1 and an empty buffer, never a cut text.
// One thread at a time, like the path behind it.
class IPath : public FUnknown
{
public:
    virtual int32 getFullPath(char* buffer, int32 size) = 0;
    virtual int32 setFullPath(const char* text, int32 kind) = 0;
    virtual int32 setName(const char* name) = 0;
    virtual int32 getName(char* buffer, int32 size) = 0;
    virtual int32 getDirectory(char* buffer, int32 size) = 0;
    virtual int32 getKind(int32* kind) = 0;
    virtual int32 descend(const char* child, int32 kind) = 0;
    virtual int32 ascend() = 0;
    virtual int32 getFileType(PathFileTypeInfo* info) = 0;
    virtual int32 setFileType(const PathFileTypeInfo* info) = 0;
    virtual int32 makeUniqueName() = 0;
    // A new copy's face with one reference for the caller.
    virtual int32 clone(IPath** copy) = 0;

    static const FUID iid;

protected:
    ~IPath() = default;
};

class IPath2 : public IPath
{
public:
    // Only the low byte of replace counts.
    virtual int32 appendExtension(int32 replace) = 0;
    // 1 when there is no extension or it does not fit.
    virtual int32 getExtension(char* buffer, int32 size) = 0;
    virtual int32 getNameWithoutExtension(char* buffer, int32 size) = 0;

    static const FUID iid;

protected:
    ~IPath2() = default;
};
