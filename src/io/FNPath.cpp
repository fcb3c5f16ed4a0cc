/*
 * Holds a path as two texts, a directory that normally ends in '/' and a name, whose plain
 * concatenation is the full path; the other operations rest on that split. Text is kept in the
 * strings' 8-bit form and converted from and to UTF-8 where it meets the system. setPosixPath
 * makes the split, and getPosixPath joins it again for the code that detects types or looks for
 * free names. Relative paths are made and resolved by climbing and descending copies of a path.
 * The archive and attribute forms store the same parts with a number that tells readers how the
 * directory was written.
 */
#include "io/FNPath.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "core/FHostClasses.h"
#include "io/FFileStream.h"
#include "io/FNFileSystem.h"
#include "platform/files/FileMetadata.h"
#include "platform/files/Folders.h"
#include "platform/system/StandardFolders.h"
#include "platform/text/UnicodeText.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"

CM_REGISTER_CLASS(FNPath, FPath, 0);

using namespace tw::platform;

namespace {

UTranslatableString kUntitled("Untitled");

// Stored with each path: the directory text already uses '/'. Readers turn backslashes into
// slashes for form 1 and leave form 2 as it is.
constexpr int32 kPathForm = 2;
constexpr int32 kMaxTextLength = 50000;  // longest text the stream form accepts

// ---- encodings at the system boundary ----

// Leaves text as it was when it is not valid UTF-8 or has no 8-bit form.
bool fromUtf8(const char* utf8, FString& text)
{
    UnicodeText* unicode = UnicodeText::createWithCString(utf8, encoding::utf8);
    if (!unicode)
        return false;
    FString converted;
    const bool done = converted.fromCFString(unicode);
    unicode->release();
    if (done)
        text = converted;
    return done;
}

std::string toUtf8(const FString& text)
{
    UnicodeText* unicode = text.createCFString();
    if (!unicode)
        return text.text();
    // Three UTF-8 bytes at most per UTF-16 unit, and the NUL.
    std::string out(static_cast<size_t>(unicode->getLength()) * 3 + 1, '\0');
    const bool done = unicode->getCString(out.data(), static_cast<int32>(out.size()), encoding::utf8);
    unicode->release();
    if (!done)
        return text.text();
    // Cuts the unused NULs off: three plain letters get a buffer of 10 bytes and end as a string
    // of 3.
    out.resize(std::strlen(out.c_str()));
    return out;
}

bool exists(const std::string& posix)
{
    ItemInfo info;
    return !posix.empty() && getItemInfo(posix.c_str(), LinkHandling::AsAlias, info);
}

bool folderExists(const std::string& posix)
{
    ItemInfo info;
    return getItemInfo(posix.c_str(), LinkHandling::Follow, info) && info.kind == ItemKind::Folder;
}

// The folder a directory text names, as the system wants it.
std::string folderOf(const FString& directory)
{
    std::string posix = toUtf8(directory);
    while (posix.size() > 1 && posix.back() == '/')
        posix.pop_back();
    return posix.empty() ? std::string("/") : posix;
}

bool ensureFolder(const std::string& posix, bool create)
{
    return folderExists(posix) || (create && createFolder(posix.c_str(), FolderAccess::Shared));
}

// ---- texts in the stream form: int32 length with the NUL (0 when empty),
// then the bytes and the NUL ----

bool writeText(FStream& stream, const FString& text)
{
    return text.isEmpty() ? stream.writeInt32(0) : stream.writeStringWithLength(text.text());
}

bool readText(FStream& stream, FString& text)
{
    int32 length = 0;
    if (!stream.readInt32(length))
        return false;
    // Zero is a valid empty text, a negative length a failure; both leave text empty.
    if (length <= 0) {
        text = "";
        return length == 0;
    }
    if (length > kMaxTextLength) {
        // Steps over the bytes of the oversized text, so that a caller reading on finds the next
        // field in place; text keeps its old value.
        stream.seek(length, FStreamer::kSeekCurrent);
        return false;
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    if (stream.readFully(bytes.data(), length) != length)
        return false;
    text = FString(bytes.c_str());
    return true;
}

// Value of the decimal digits that end text, and where they start; false
// when it does not end in a digit or the number is too large to count on.
bool trailingNumber(const FString& text, int32& start, int32& value)
{
    const char* bytes = text.text();
    int32 first = text.length();
    while (first > 0 && bytes[first - 1] >= '0' && bytes[first - 1] <= '9')
        --first;
    // Nine digits at most, so that value and the value + 1 taken by callers fit an int32. For
    // "take-07" start becomes 5 and value 7.
    if (first == text.length() || text.length() - first > 9)
        return false;
    value = 0;
    for (int32 i = first; i < text.length(); ++i)
        value = value * 10 + (bytes[i] - '0');
    start = first;
    return true;
}

FString nameWithoutExtension(const char* entryName)
{
    FPath entry(entryName, "", FPath::kFile);
    FString stem;
    entry.getNameWithoutExtension(stem, false);
    return stem;
}

void cutTo(FString& text, int32 limit)
{
    if (text.length() > limit)
        text.remove(limit);
}

// ---- component services ----

FUnknown* newNativePathFace()
{
    auto* path = new FNPath(FPath::kFile);
    return path->getInterface();
}

void offerPath()
{
    FHostClasses::addClass(IPath::iid, newNativePathFace);
}

void offerPath2()
{
    FHostClasses::addClass(IPath2::iid, newNativePathFace);
}

[[maybe_unused]] const bool providersQueued = (addStartupFunction(offerPath), addStartupFunction(offerPath2), true);

}  // namespace

// ---- construction ---------------------------------------------------------------

FNPath::FNPath(int16 pathKind) : FPath(nullptr, nullptr, pathKind) {}

FNPath::FNPath(const char* posixText, int16 pathKind) : FPath(nullptr, nullptr, pathKind)
{
    FNPath::setPosixPath(posixText);
}

FNPath::FNPath(const char* nameText, const FNPath& folder, int16 pathKind) : FPath(nameText, nullptr, pathKind)
{
    // A folder "b" in "/a/" gives the child the directory "/a/b/".
    directory = folder.directory;
    directory.appendString(folder.name);
    directory.append("/");
}

FNPath::FNPath(const char* nameText, int32 location, int16 pathKind, const char* subFolder, bool create)
    : FPath(nameText, nullptr, pathKind)
{
    setLocation(location, subFolder, create);
}

FNPath::FNPath(const FNPath& baseFolder, FPath& target) : FPath(nullptr, nullptr, kFile)
{
    makeRelative(*this, &baseFolder, &target);
}

FNPath::FNPath(const FNPath& other) : FPath(other), cachedSize(other.cachedSize) {}

// A size of -1 means none is known; getCachedSize shows it as 0. Paths of another class have no
// such field to copy.
FNPath::FNPath(const FPath& other)
    : FPath(other), cachedSize(other.isKindOf("FNPath") ? static_cast<const FNPath&>(other).cachedSize : -1)
{
}

FNPath& FNPath::operator=(const FNPath& other)
{
    return *this = static_cast<const FPath&>(other);
}

FNPath& FNPath::operator=(const FPath& other)
{
    // The flags belong to this object and survive the assignment, and cachedSize keeps its value
    // too, unlike in the copy constructors.
    const int16 keptFlags = flags;
    FPath::operator=(other);
    flags = keptFlags;
    return *this;
}

CmObject* FNPath::clone() const
{
    return new FNPath(*this);
}

// ---- comparison -------------------------------------------------------------------

bool FNPath::operator==(const FNPath& other) const
{
    // Mode 2 ignores case, so "/A/b" equals "/a/B". The kind is not compared: a file and a folder
    // with the same text are equal.
    return directory.compareString(other.directory, 2) == 0 && name.compareString(other.name, 2) == 0;
}

bool FNPath::isEqual(const CmObject* other) const
{
    return other && other->isKindOf("FNPath") && *this == *static_cast<const FNPath*>(other);
}

int32 FNPath::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("FNPath"))
        return -1;
    const auto& path = *static_cast<const FNPath*>(other);
    const int32 byDirectory = directory.compareString(path.directory, 2);
    return byDirectory != 0 ? byDirectory : name.compareString(path.name, 2);
}

