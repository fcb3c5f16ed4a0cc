#pragma once
#include "archive/FAttributeArchiveBase.h"

class CmBuffer;
class CmObject;
class FAttributes;
class FFileType;
class FNPath;
class FStream;

// The XML form of an attribute set. Construct one over an open stream (not
// referenced; the creator closes it), then read or write a plain document
// (one set under a root element) or a root-objects document (named objects
// added with addRootReference/addRootObject). Every line ends with a CR and
// is built here; objects are written once with an "ID" and referred to by it
// afterwards, and come back as archived objects built by class name on first
// access (a class filter limits which classes a document may create).
// The static file helpers do the whole round trip on "<name>.xml" in the
// settings folder, falling back to the Contents folder for reading. Saving
// replaces the file whole (FNFileReplacement) and keeps the previous one as
// "<name>_old" until the new one is in place; a document the file already
// holds (the same but for its objects' IDs) is not written again. A settings document that does not read whole
// gives way to that backup. One thread per archive.
class FXmlArchive : public FAttributeArchiveBase
{
public:
    FXmlArchive(FStream* stream, bool mode);
    ~FXmlArchive() override;

    // Parses a plain document whose root element is rootName into set
    // (entries read replace those of the same name; others stay).
    bool read(const char* rootName, FAttributes& set);
    // Parses a root-objects document into the root lists.
    bool readRootObjects(const char* rootName);
    // False when an object could not be written; the stream then holds a
    // partial document.
    bool write(const char* rootName, FAttributes& set);
    bool writeRootObjects(const char* rootName);

    // "Korvalund XML File", extension "xml".
    static const FFileType& getFileType();

    // ---- file helpers: fileName without extension --------------------------
    static bool loadObject(FStream* stream, const char* rootName, CmObject* object,
                           const ClassFilter& filter = {});
    // From the settings folder, else the Contents folder; false when neither
    // holds the file or reading fails. A settings document that is missing
    // or does not read whole gives way to its backup when that reads, which
    // is said on stderr.
    static bool loadObjectFromFile(const char* fileName, const char* rootName, CmObject* object,
                                   const ClassFilter& filter = {});
    static bool loadAttributesFromFile(const char* fileName, const char* rootName, FAttributes& set,
                                       const ClassFilter& filter = {});
    // Into the settings folder. ask: an existing file is replaced only when
    // the user confirms. A failure leaves the previous file in place.
    static bool saveObjectToFile(const char* fileName, const char* rootName, CmObject* object, bool ask);
    static bool saveAttributesToFile(const char* fileName, const char* rootName, FAttributes& set, bool ask);
    static bool removeSettingsFile(const char* fileName);
    static bool settingsFileExists(const char* fileName);

private:
    struct Writer;
    friend struct Writer;

    // The path of fileName with extension in a standard location; false for
    // a name that is not a plain file name.
    static bool makeSettingsPathFor(FNPath& path, const char* fileName, int32 location, bool create);
    // The file in the standard location; null for none.
    static FStream* openForLoading(const char* fileName, int32 location);
    // Reads the document whole into set, from the settings folder, its
    // backup or the Contents folder (see loadObjectFromFile).
    static bool readDocument(const char* fileName, const char* rootName, FAttributes& set,
                             const ClassFilter& filter);
    static bool saveWith(const char* fileName, const char* rootName, bool ask,
                         bool (*store)(void* source, FAttributes& into), void* source);
    static bool saveWithPath(FNPath& path, const char* fileName, const char* rootName, bool ask,
                             bool (*store)(void* source, FAttributes& into), void* source);
};
