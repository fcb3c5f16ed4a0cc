#pragma once
#include "io/FFileSystem.h"

class IPlugResources;

// A read-only file system over a component's resources, through which the
// component's skin description reads its bitmaps and files: a file opens as
// a memory stream holding the resource. Every path exists (the component
// decides by answering); sizes come from the component. The file system
// holds one reference on the resource interface (none is allowed).
class UPlugFileSys : public FFileSystem
{
    CM_CLASS(UPlugFileSys, FFileSystem)

public:
    // Largest resource read (bytes); a component reporting more is refused.
    static constexpr int32 kMaxResourceSize = 64 * 1024 * 1024;

    // Takes over the caller's reference on resources.
    explicit UPlugFileSys(IPlugResources* resources);
    UPlugFileSys(const UPlugFileSys& other);
    UPlugFileSys& operator=(const UPlugFileSys&) = delete;
    ~UPlugFileSys() override;

    // Modes with bits other than 1 and 4 are refused.
    FStream* openForRead(FPath* path, int32 mode, int32* error) override;
    bool closeStream(FStream* stream) override;
    bool fileExists(FPath* path) override;
    int64 getFileSize(FPath* path) override;
    int64 getStreamSize(FStream* stream) override;

    IPlugResources* getResources() const { return resources; }

private:
    // The resource's size as the component reports it; -1 when it fails.
    int32 resourceSize(const FString& path);

    IPlugResources* resources;
};
