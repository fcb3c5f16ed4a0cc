#include "io/FPath.h"

#include <algorithm>
#include <cstring>

#include "frame/UTranslatableString.h"
#include "gui/views/ULanguageInfo.h"

CM_REGISTER_CLASS(FPath, CmObject, 0);

constinit const FUID IPath::iid(0xA1C994FE, 0x749E4BFD, 0xAE8F5A05, 0x5AFE8B5E);
constinit const FUID IPath2::iid(0x6A5B5808, 0x6DF24D23, 0x9BE7B86E, 0x0540D4BC);

namespace {

UTranslatableString kDirectoryDescription("Directory");

int16 kindFromInterface(int32 kind)
{
    return kind == FPath::kFolder || kind == FPath::kAlias || kind == FPath::kPackage ? static_cast<int16>(kind)
                                                                                       : FPath::kFile;
}

// Whole or not at all: a cut path would name another item.
int32 copyOut(const FString& text, char* buffer, int32 size)
{
    if (!buffer || size <= 0)
        return 1;
    if (text.length() + 1 > size) {
        buffer[0] = 0;
        return 1;
    }
    std::memcpy(buffer, text.text(), static_cast<size_t>(text.length()) + 1);
    return 0;
}

bool sameExtension(const FString& candidate, const FString& extension)
{
    return !candidate.isEmpty() && !extension.isEmpty() && candidate.compareString(extension, 2) == 0;
}

bool sameText(const FString& a, const FString& b)
{
    return a.compareString(b, 0) == 0;
}

}  // namespace

FPath::FPath() = default;

FPath::FPath(const char* nameText, const char* directoryText, int16 pathKind)
    : name(nameText ? nameText : ""), kind(pathKind), directory(directoryText ? directoryText : "")
{
}

FPath::FPath(const char* nameText, const FPath& place, int16 pathKind)
    : name(nameText ? nameText : ""), kind(pathKind), directory(place.getDirectory())
{
    if (place.isFolder()) {
        directory.appendString(place.getName());
        directory.append("/");
    }
}

FPath::FPath(const char* fullText, int16 pathKind)
{
    // Within the constructor this is FPath's own rule, as it must be for an
    // FPath; subclasses parse in their own constructors.
    FPath::setFullPath(fullText, pathKind);
}

FPath::FPath(const FPath& other)
    : CmObject(other),
      name(other.name),
      fileType(other.fileType),
      flags(other.flags),
      kind(other.kind),
      directory(other.directory)
{
}

FPath& FPath::operator=(const FPath& other)
{
    name = other.name;
    fileType = other.fileType;
    flags = other.flags;
    kind = other.kind;
    directory = other.directory;
    return *this;
}

FPath::~FPath() = default;

CmObject* FPath::clone() const
{
    return new FPath(*this);
}

