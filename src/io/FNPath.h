#pragma once
#include <string>

#include "io/FPath.h"

class FStream;

// A path of the local file system: an FPath whose texts are POSIX paths in
// the application's 8-bit encoding, becoming UTF-8 (at most 1023 bytes) at
// the system boundary through setPosixPath and getPosixPath. It adds the
// application's standard folders, unique names for new files ("Untitled",
// "-01"), relative paths ("../", "."), type detection from the registry, the
// content and the item on disk, and its archive and attribute forms.
// Names compare without regard to case, and hash that way too. The disk is
// touched only by makeUniqueName, detectFileType and setLocation; a missing
// item is never an error there. One thread at a time; hand other threads a
// clone.
class FNPath : public FPath
{
    CM_REGISTERED_CLASS(FNPath, FPath)

public:
    static constexpr int32 kPosixBufferSize = 1024;

    // Standard locations for setLocation.
    static constexpr int32 kPreferencesFolder = 1;  // the application's settings folder
    static constexpr int32 kTemporaryFolder = 2;
    static constexpr int32 kContentsFolder = 3;     // the application bundle's "Contents"
    static constexpr int32 kUnusedFolder = 4;       // never filled: gives "/"

    explicit FNPath(int16 kind = kFile);
    // A UTF-8 POSIX text, parsed by setPosixPath.
    FNPath(const char* posixText, int16 kind);
    // Inside the folder, whatever the folder's kind says.
    FNPath(const char* name, const FNPath& folder, int16 kind);
    // In a standard location, see setLocation.
    FNPath(const char* name, int32 location, int16 kind, const char* subFolder = nullptr, bool create = false);
    // The relative form of target with respect to baseFolder (see makeRelative);
    // an empty path when there is none.
    FNPath(const FNPath& baseFolder, FPath& target);
    FNPath(const FNPath& other);
    explicit FNPath(const FPath& other);
    // Name, kind, file type and directory; flags and cached size stay.
    FNPath& operator=(const FNPath& other);
    FNPath& operator=(const FPath& other);

    // ---- comparison, all without regard to case ----
    bool isEqual(const CmObject* other) const override;
    // -1 for anything that is not a native path; else directories, then names.
    int32 compare(const CmObject* other) const override;
    uint32 hash(uint32 tableSize) const override;
    bool operator==(const FNPath& other) const;
    bool operator!=(const FNPath& other) const { return !(*this == other); }

    // ---- persistence ----
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // ---- FPath operations with native rules ----
    // Changes the name until no item of that name exists: "Song.aif" becomes
    // "Song-01.aif", "Song-07.aif" becomes "Song-08.aif"; an empty name
    // becomes "Untitled". Always true.
    bool makeUniqueName() override;
    // Gives the name the type's DOS extension; with replace, instead of any
    // extension it has.
    void appendExtension(bool replace) override;
    // From the registry by extension, else from the content when asked, else
    // the extension itself ("???" without one); then, for an item on disk,
    // package and invisible state and the stored Mac type code.
    void detectFileType(bool probeContent) override;
    // The type getFileType() gives, but one still to be detected probes the
    // bytes of a stream already open on this item (its position kept)
    // rather than opening the file once more.
    const FFileType& getFileTypeFrom(FStream* opened);
    bool isAbsolute() override;
    bool getFullPath(FString& out) override;
    bool setFullPath(const char* text, int16 kind) override;
    bool isCaseSensitive() const override;
    bool isRootPath(const char* text) override;

    // ---- native operations ----
    // Replaces what a file name may not hold ('/', '*', '?' in the name,
    // '*' and '?' in the directory) by replacement (0: '_' in the name, 'x'
    // and 'S' in the directory). Always true.
    virtual bool makeValidName(char replacement);
    // The file's size as a folder listing saw it; 0 when unknown.
    virtual int32 getCachedSize() const;
    // The full text in UTF-8 into buffer; false, and an empty text, when it
    // does not fit in size bytes or needs 1024 bytes or more.
    virtual bool getPosixPath(char* buffer, int32 size);
    // A UTF-8 POSIX text: the last component becomes the name ("/a/b/" gives
    // name "b" in "/a/"); null changes nothing.
    virtual void setPosixPath(const char* text);

    void setCachedSize(int32 size) { cachedSize = size; }

    // The path as a local file URL, "file://" and the UTF-8 POSIX text with
    // every byte outside letters, digits, "-._~/" percent-encoded; false
    // when the path has no POSIX text.
    bool getURL(std::string& url);
    // From a file URL of this machine ("file:///..." or
    // "file://localhost/..."), percent-decoded; anything else (another
    // host, another scheme, a query or fragment, an encoded NUL or "/",
    // text that is not UTF-8 under 1024 bytes) answers false and leaves the
    // path as it was. A trailing "/" makes the path a folder.
    bool setURL(std::string_view url);
    // From a volume reference, a parent folder id and the item's name (at
    // most 63 bytes in the framework's encoding): the item of that name in
    // the folder the files layer finds for the two numbers. False, the path
    // unchanged, for an empty, longer or unsafe name or a folder not found.
    bool setFSSpec(int16 volume, int32 parentId, const char* name, int32 nameLength);
    // The same, the search for the folder drawing on a count of directory
    // entries that other records of the same outside data share
    // (tw::platform::findFolderById).
    bool setFSSpec(int16 volume, int32 parentId, const char* name, int32 nameLength, int32& searchEntries);

    // Puts the directory at a standard location (kPreferencesFolder ...;
    // other values keep the current directory), checks that folder exists
    // (making it when create is set), then appends subFolder (checked and
    // made in the same way only with create). False when a folder is missing
    // and could not be made.
    bool setLocation(int32 location, const char* subFolder, bool create);

    // The full text under key in the settings group "Default Paths" (nothing
    // for an empty key); loading parses it back (as UTF-8 when it is valid),
    // keeping this path's kind and flags; false when the key holds nothing
    // or the empty path (the path is then left as it is).
    void saveToDefaults(const char* key);
    bool loadFromDefaults(const char* key);

    // ---- relative paths ----
    // result := target relative to baseFolder: "../" groups, then folder
    // names, then the target's name; baseFolder itself is the name ".".
    // False when either is missing, the base is no folder or the target is
    // not absolute. A target with no common ancestor is copied as it is.
    static bool makeRelative(FNPath& result, const FNPath* baseFolder, FPath* target);
    bool makeRelativeTo(const FNPath& baseFolder);
    // The absolute path this relative one names from baseFolder, with one
    // reference for the caller; null when this path is absolute.
    FNPath* resolveRelative(const FNPath& baseFolder);
    bool makeAbsolute(const FNPath& baseFolder);
    // The number of leading "../" groups of the directory.
    int32 countParentSteps() const;

private:
    // detectFileType's work; a probe reads the opened stream when there is
    // one, else opens the file.
    void detectType(bool probeContent, FStream* opened);

    int32 cachedSize = -1;
};