uint32 FNPath::hash(uint32 tableSize) const
{
    // Folded like the comparison, so paths that are equal land together.
    return hashText(hashText(0, directory, true, tableSize), name, true, tableSize);
}

// ---- POSIX text ---------------------------------------------------------------------

void FNPath::setPosixPath(const char* text)
{
    if (!text)
        return;
    if (text[0] == '/' && text[1] == 0) {
        directory = "/";
        name = "";
        return;
    }
    FString copy(text);
    fromUtf8(text, copy);
    // Looks for the start of the last character rather than the last byte, so that the second byte
    // of a two-byte character is not taken for a slash.
    const int32 last = lastCharacterStart(copy.text());
    if (last >= 0 && copy.text()[last] == '/')
        copy.remove(last);
    // A root such as a mounted archive's becomes a folder without a name, and its directory is
    // kept without the slash cut above.
    if (isRootPath(copy.text())) {
        directory = copy;
        kind = kFolder;
        name = "";
        return;
    }
    // "/Users/me/a.txt" splits after index 9 into "/Users/me/" and "a.txt"; "/tmp" into "/" and
    // "tmp"; "notes" has no slash and gets an empty directory, which makes it relative. An empty
    // text ends as the root.
    const int32 slash = findLastCharacter(copy.text(), '/');
    if (slash <= 0 && (slash == 0 || copy.isEmpty())) {
        name = copy.isEmpty() ? FString() : copy.subString(1);
        directory = "/";
    } else if (slash > 0) {
        name = copy.subString(slash + 1);
        directory = copy.subString(0, slash + 1);
    } else {
        name = copy;
        directory = "";
    }
}

