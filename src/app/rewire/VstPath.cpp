/*
 * Keeps a path or URL as plain text in one 1024-byte buffer per object and edits it by string
 * operations. Most edits copy the text into a std::string, rebuild it there and store it through
 * setString, the one place where text enters the buffer and is cut to 1023 bytes. Questions about
 * the disk go to the object behind getVstFileSystem, while saving and loading go through a
 * VstFileStream. The file-level atomics count objects and remember a failed allocation for the
 * whole process.
 */
#include "app/rewire/VstPath.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/rewire/VstFileStream.h"

namespace {

std::atomic<int32> gLiveObjects{0};
std::atomic<int32> gAllocatedObjects{0};
std::atomic<bool> gAllocationFailed{false};

// Copies text into buffer (size bytes), cut and always terminated.
void copyBounded(char* buffer, int32 size, const char* text)
{
    if (!buffer || size <= 0)
        return;
    size_t length = text ? std::strlen(text) : 0;
    // The cut counts bytes, so it can split a multi-byte character: "abcdef" into size 4 leaves
    // "abc" and the terminator.
    if (length > size_t(size - 1))
        length = size_t(size - 1);
    if (length > 0)
        std::memcpy(buffer, text, length);
    buffer[length] = 0;
}

void copyBounded(char* buffer, int32 size, const std::string& text)
{
    copyBounded(buffer, size, text.c_str());
}

}  // namespace

// --- VstPlugObject ---

VstPlugObject::VstPlugObject()
{
    ++gLiveObjects;
    // Never decremented, so this total minus the live count is the number of objects already
    // destroyed.
    ++gAllocatedObjects;
}

VstPlugObject::~VstPlugObject()
{
    --gLiveObjects;
}

int32 VstPlugObject::retain()
{
    return ++refCount;
}

int32 VstPlugObject::release()
{
    // The count is kept in a local because the member no longer exists after delete this.
    int32 count = --refCount;
    if (count == 0)
        delete this;
    return count;
}

int32 VstPlugObject::getLiveObjectCount()
{
    return gLiveObjects.load();
}

int32 VstPlugObject::getAllocatedObjectCount()
{
    return gAllocatedObjects.load();
}

bool VstPlugObject::hasAllocationFailed()
{
    return gAllocationFailed.load();
}

void VstPlugObject::noteAllocationFailure()
{
    gAllocationFailed = true;
}

// --- VstPath ---

VstPath::VstPath(const char* initial)
{
    setPath(initial);
}

VstPath::~VstPath()
{
    delete[] text;
}

char* VstPath::buffer()
{
    if (!text)
    {
        // The trailing () zero-fills the buffer, so it reads as an empty string before the first
        // copy. It is then reused until the destructor frees it.
        text = new (std::nothrow) char[kMaxPathSize]();
        if (!text)
            noteAllocationFailure();
    }
    return text;
}

void VstPath::setString(const char* newText)
{
    if (!newText)
    {
        // Clearing keeps the buffer for reuse, and a path that never held text allocates nothing.
        if (text)
            text[0] = 0;
        return;
    }
    if (char* target = buffer())
    {
        // The source may be this path's own text.
        std::string copy(newText);
        copyBounded(target, kMaxPathSize, copy);
    }
}

void VstPath::copyString(char* target, int32 size) const
{
    copyBounded(target, size, getString());
}

const char* VstPath::getString() const
{
    return text ? text : "";
}

int32 VstPath::getForm(const char* candidate) const
{
    if (!candidate)
        return 2;
    if ((candidate[0] == '\\' && candidate[1] == '\\') ||
        (std::isalpha(static_cast<unsigned char>(candidate[0])) && candidate[1] == ':'))
        return 1;
    if (candidate[0] == '/' || std::strstr(candidate, "://"))
        return 3;
    return 2;
}

