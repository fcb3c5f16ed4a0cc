#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "io/FFileType.h"

class FPath;
class FStream;

// Reads or writes objects of one class from or to a stream in one file type.
// Subclasses override read, write, canRead and canWrite; the base does
// nothing. A filter is registered with the converter (UConverter) and used
// by setting the stream and calling read or write: the stream is not counted
// and must outlive the call. exportToFile is the interactive export: it asks
// for a path when none is given, writes through a temporary file that
// replaces the target only on success, and tells the user when it fails.
// Main thread.
class UFileFilter : public CmObject
{
    CM_REGISTERED_CLASS(UFileFilter, CmObject)

public:
    UFileFilter();
    UFileFilter(FStream* stream, const char* className, const FFileType& fileType);
    UFileFilter(const UFileFilter& other);

    virtual bool read(CmObject* object);
    virtual bool canRead();
    virtual bool write(CmObject* object);
    virtual bool canWrite();
    // The object is exactly of the filter's class.
    virtual bool accepts(CmObject* object);
    virtual const FFileType& getFileType() const;
    // The class name of the objects the filter handles (not the filter's own
    // runtime class, which getClassName answers).
    virtual const FString& getHandledClassName() const;
    virtual UFileFilter* setStream(FStream* newStream);

    // Writes the object into a file of the filter's type: the path given, or
    // the one chosen in the save dialog; false when cancelled or failed.
    bool exportToFile(CmObject* object, FPath* path);

protected:
    FStream* getStream() const { return stream; }

private:
    FStream* stream = nullptr;  // not counted
    FFileType fileType;
    FString className;
};

// The built-in filter of plain text files: a CmString read from or written to
// the stream byte for byte, without terminator. Reading appends to the
// string; zero bytes, which a string cannot hold, are dropped and the bytes
// after them kept. Main thread.
class UTextFilter : public UFileFilter
{
    CM_REGISTERED_CLASS(UTextFilter, UFileFilter)

public:
    UTextFilter();
    UTextFilter(const UTextFilter& other) = default;

    bool read(CmObject* object) override;
    bool canRead() override { return true; }
    bool write(CmObject* object) override;
    bool canWrite() override { return true; }

    // "Text File": Mac type "TEXT", extension "txt", MIME type "text/plain".
    static const FFileType& getTextFileType();
};