bool FNPath::getPosixPath(char* buffer, int32 size)
{
    if (!buffer || size <= 0)
        return false;
    FString full;
    const std::string posix = getFullPath(full) ? toUtf8(full) : std::string();
    // The length counts UTF-8 bytes with the NUL, and a buffer larger than kPosixBufferSize gains
    // nothing. A path is never cut short: "/tmp" fits 5 bytes, with 4 the buffer gets an empty
    // text and the call fails.
    const size_t room = static_cast<size_t>(std::min(size, kPosixBufferSize));
    if (posix.size() + 1 > room) {
        buffer[0] = 0;
        return false;
    }
    std::memcpy(buffer, posix.c_str(), posix.size() + 1);
    return true;
}

bool FNPath::getFullPath(FString& out)
{
    // Joined in a local string, so out may be this path's own name or directory.
    FString full = directory;
    full.appendString(name);
    out = full;
    return true;
}

bool FNPath::setFullPath(const char* text, int16 pathKind)
{
    kind = pathKind;
    setPosixPath(text);
    return true;
}

bool FNPath::isCaseSensitive() const
{
    return false;
}

bool FNPath::isRootPath(const char* text)
{
    // Mounted archives have roots of their own; the file system knows them.
    if (FNFileSystem* system = FNFileSystem::getInstance())
        return system->isRootPath(text);
    return text && text[0] == '/' && text[1] == 0;
}

bool FNPath::isAbsolute()
{
    if (directory.length() > 2 && directory.compareN("..", 2, 1) == 0)
        return false;
    return !directory.isEmpty() && directory.text()[0] == '/';
}

// ---- names and types ----------------------------------------------------------------

