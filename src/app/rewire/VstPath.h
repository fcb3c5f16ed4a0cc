#pragma once
#include <atomic>

#include "core/FTypes.h"

class VstFileStream;

// Base of the small file layer's path and stream objects: a reference count
// (1 at construction; release at 0 deletes) and an owner pointer. Two
// process-wide counters track live objects. Counting is thread-safe; the
// objects themselves belong to one thread.
class VstPlugObject
{
public:
    VstPlugObject();
    virtual ~VstPlugObject();
    VstPlugObject(const VstPlugObject&) = delete;
    VstPlugObject& operator=(const VstPlugObject&) = delete;

    virtual int32 retain();
    virtual int32 release();
    virtual void* getOwner() const { return owner; }
    virtual void setOwner(void* newOwner) { owner = newOwner; }
    virtual int32 getRefCount() const { return refCount.load(); }

    // Path and stream objects alive now, and objects ever allocated.
    static int32 getLiveObjectCount();
    static int32 getAllocatedObjectCount();
    // Set once an allocation of the layer failed.
    static bool hasAllocationFailed();

protected:
    static void noteAllocationFailure();

private:
    std::atomic<int32> refCount{1};
    void* owner = nullptr;
};

// A file path of at most 1023 bytes (longer texts are cut), separator "/".
// setPath understands three forms (getForm): 1, a drive-letter or "\\" path
// whose first two characters are dropped and whose backslashes become "/";
// 3, a text starting with "/" or holding "://", taken unchanged; 2, anything
// else: on this platform a file record is itself a POSIX path, taken
// unchanged. URLs: "scheme://host/path".
class VstPath : public VstPlugObject
{
public:
    static constexpr int32 kMaxPathSize = 1024;

    VstPath() = default;
    explicit VstPath(const char* text);
    ~VstPath() override;

    virtual void setString(const char* text);
    // Into a caller's buffer of size bytes (cut and terminated); empty when none.
    virtual void copyString(char* buffer, int32 size) const;
    // Never null: "" for an empty path.
    virtual const char* getString() const;
    virtual void setPath(const char* text);
    virtual bool isEqual(const VstPath& other) const;
    virtual bool isEmpty() const;
    virtual void getName(char* buffer, int32 size) const;
    virtual void setName(const char* name);
    virtual void copyTo(VstPath& other) const;
    virtual bool set(const char* text);
    virtual void append(const char* component);
    virtual void toParent();
    virtual void prepend(const char* component);
    virtual bool createFolder(const char* component);
    virtual bool exists() const;
    virtual bool makeUnique();
    virtual int32 getStringSize() const;
    virtual int64 getCatalogValue() const;
    virtual bool isCatalogValueGreater(const VstPath& other) const;
    virtual bool writeTo(VstFileStream& stream) const;
    virtual bool readFrom(VstFileStream& stream);
    virtual bool readFromRaw(VstFileStream& stream);
    virtual int32 getForm(const char* text) const;
    virtual bool isUrl() const;
    virtual void getScheme(char* buffer, int32 size) const;
    virtual void getHost(char* buffer, int32 size) const;
    virtual bool setHost(const char* host);
    virtual void getUrlPath(char* buffer, int32 size) const;

    // Replaces leading spaces, control characters and / \ : * ? " > < | '
    // by "_"; true when it changed anything.
    static bool makeLegalName(char* name);

protected:
    // The 1024-byte buffer, made on first use; null when that failed.
    char* buffer();

private:
    char* text = nullptr;
};

// A URL: its text is stored unchanged and it always counts as a URL.
class VstUrl : public VstPath
{
public:
    VstUrl() = default;
    explicit VstUrl(const char* text);
    void setPath(const char* text) override;
    bool isUrl() const override { return true; }
};