int32 FPath::queryInterface(const uint8* iid, void** obj)
{
    if (obj && (IPath::iid.equals(iid) || IPath2::iid.equals(iid))) {
        addRef();
        *obj = static_cast<IPath2*>(&face);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

// ---- names and extensions ---------------------------------------------------

void FPath::setName(const char* text)
{
    name = text ? text : "";
}

const FString& FPath::getName() const
{
    return name;
}

int32 FPath::findExtension(bool matchType) const
{
    const int32 dot = findLastCharacter(name.text(), '.');
    if (dot < 0)
        return -1;
    const FString candidate = name.subString(dot + 1);
    if (matchType && fileType.isDefined()) {
        if (!sameExtension(candidate, fileType.getDosType()) && !sameExtension(candidate, fileType.getUnixType()))
            return -1;
    } else if (candidate.findChar(' ') >= 0) {
        return -1;
    }
    return dot + 1;
}

bool FPath::getExtension(FString& out)
{
    const int32 position = findExtension(true);
    if (position < 0)
        return false;
    out = name.subString(position);
    return true;
}

bool FPath::getNameWithoutExtension(FString& out, bool matchType)
{
    const int32 position = findExtension(matchType);
    out = position > 0 ? name.subString(0, position - 1) : name;
    return true;
}

bool FPath::makeUniqueName()
{
    return false;
}

void FPath::setFileType(const FFileType& type)
{
    fileType = type;
}

void FPath::appendExtension(bool) {}

void FPath::detectFileType(bool)
{
    FString extension;
    if (getExtension(extension))
        extension.toLower();
    else
        extension = "???";
    fileType.setDosType(extension.text());
    fileType.setUnixType(extension.text());
}

FFileType& FPath::getFileType()
{
    if (isFolder()) {
        if (fileType.getName().isEmpty())
            fileType.setName(kDirectoryDescription.getText());
    } else if (!fileType.isDefined()) {
        detectFileType(true);
    }
    return fileType;
}

// ---- kinds --------------------------------------------------------------------

bool FPath::isFile() const
{
    return kind == kFile;
}

bool FPath::isFolder() const
{
    return kind == kFolder;
}

bool FPath::isAlias() const
{
    return kind == kAlias;
}

bool FPath::isPackage() const
{
    return kind == kPackage;
}

bool FPath::isPlain() const
{
    return (flags & kHidden) == 0;
}

// ---- moving through folders -------------------------------------------------------

void FPath::descend(const char* child, int16 childKind)
{
    if (!directory.isEmpty() && directory.text()[lastCharacterStart(directory.text())] != '/')
        directory.append("/");
    if (!name.isEmpty()) {
        directory.appendString(name);
        directory.append("/");
    }
    name = child ? child : "";
    kind = childKind;
}

bool FPath::ascend()
{
    kind = kFolder;
    if (isRootPath(directory.text())) {
        if (name.isEmpty())
            return false;
        name = "";
        return true;
    }
    if (directory.isEmpty())
        return false;
    if (directory.length() > 1) {
        for (;;) {
            const int32 last = lastCharacterStart(directory.text());
            if (last < 1 || directory.text()[last] != '/')
                break;
            directory.remove(last);
        }
    }
    const int32 slash = findLastCharacter(directory.text(), '/');
    if (slash < 0)
        return false;
    name = directory.subString(slash + 1);
    directory.remove(slash + 1);
    return true;
}

bool FPath::isRoot()
{
    FString full = directory;
    full.appendString(name);
    return isRootPath(full.text());
}

bool FPath::isAbsolute()
{
    return directory.isEmpty() || directory.text()[0] == '/';
}

bool FPath::isDescendantOf(FPath* folder)
{
    if (!folder || !folder->isFolder())
        return false;
    FString mine;
    FString theirs;
    if (!getFullPath(mine) || !folder->getFullPath(theirs))
        return false;
    const int32 length = theirs.length();
    if (length == 0 || length > mine.length() || isCaseSensitive() != folder->isCaseSensitive())
        return false;
    if (mine.compareN(theirs.text(), length, isCaseSensitive() ? 1 : 2) != 0)
        return false;
    // The common prefix must end at a folder boundary: "/a/b" holds "/a/b/x"
    // but not "/a/bc".
    return mine.length() == length || theirs.text()[length - 1] == '/' || mine.text()[length] == '/';
}

// ---- directory and full text ------------------------------------------------------

const FString& FPath::getDirectory() const
{
    return directory;
}

bool FPath::getDirectory(FString& out)
{
    out = directory;
    return true;
}

void FPath::setDirectory(const char* text)
{
    directory = text ? text : "";
    if (!directory.isEmpty() && directory.text()[lastCharacterStart(directory.text())] != '/')
        directory.append("/");
}

bool FPath::getFullPath(FString& out)
{
    FString folder;
    if (!getDirectory(folder))
        return false;
    folder.appendString(name);
    out = folder;
    return true;
}

bool FPath::setFullPath(const char* text, int16 pathKind)
{
    kind = pathKind;
    directory = text ? text : "";
    if (isRootPath(directory.text())) {
        kind = kFolder;
        return true;
    }
    if (directory.isEmpty())
        return true;
    if (directory.text()[directory.length() - 1] == '/')
        directory.remove(directory.length() - 1);
    const int32 slash = directory.findLastChar('/');
    if (slash >= 0) {
        name = directory.subString(slash + 1);
        directory.remove(slash + 1);
    }
    return true;
}

bool FPath::isCaseSensitive() const
{
    return true;
}

bool FPath::isRootPath(const char* text)
{
    return text && text[0] == '/' && text[1] == 0;
}

// ---- comparison ---------------------------------------------------------------------

uint32 FPath::hashText(uint32 h, const FString& text, bool foldCase, uint32 tableSize)
{
    for (const char* p = text.text(); *p; ++p) {
        const char c = foldCase ? FTypes::charToUpper(*p) : *p;
        h = h * 64 + static_cast<uint32>(static_cast<int32>(static_cast<int8>(c)));
        if (tableSize != 0)
            h %= tableSize;
    }
    return h;
}

uint32 FPath::hash(uint32 tableSize) const
{
    // Equality follows the global case mode, so the hash must as well.
    const bool foldCase = FString::getCaseSensitivity() == 0;
    return hashText(hashText(0, directory, foldCase, tableSize), name, foldCase, tableSize);
}

bool FPath::isEqual(const CmObject* other) const
{
    return other && other->isKindOf("FPath") && *this == *static_cast<const FPath*>(other);
}

bool FPath::operator==(const FPath& other) const
{
    return sameText(name, other.name) && sameText(directory, other.directory);
}

bool FPath::readArchive(FArchive&)
{
    return false;
}

bool FPath::writeArchive(FArchive&)
{
    return false;
}

// ---- double-byte characters -------------------------------------------------------

bool FPath::isLeadByte(char c)
{
    if (ULanguageInfo::getLanguage() != ULanguageInfo::japanese)
        return false;
    const auto byte = static_cast<uint8>(c);
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

int32 FPath::findLastCharacter(const char* text, char c)
{
    int32 found = -1;
    for (int32 i = 0; text && text[i]; ++i) {
        if (text[i] == c)
            found = i;
        else if (isLeadByte(text[i]) && text[i + 1])
            ++i;
    }
    return found;
}

int32 FPath::lastCharacterStart(const char* text)
{
    int32 last = -1;
    for (int32 i = 0; text && text[i]; ++i) {
        last = i;
        if (isLeadByte(text[i]) && text[i + 1])
            ++i;
    }
    return last;
}

// ---- the component face -----------------------------------------------------------

int32 FPath::Face::queryInterface(const uint8* iid, void** obj)
{
    return path.queryInterface(iid, obj);
}

int32 FPath::Face::addRef()
{
    return path.addRef();
}

int32 FPath::Face::release()
{
    return path.release();
}

int32 FPath::Face::getFullPath(char* buffer, int32 size)
{
    FString text;
    if (!path.getFullPath(text)) {
        copyOut(FString(), buffer, size);
        return 1;
    }
    return copyOut(text, buffer, size);
}

int32 FPath::Face::setFullPath(const char* text, int32 newKind)
{
    path.setFullPath(text, kindFromInterface(newKind));
    return 0;
}

int32 FPath::Face::setName(const char* text)
{
    path.setName(text);
    return 0;
}

int32 FPath::Face::getName(char* buffer, int32 size)
{
    return copyOut(path.getName(), buffer, size);
}

int32 FPath::Face::getDirectory(char* buffer, int32 size)
{
    FString text;
    if (!path.getDirectory(text))
        return 1;
    return copyOut(text, buffer, size);
}

int32 FPath::Face::getKind(int32* out)
{
    if (!out)
        return 1;
    if (path.isFile())
        *out = kFile;
    else if (path.isFolder())
        *out = kFolder;
    else if (path.isAlias())
        *out = kAlias;
    else if (path.isPackage())
        *out = kPackage;
    return 0;
}

int32 FPath::Face::descend(const char* child, int32 childKind)
{
    path.descend(child, kindFromInterface(childKind));
    return 0;
}

int32 FPath::Face::ascend()
{
    path.ascend();
    return 0;
}

int32 FPath::Face::getFileType(PathFileTypeInfo* info)
{
    if (!info)
        return 1;
    const FFileType& type = path.getFileType();
    std::memset(info, 0, sizeof *info);
    info->macType = static_cast<int32>(type.getMacType());
    type.getDosType().copyTo(info->extension, 0, std::min(type.getDosType().length(), 7));
    type.getName().copyTo(info->name, 0, std::min(type.getName().length(), 63));
    return 0;
}

int32 FPath::Face::setFileType(const PathFileTypeInfo* info)
{
    if (!info)
        return 1;
    // The record's texts may fill their fields without a terminating zero.
    const FString extension(info->extension, static_cast<int32>(strnlen(info->extension, sizeof info->extension)));
    const FString description(info->name, static_cast<int32>(strnlen(info->name, sizeof info->name)));
    FFileType type(static_cast<uint32>(info->macType));
    type.setDosType(extension.text());
    type.setName(description.text());
    path.setFileType(type);
    return 0;
}

int32 FPath::Face::makeUniqueName()
{
    path.makeUniqueName();
    return 0;
}

int32 FPath::Face::clone(IPath** copy)
{
    if (!copy)
        return 1;
    CmObject* made = path.clone();
    *copy = made ? static_cast<FPath*>(made)->getInterface() : nullptr;
    return 0;
}

int32 FPath::Face::appendExtension(int32 replace)
{
    path.appendExtension((replace & 0xFF) != 0);
    return 0;
}

int32 FPath::Face::getExtension(char* buffer, int32 size)
{
    FString extension;
    if (!path.getExtension(extension)) {
        copyOut(FString(), buffer, size);
        return 1;
    }
    return copyOut(extension, buffer, size);
}

int32 FPath::Face::getNameWithoutExtension(char* buffer, int32 size)
{
    FString text;
    path.getNameWithoutExtension(text, false);
    return copyOut(text, buffer, size);
}