bool FNPath::makeValidName(char replacement)
{
    // The name follows the file system's rule; the directory keeps its
    // separators and loses only the wildcards.
    if (FNFileSystem* system = FNFileSystem::getInstance())
        system->makeValidFileName(name, replacement);
    replaceFileNameWildcards(directory, replacement);
    return true;
}

int32 FNPath::getCachedSize() const
{
    return cachedSize == -1 ? 0 : cachedSize;
}

// Tries the name as it is, then with a counter of at least two digits before the extension, until
// no item of that name is found. It creates nothing, so the name is free only as of the last
// check.
bool FNPath::makeUniqueName()
{
    if (name.isEmpty())
        name = kUntitled.getText();
    char posix[kPosixBufferSize];
    if (!getPosixPath(posix, sizeof posix) || !exists(posix))
        return true;

    FString extension;
    const bool hasExtension = getExtension(extension);
    FString base;
    getNameWithoutExtension(base, false);
    if (base.isEmpty())
        base = "file";

    int32 counter = 1;
    int32 digits = 0;
    int32 value = 0;
    // Goes on from a number the name already carries: "take-07" leaves "take" with counter 8 and
    // gives "take-08". "take7" has no hyphen, stays whole and gives "take7-01".
    if (trailingNumber(base, digits, value) && digits > 0 && base.text()[digits - 1] == '-') {
        counter = value + 1;
        base.remove(digits - 1);
    }
    // Room kept for the suffix: four characters for '-', two digits and '.', beside the extension,
    // or three without one. Above 100 two more are held back for longer numbers.
    const auto limitFor = [&](int32 count) {
        const int32 limit = hasExtension ? kPosixBufferSize - 4 - extension.length() : kPosixBufferSize - 3;
        return count > 100 ? limit - 2 : limit;
    };
    cutTo(base, limitFor(counter));

    bool scanned = false;
    for (;;) {
        FString candidate = base;
        FString suffix;
        if (hasExtension)
            suffix.format("-%02d.%s", counter, extension.text());
        else
            suffix.format("-%02d", counter);
        candidate.appendString(suffix);
        name = candidate;
        ++counter;
        if (!getPosixPath(posix, sizeof posix) || !exists(posix))
            return true;
        // Folders just count upwards; for files the parent folder is searched once, after the
        // first numbered name proved taken.
        if (isFolder() || scanned)
            continue;

        // Numbers well past the one tried may be taken already: find the
        // highest in use among the names that start like this one.
        FNPath parent(*this);
        parent.ascend();
        char folder[kPosixBufferSize];
        int32 highest = 0;
        if (parent.getPosixPath(folder, sizeof folder)) {
            FolderReader reader(folder);
            while (const char* entry = reader.next()) {
                FString entryName(entry);
                fromUtf8(entry, entryName);
                const int32 span = std::min(base.length(), entryName.length());
                int32 differs = -1;
                for (int32 i = 0; i < span && differs < 0; ++i) {
                    if (FTypes::charToLower(base.text()[i]) != FTypes::charToLower(entryName.text()[i]))
                        differs = i;
                }
                // A difference within the last three characters of base is let through: for "take"
                // the name "tape-30" differs at index 2, which is not below 1, and so counts. Such
                // a near match can only raise the highest number.
                if (differs >= 0 && differs < base.length() - 3)
                    continue;
                int32 start = 0;
                // One past the number found: with "take-01" to "take-40" in the folder, highest
                // ends at 41 and "take-41" is tried next.
                if (trailingNumber(nameWithoutExtension(entryName.text()), start, value))
                    highest = std::max(highest, value + 1);
            }
        }
        if (highest > 0) {
            counter = highest;
            // A larger counter may need more digits, so base is cut again to the limit that goes
            // with it.
            cutTo(base, limitFor(counter));
        }
        scanned = true;
    }
}

