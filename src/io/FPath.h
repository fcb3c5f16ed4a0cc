#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "io/FFileType.h"
#include "io/IPath.h"

// A path as text rules alone know it, with no file system behind it: a name,
// the directory text that holds it (ending in '/' whenever it is built from
// parts; empty means no folder), a file type, a kind (file, folder, alias,
// package) and a hidden flag. The full text is the directory followed
// directly by the name; '/' is the only separator. Every operation reaches
// the others through virtual calls, so the native path and the URL change
// them by overriding. Components get the IPath2 face through queryInterface.
// Texts are in the application's 8-bit encoding; in Japanese a double-byte
// character is never split or taken for a separator. One thread at a time.
class FPath : public CmObject
{
    CM_REGISTERED_CLASS(FPath, CmObject)

public:
    static constexpr int16 kFile = 0;
    static constexpr int16 kFolder = 1;
    static constexpr int16 kAlias = 2;  // a link listed without being resolved
    static constexpr int16 kPackage = 3;
    static constexpr int16 kHidden = 0x0001;  // the only flag bit in use

    FPath();
    // Both texts kept as given (null = empty); no '/' is added.
    FPath(const char* name, const char* directory, int16 kind);
    // Inside the place when it is a folder, beside it otherwise.
    FPath(const char* name, const FPath& place, int16 kind);
    FPath(const char* fullText, int16 kind);
    FPath(const FPath& other);
    FPath& operator=(const FPath& other);
    ~FPath() override;

    // IPath and IPath2 answer the component face; the rest goes to CmObject.
    int32 queryInterface(const uint8* iid, void** obj) override;

    virtual void setName(const char* text);
    virtual const FString& getName() const;
    // False, out untouched, when the name has no extension; once the path
    // carries a type, only that type's extension counts.
    virtual bool getExtension(FString& out);
    virtual bool getNameWithoutExtension(FString& out, bool matchType);
    virtual bool makeUniqueName();
    virtual void setFileType(const FFileType& type);
    virtual void appendExtension(bool replace);
    virtual void detectFileType(bool probeContent);
    virtual bool isFile() const;
    virtual bool isFolder() const;
    virtual bool isAlias() const;
    virtual bool isPackage() const;
    virtual bool isPlain() const;
    // The current name becomes the last folder of the directory.
    virtual void descend(const char* child, int16 kind);
    // The last folder of the directory becomes the name; the kind becomes
    // folder whatever happens. False when there is nothing to go up to.
    virtual bool ascend();
    virtual bool isRoot();
    virtual bool isAbsolute();
    // True when this path is the folder or lies inside it; a folder "/a/b"
    // does not hold "/a/bc".
    virtual bool isDescendantOf(FPath* folder);
    virtual const FString& getDirectory() const;
    virtual bool getDirectory(FString& out);
    virtual void setDirectory(const char* text);
    virtual bool getFullPath(FString& out);
    virtual bool setFullPath(const char* text, int16 kind);
    virtual bool isCaseSensitive() const;
    virtual bool isRootPath(const char* text);

    // Completes the type first: a folder is described as "Directory", any
    // other item without identity gets one from detectFileType.
    FFileType& getFileType();
    int16 getKind() const { return kind; }
    void setKind(int16 newKind) { kind = newKind; }
    int16 getFlags() const { return flags; }
    void setFlags(int16 newFlags) { flags = newFlags; }

    // Over the directory and then the name; folds case whenever the path
    // compares without regard to case, so equal paths hash alike.
    uint32 hash(uint32 tableSize) const override;
    bool isEqual(const CmObject* other) const override;
    bool operator==(const FPath& other) const;
    bool operator!=(const FPath& other) const { return !(*this == other); }

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;

    // The component face, for code that hands the path to a component.
    IPath2* getInterface() { return &face; }

protected:
    // Position of the first character after the extension's dot, or -1.
    int32 findExtension(bool matchType) const;

    // Double-byte aware: whether a byte starts a two-byte character of the
    // application language, and the index of the last character c in text.
    static bool isLeadByte(char c);
    static int32 findLastCharacter(const char* text, char c);
    static int32 lastCharacterStart(const char* text);
    static uint32 hashText(uint32 h, const FString& text, bool foldCase, uint32 tableSize);

    FString name;
    FFileType fileType;
    int16 flags = 0;
    int16 kind = kFile;
    FString directory;

private:
    // The IPath2 face: a separate object because its methods share names
    // with the path's own operations but answer interface results.
    class Face final : public IPath2
    {
    public:
        explicit Face(FPath& owner) : path(owner) {}

        int32 queryInterface(const uint8* iid, void** obj) override;
        int32 addRef() override;
        int32 release() override;

        int32 getFullPath(char* buffer, int32 size) override;
        int32 setFullPath(const char* text, int32 kind) override;
        int32 setName(const char* name) override;
        int32 getName(char* buffer, int32 size) override;
        int32 getDirectory(char* buffer, int32 size) override;
        int32 getKind(int32* kind) override;
        int32 descend(const char* child, int32 kind) override;
        int32 ascend() override;
        int32 getFileType(PathFileTypeInfo* info) override;
        int32 setFileType(const PathFileTypeInfo* info) override;
        int32 makeUniqueName() override;
        int32 clone(IPath** copy) override;
        int32 appendExtension(int32 replace) override;
        int32 getExtension(char* buffer, int32 size) override;
        int32 getNameWithoutExtension(char* buffer, int32 size) override;

    private:
        FPath& path;
    };

    Face face{*this};
};
