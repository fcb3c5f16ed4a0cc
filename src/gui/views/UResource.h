#pragma once
#include "core/FString.h"
#include "core/FTypes.h"

class CmBuffer;
class FNPath;
class FStream;

// One piece of read-only data shipped with the application, in one of two
// stores. A named resource is a file inside a bundle's "Contents/Resources"
// folder, by a relative name that may hold folders ("Skins/default.xml").
// A classic resource is addressed by kind and 16-bit id inside a resource
// file; the application's default resource file is the folder
// "Contents/Resources/Resources.rsrc" of the application, in which the
// resource of kind 'DATA' and id 128 is the file "DATA/128".
// Construct one on the stack, ask for its size or open it as a stream, and
// let it go; the object owns neither its name nor its bundle. Names that are
// absolute or climb out with ".." are refused (null, size 0). Main thread.
class UResource
{
public:
    // Resource kinds and the classic resource types they select.
    static constexpr int16 kPicture = 0;  // 'PICT'
    static constexpr int16 kCursor = 1;   // 'CURS'
    static constexpr int16 kData = 2;     // 'DATA'
    static constexpr int16 kText = 3;     // 'TEXT'

    // A classic resource; resourceFile 0 is the application's default file,
    // another number a map that openResourceMap gave.
    UResource(int16 kind, int16 id, int32 resourceFile = 0);
    // The resource map of a bundle (the folder that holds "Contents"): its
    // default resource file's reference number (1 and up), the same number
    // for the same bundle; -1 for a path without text.
    static int32 openResourceMap(const FNPath& bundle);
    static void closeResourceMap(int32 number);
    // A named resource (id -1) of a bundle (the folder that holds
    // "Contents"); null means the application's own Contents folder.
    UResource(int16 kind, const char* name, const FNPath* bundle = nullptr);
    virtual ~UResource();
    UResource(const UResource&) = delete;
    UResource& operator=(const UResource&) = delete;

    // The bytes of a classic resource, loaded for the caller, who hands them
    // back to releaseHandle; null for a named resource or a missing one.
    CmBuffer* getHandle();
    void releaseHandle(CmBuffer* handle);
    // A new path (caller releases) of a named resource's file, or null.
    FNPath* getPath();
    // Size in bytes, cached once known; 0 when unknown or absent.
    int32 getSize();
    // A new stream (caller releases) at the resource's first byte, or null.
    FStream* openStream();

    int16 getKind() const { return kind; }
    int16 getId() const { return id; }
    const char* getName() const { return name; }
    // The four-character type of a kind, 0 outside 0..3.
    static uint32 getResourceType(int16 kind);
    // True for a relative name without "..", empty or "." components.
    static bool isSafeName(const char* name);

private:
    // The file that holds a classic resource, or null.
    FNPath* getClassicPath();

    int16 kind;
    int16 id;
    const char* name = nullptr;
    int32 resourceFile = 0;
    const FNPath* bundle = nullptr;
    int32 size = 0;
};