void FNPath::appendExtension(bool replace)
{
    if (findExtension(true) > 0 && fileType.isDefined())
        return;
    const FString extension = fileType.getDosType();
    if (replace) {
        // The position lies just behind the dot: in "song.wav" it is 5, so cutting at 4 leaves
        // "song".
        const int32 position = findExtension(false);
        if (position > 0)
            name.remove(position - 1);
    }
    cutTo(name, kPosixBufferSize - 1 - extension.length());
    name.append(".");
    name.appendString(extension);
}

void FNPath::detectFileType(bool probeContent)
{
    detectType(probeContent, nullptr);
}

const FFileType& FNPath::getFileTypeFrom(FStream* opened)
{
    if (isFolder() || fileType.isDefined())
        return getFileType();
    detectType(true, opened);
    return fileType;
}

void FNPath::detectType(bool probeContent, FStream* opened)
{
    fileType.clear();
    if (isFolder())
        return;
    char posix[kPosixBufferSize];
    const bool named = getPosixPath(posix, sizeof posix);
    FString extension;
    const bool hasExtension = getExtension(extension);
    FFileType* found = hasExtension ? FFileType::findByExtension(extension.text()) : nullptr;
    // Opening hands the stream this path's type, which asks for detection
    // again: the inner round must not probe once more.
    static thread_local bool probing = false;
    if (!found && probeContent && named && !probing) {
        if (opened) {
            // The caller's stream is put back where it stood, so that reading can go on as if
            // nothing had been looked at.
            const int64 position = opened->tell();
            found = FFileType::detect(opened);
            opened->seek(position, FStreamer::kSeekSet);
        } else {
            FNFileSystem* system = FNFileSystem::getInstance();
            probing = true;
            if (FStream* stream = system ? system->openForRead(this, FFileStream::kModeDescriptor, nullptr) : nullptr) {
                found = FFileType::detect(stream);
                system->closeStream(stream);
            }
            probing = false;
        }
    }
    if (found) {
        setFileType(*found);
    } else {
        if (hasExtension)
            extension.toLower();
        else
            extension = "???";
        fileType.setDosType(extension.text());
        fileType.setUnixType(extension.text());
    }

    ItemInfo info;
    if (name.isEmpty() || !named || !getItemInfo(posix, LinkHandling::Follow, info))
        return;
    if (info.package)
        kind = kPackage;
    if (info.invisible)
        flags = static_cast<int16>(flags | kHidden);
    uint32 type = 0;
    uint32 creator = 0;
    getTypeAndCreator(posix, type, creator);
    fileType.setMacType(type);
}

// ---- standard locations -------------------------------------------------------------

bool FNPath::setLocation(int32 location, const char* subFolder, bool create)
{
    // An application's controller keeps the folders it found at start-up;
    // without one (a tool, a test) they come from the platform each time.
    if (location >= kPreferencesFolder && location <= kUnusedFolder && UController::hasKeptFolders()) {
        FNPath& kept = location == kPreferencesFolder ? UController::getPreferencesFolder()
                       : location == kTemporaryFolder  ? UController::getTemporaryFolder()
                       : location == kContentsFolder   ? UController::getContentsFolder()
                                                       : UController::getExtraFolder();
        // An empty kept folder falls through to the platform lookup, except for kUnusedFolder,
        // which then stands for "/".
        if (!kept.getDirectory().isEmpty() || location == kUnusedFolder) {
            directory = kept.getDirectory().isEmpty() ? FString("/") : kept.getDirectory();
            // The directory is settled, and the reset keeps the platform lookup below from
            // replacing it.
            location = 0;
        }
    }
    if (location >= kPreferencesFolder && location <= kUnusedFolder) {
        FString folder;
        if (location != kUnusedFolder) {
            char posix[kPosixBufferSize];
            const StandardFolder which = location == kPreferencesFolder ? StandardFolder::Preferences
                                         : location == kTemporaryFolder ? StandardFolder::Temporary
                                                                        : StandardFolder::BundleContents;
            if (!getStandardFolder(which, posix, sizeof posix))
                return false;
            folder = posix;
            fromUtf8(posix, folder);
        }
        folder.append("/");
        directory = folder;
    }
    if (!ensureFolder(folderOf(directory), create))
        return false;
    if (!subFolder || !*subFolder)
        return true;
    directory.append(subFolder);
    // With create off a missing subfolder is no failure: the path is formed and the call succeeds.
    // The folder above it has been checked before, so it exists when this one is created.
    if (create && !ensureFolder(folderOf(directory), true))
        return false;
    directory.append("/");
    return true;
}

