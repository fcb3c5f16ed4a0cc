#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

class FStream;

// The content type of a file under every naming it goes by: a four-character
// Mac type code, a DOS and a Unix extension (no dot), a MIME type with an
// alternative one, and a name for menus and dialogs. Extensions and MIME
// types are lower-cased on the way in; the name is kept as given.
// Two types are equal when they share any one identity (see operator==), so
// equality is not transitive and a type without identity equals nothing.
// The static registry and detector list hold borrowed pointers to types and
// functions that live for the whole run; they are filled at start-up, read
// afterwards and never locked, so register from the main thread only.
class FFileType : public CmObject
{
    CM_REGISTERED_CLASS(FFileType, CmObject)

public:
    // Recognises a registered type from the first bytes of a file; null when
    // the bytes are not its kind.
    using Detector = FFileType* (*)(const unsigned char* bytes, int32 count);

    FFileType() = default;
    // Each text may be null (empty). Only the first four characters of
    // macType count; a shorter code is padded with zero bytes.
    FFileType(const char* name, const char* macType, const char* dosType, const char* unixType,
              const char* mimeType = nullptr, const char* altMimeType = nullptr);
    explicit FFileType(uint32 macType) : macType(macType) {}
    FFileType(const FFileType& other);
    FFileType& operator=(const FFileType& other);

    uint32 getMacType() const { return macType; }
    const FString& getDosType() const { return dosType; }
    const FString& getUnixType() const { return unixType; }
    const FString& getMimeType() const { return mimeType; }
    const FString& getAltMimeType() const { return altMimeType; }
    const FString& getName() const { return name; }

    void setMacType(uint32 code) { macType = code; }
    void setName(const char* text) { name = text ? text : ""; }
    void setDosType(const char* extension);
    void setUnixType(const char* extension);
    void setMimeTypes(const char* mime, const char* altMime);
    void clear();

    // True when an extension, the MIME type or the Mac code is set.
    bool isDefined() const;

    // True when the two share a DOS extension, a non-zero Mac code, a Unix
    // extension, a MIME type, an alternative MIME type, or one's MIME type
    // is the other's alternative. Texts compare in the strings' global case
    // mode; empty texts never match.
    bool operator==(const FFileType& other) const;
    bool operator!=(const FFileType& other) const { return !(*this == other); }
    bool isEqual(const CmObject* other) const override;

    // Binary form: int32 Mac code, DOS extension, Unix extension, name. The
    // attribute form has the keys "MacType", "DosType", "UnixType" and
    // "Name", each only when set; restoring leaves absent keys' fields
    // alone. Neither holds the MIME types, and texts are kept as read.
    // A record that does not read whole leaves the type unchanged.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // Builds a Mac type code from up to four characters, the first in the
    // most significant byte; null is 0.
    static uint32 makeMacType(const char* text);

    // Null pointers are ignored; the same type may be registered twice.
    static void registerType(FFileType* type);
    static void registerDetector(Detector detector);
    // The first registered type that equals a probe taking the text at once
    // as DOS and Unix extension, MIME type and Mac code; null when none.
    static FFileType* findByExtension(const char* text);
    // Reads up to 1024 bytes from the stream's position (not rewound) and
    // asks the detectors in registration order; null when nothing could be
    // read or no detector knows the bytes.
    static FFileType* detect(FStream* stream);

    static constexpr int32 kDetectSize = 1024;

private:
    uint32 macType = 0;
    FString dosType;
    FString unixType;
    FString mimeType;
    FString altMimeType;
    FString name;
};