void VstPath::setPath(const char* newText)
{
    if (!newText)
    {
        setString(nullptr);
        return;
    }
    if (getForm(newText) == 1)
    {
        // "C:\Audio\kick.wav" becomes "/Audio/kick.wav". Form 1 guarantees two characters, so the
        // offset stays inside the text.
        std::string converted(newText + 2);
        for (char& c : converted)
            if (c == '\\')
                c = '/';
        setString(converted.c_str());
        return;
    }
    // Forms 3 and 2 (a file record is a POSIX path here).
    setString(newText);
}

bool VstPath::isEqual(const VstPath& other) const
{
    return std::strcmp(getString(), other.getString()) == 0;
}

bool VstPath::isEmpty() const
{
    return getString()[0] == 0;
}

void VstPath::getName(char* target, int32 size) const
{
    const char* path = getString();
    const char* slash = std::strrchr(path, '/');
    copyBounded(target, size, slash ? slash + 1 : path);
}

void VstPath::setName(const char* name)
{
    std::string path = getString();
    size_t slash = path.rfind('/');
    // Everything up to the last slash stays: "/a/b.wav" with "c.wav" gives "/a/c.wav", and a null
    // name leaves "/a/".
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + (name ? name : "");
    setString(path.c_str());
}

void VstPath::copyTo(VstPath& other) const
{
    other.setString(getString());
}

// Stores the text without the form conversion of setPath. Null is refused and leaves the old text,
// whereas setString clears it.
bool VstPath::set(const char* newText)
{
    if (!newText)
        return false;
    setString(newText);
    return true;
}

void VstPath::append(const char* component)
{
    std::string path = getString();
    // An empty path gets no slash, so appending to it does not turn a relative name into an
    // absolute one.
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += component ? component : "";
    setString(path.c_str());
}

// A file and its folder lead to the same place: "/a/b/c" and "/a/b/" both become "/a/". The path
// stays unchanged when fewer than three characters or too few slashes are present, as with "/ab".
void VstPath::toParent()
{
    std::string path = getString();
    if (path.size() < 3)
        return;
    if (path.back() == '/')
        path.pop_back();
    else
    {
        size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            return;
        path.resize(slash);
    }
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return;
    path.resize(slash + 1);
    setString(path.c_str());
}

void VstPath::prepend(const char* component)
{
    std::string path = std::string(component ? component : "") + "/" + getString();
    setString(path.c_str());
}

bool VstPath::createFolder(const char* component)
{
    // The path itself moves to the new folder and stays there even if creating it fails.
    append(component);
    std::string path = getString();
    if (path.empty() || path.back() != '/')
        append("");
    // By now a non-empty path has had its closing slash added through the empty component.
    return getVstFileSystem().createFolder(*this);
}

bool VstPath::exists() const
{
    return !isEmpty() && getVstFileSystem().exists(*this);
}

bool VstPath::makeUnique()
{
    // A free or empty path is left as it is and counts as success.
    if (!exists())
        return true;
    std::string path = getString();
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = path.substr(folder.size());
    // A name without a dot (or with one only in front) has no extension: the
    // counter goes at its end.
    size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    // With "/a/kick.wav" taken, this tries "/a/kick1.wav", then "/a/kick2.wav"; ".cfg" becomes
    // ".cfg1". Each try overwrites the path, so after a failure it may hold the last candidate
    // instead of the original. No file is created.
    for (int32 counter = 1; counter < 100000; ++counter)
    {
        char unique[kMaxPathSize];
        int written = std::snprintf(unique, sizeof(unique), "%s%d%s", base.c_str(), int(counter), extension.c_str());
        // snprintf returns the full length even when it cuts. Giving up here keeps setString from
        // cutting the counter or extension off and testing a different name.
        if (written < 0 || folder.size() + size_t(written) >= size_t(kMaxPathSize))
            return false;
        setString((folder + unique).c_str());
        if (!exists())
            return true;
    }
    return false;
}

int32 VstPath::getStringSize() const
{
    // Includes the terminator, so "/a" gives 3; an empty path reports the full buffer size
    // instead.
    return isEmpty() ? kMaxPathSize : int32(std::strlen(getString())) + 1;
}