// ---- relative paths -------------------------------------------------------------------

bool FNPath::makeRelative(FNPath& result, const FNPath* baseFolder, FPath* target)
{
    if (!baseFolder || !target || !baseFolder->isFolder() || !target->isAbsolute())
        return false;
    const FNPath whole(*target);
    const auto finish = [&](const FString& folderText, const FString& nameText) {
        result.directory = folderText;
        result.name = nameText;
        result.kind = target->getKind();
        result.fileType = target->getFileType();
        return true;
    };
    // A folder relative to itself is "." in an empty directory; resolveRelative reads that name
    // back as the folder.
    if (whole == *baseFolder)
        return finish(FString(), FString("."));

    FNPath t(*target);
    t.ascend();
    const bool targetAtRoot = t.isRoot();
    FString relative;
    if (t != *baseFolder) {
        // Moves the target up a level at a time, collecting the names passed, and for each level
        // climbs from the base to look for it. For "/a/b/c.txt" seen from "/a/d", t goes from
        // "/a/b" to "/a" with "b/" collected; the base reaches "/a" after one step, which puts
        // "../" in front: "../b/" and "c.txt".
        for (bool found = false; !found;) {
            if (!targetAtRoot) {
                FString step = t.name;
                step.append("/");
                relative.insertString(0, step);
                // No common folder is left, as with two different roots, so the absolute path is
                // the answer.
                if (!t.ascend())
                    return finish(target->getDirectory(), target->getName());
            }
            FNPath b(*baseFolder);
            for (int32 ups = 0;; ++ups) {
                if (t == b) {
                    for (int32 i = 0; i < ups; ++i)
                        relative.insert(0, "../");
                    found = true;
                    break;
                }
                // The base has run out of parents. The outer loop goes on with the next higher
                // target folder, unless the target already lies at a root and has none.
                if (b.isRoot()) {
                    if (targetAtRoot)
                        return finish(target->getDirectory(), target->getName());
                    break;
                }
                b.ascend();
            }
        }
    }
    return finish(relative, target->getName());
}

bool FNPath::makeRelativeTo(const FNPath& baseFolder)
{
    FNPath result;
    if (!isAbsolute() || !makeRelative(result, &baseFolder, this))
        return false;
    *this = result;
    return true;
}

// Works on a copy of the base; the caller owns the result and must release it. An absolute path
// has nothing to resolve and gives null.
FNPath* FNPath::resolveRelative(const FNPath& baseFolder)
{
    if (isAbsolute())
        return nullptr;
    auto* resolved = new FNPath(baseFolder);
    resolved->setFileType(fileType);
    const char* text = directory.text();
    int32 position = 0;
    const int32 length = directory.length();
    // Steps over "../" three characters at a time. With "../../img/" and "a.png" against "/w/p/q",
    // two climbs reach "/w", then "img" and "a.png" are descended into: "/w/img/a.png".
    while (length - position > 2 && text[position] == '.' && text[position + 1] == '.') {
        resolved->ascend();
        position += 3;
    }
    if (name.compare(".", 1) == 0)
        return resolved;
    if (name.compare("..", 1) == 0) {
        resolved->ascend();
        return resolved;
    }
    while (position < length) {
        int32 end = position;
        // Two-byte characters are passed whole, so that their second byte is not mistaken for a
        // slash; the bound keeps a lead byte at the very end from running past the text.
        while (end < length && text[end] != '/')
            end += isLeadByte(text[end]) && end + 1 < length ? 2 : 1;
        if (end > position)
            resolved->descend(FString(text + position, end - position).text(), kFolder);
        position = end + 1;
    }
    resolved->descend(name.text(), kind);
    return resolved;
}

bool FNPath::makeAbsolute(const FNPath& baseFolder)
{
    FNPath* resolved = resolveRelative(baseFolder);
    if (!resolved)
        return false;
    *this = *resolved;
    resolved->release();
    return true;
}

int32 FNPath::countParentSteps() const
{
    int32 steps = 0;
    // Counts just the leading steps, with the test resolveRelative climbs by: "../../img/" gives
    // 2.
    const char* text = directory.text();
    for (int32 position = 0; directory.length() - position > 2 && text[position] == '.' && text[position + 1] == '.';
         position += 3)
        ++steps;
    return steps;
}

// ---- persistence ----------------------------------------------------------------------

bool FNPath::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    // The order is the format: readArchive takes name, type, form, kind and directory in the same
    // sequence. The chain stops at the first part that fails.
    const bool written = writeText(*stream, name) && fileType.writeArchive(archive) && stream->writeInt32(kPathForm) &&
                         stream->writeInt16(kind) && writeText(*stream, directory);
    if (!written)
        archive.setError(FArchive::kStreamFailed);
    return archive.getError() == FArchive::kNoError;
}

bool FNPath::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !readText(*stream, name)) {
        directory = "";
        return true;
    }
    // A type that does not read is no reason to give up the path: its
    // fields stay as they were and the archive reads on, as clean as before.
    const bool cleanBefore = archive.getError() == FArchive::kNoError;
    if (!fileType.readArchive(archive) && cleanBefore)
        archive.clearError();
    int32 form = -1;
    if (!stream->readInt32(form))
        form = -1;
    stream->readInt16(kind);
    directory = "";
    if (form == 1 || form == 2) {
        readText(*stream, directory);
        if (form == 1)
            directory.replaceChar('\\', '/');
    } else if (form == 0) {
        // A classic volume and folder number: nothing on this system can
        // find that place again, so only the bytes are consumed.
        uint8 location[2 + 4 + 2 + 32];
        stream->readFully(location, sizeof location);
    }
    // getFullPath joins the parts without a separator: "/a/b" and "c" would become "/a/bc". A
    // directory without a name, such as an archive root, is left as it is.
    if (!directory.isEmpty() && directory.text()[directory.length() - 1] != '/' && !name.isEmpty())
        directory.append("/");
    return true;
}

bool FNPath::storeAttributes(FAttributes& attributes)
{
    attributes.setString("Name", name);
    // Parts that hold their default are left out; restoreAttributes sets the directory empty and
    // the kind to kFile before it looks for them.
    if (!directory.isEmpty())
        attributes.setString("Path", directory);
    if (kind != kFile)
        attributes.setInt("Type", kind);
    if (!isFolder() && fileType.isDefined()) {
        auto* type = new FAttributes;
        fileType.storeAttributes(*type);
        attributes.setObject("FileType", type, true);
    }
    attributes.setInt("PathType", kPathForm);
    return true;
}

bool FNPath::restoreAttributes(FAttributes& attributes)
{
    if (!attributes.contains("Name"))
        return true;
    attributes.getString("Name", name);
    kind = kFile;
    attributes.getInt("Type", kind);
    if (!isFolder()) {
        if (FAttributes* type = attributes.getMember("FileType"))
            fileType.restoreAttributes(*type);
    }
    directory = "";
    attributes.getString("Path", directory);
    // Attributes without "PathType" count as form 1, so a stored "a\b" is read as "a/b" and, when
    // there is a name, closed to "a/b/".
    int32 form = 1;
    attributes.getInt("PathType", form);
    if (form == 1)
        directory.replaceChar('\\', '/');
    if (!directory.isEmpty() && directory.text()[directory.length() - 1] != '/' && !name.isEmpty())
        directory.append("/");
    return true;
}