int64 VstPath::getCatalogValue() const
{
    return isEmpty() ? 0 : getVstFileSystem().getCatalogValue(*this);
}

bool VstPath::isCatalogValueGreater(const VstPath& other) const
{
    // Equal times give false. An existing item compares greater than a missing one, whose value is
    // 0.
    return !isEmpty() && !other.isEmpty() && other.getCatalogValue() < getCatalogValue();
}

bool VstPath::writeTo(VstFileStream& stream) const
{
    return stream.writeString(getString(), true);
}

bool VstPath::readFrom(VstFileStream& stream)
{
    int64 start = stream.tell();
    if (!readFromRaw(stream))
        return false;
    // The raw read takes up to 1024 bytes and usually runs past the text, so the stream is set
    // just behind its zero byte: "/a/b" read at 100 continues at 105.
    return stream.seek(start + int64(std::strlen(getString())) + 1, 0);
}

bool VstPath::readFromRaw(VstFileStream& stream)
{
    // Zero-filled, so a short read near the end of the stream is still terminated.
    char raw[kMaxPathSize + 1] = {};
    int64 count = stream.readItems(raw, 1, kMaxPathSize);
    if (count <= 0)
        return false;
    raw[kMaxPathSize - 1] = 0;  // at most 1023 bytes of text, whatever was read
    setString(raw);
    return true;
}

bool VstPath::isUrl() const
{
    return std::strstr(getString(), "://") != nullptr;
}

void VstPath::getScheme(char* target, int32 size) const
{
    std::string path = getString();
    size_t mark = path.find("://");
    copyBounded(target, size, mark == std::string::npos ? std::string() : path.substr(0, mark));
}

void VstPath::getHost(char* target, int32 size) const
{
    std::string path = getString();
    size_t mark = path.find("://");
    if (mark == std::string::npos)
    {
        copyBounded(target, size, "");
        return;
    }
    std::string rest = path.substr(mark + 3);
    // Without a later slash, find returns npos and the whole rest is the host. A port stays part
    // of it.
    copyBounded(target, size, rest.substr(0, rest.find('/')));
}

bool VstPath::setHost(const char* host)
{
    if (!isUrl())
        return false;
    char scheme[kMaxPathSize];
    char urlPath[kMaxPathSize];
    getScheme(scheme, kMaxPathSize);
    getUrlPath(urlPath, kMaxPathSize);
    std::string rebuilt = std::string(scheme) + "://" + (host ? host : "") + "/" + urlPath;
    setString(rebuilt.c_str());
    return true;
}

void VstPath::getUrlPath(char* target, int32 size) const
{
    std::string path = getString();
    size_t mark = path.find("://");
    if (mark == std::string::npos)
    {
        copyBounded(target, size, "");
        return;
    }
    size_t slash = path.find('/', mark + 3);
    // The slash after the host is left out, which is why setHost puts it back.
    copyBounded(target, size, slash == std::string::npos ? std::string() : path.substr(slash + 1));
}

bool VstPath::makeLegalName(char* name)
{
    if (!name)
        return false;
    bool changed = false;
    bool leading = true;
    for (char* c = name; *c; ++c)
    {
        unsigned char byte = static_cast<unsigned char>(*c);
        // The unsigned byte keeps values from 128 up, such as UTF-8 text, out of the control
        // range. Spaces count only before the first other character: "  a b" becomes "__a b".
        bool replace = (leading && byte == ' ') || byte < 32 || std::strchr("/\\:*?\">|<'", byte) != nullptr;
        if (byte != ' ')
            leading = false;
        if (replace)
        {
            *c = '_';
            changed = true;
        }
    }
    return changed;
}

// --- VstUrl ---

VstUrl::VstUrl(const char* initial)
{
    // The base is default-constructed, so the text never passes through the drive-path conversion.
    setString(initial);
}

void VstUrl::setPath(const char* newText)
{
    setString(newText);
}
