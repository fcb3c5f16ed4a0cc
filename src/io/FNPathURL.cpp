#include <cctype>
#include <string>
#include <string_view>

#include "io/FNPath.h"
#include "io/HexDigit.h"
#include "platform/files/Volumes.h"

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

}  // namespace

// The URL escapes of FUrl keep "?" and "&" as they are, which a reader of a
// file URL takes for a query: a path escapes everything but the plainest
// characters.
bool FNPath::getURL(std::string& url)
{
    char posix[kPosixBufferSize];
    if (!getPosixPath(posix, sizeof posix) || posix[0] != '/')
        return false;
    static const char hex[] = "0123456789ABCDEF";
    url = "file://";
    for (const char* p = posix; *p; ++p)
    {
        const auto c = static_cast<unsigned char>(*p);
        if (isUnreserved(c))
            url += char(c);
        else
        {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return true;
}

bool FNPath::setURL(std::string_view url)
{
    std::string_view rest;
    // Only files of this machine: another host's path would name a file
    // here that the sender never meant.
    if (startsWith(url, "file:///"))
        rest = url.substr(7);
    else if (startsWith(url, "file://localhost/"))
        rest = url.substr(16);
    else
        return false;
    std::string posix;
    for (size_t i = 0; i < rest.size(); ++i)
    {
        const char c = rest[i];
        if (c == '?' || c == '#')
            return false;
        if (c != '%')
        {
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            posix += c;
            continue;
        }
        if (i + 2 >= rest.size())
            return false;
        const int high = hexDigitValue(rest[i + 1]);
        const int low = hexDigitValue(rest[i + 2]);
        if (high < 0 || low < 0)
            return false;
        const char decoded = char(high * 16 + low);
        // An encoded NUL would cut the path short, an encoded "/" would add
        // a folder level that the URL's text does not show.
        if (decoded == '\0' || decoded == '/')
            return false;
        posix += decoded;
        i += 2;
    }
    if (posix.empty() || posix.size() >= size_t(kPosixBufferSize))
        return false;
    // Valid UTF-8 only: the POSIX text of a path is UTF-8.
    for (size_t i = 0; i < posix.size();)
    {
        const auto c = static_cast<unsigned char>(posix[i]);
        size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
        if (extra == 4 || (extra && c < 0xC2) || (extra && i + extra >= posix.size()))
            return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(posix[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    const bool folder = posix.size() > 1 && posix.back() == '/';
    kind = folder ? kFolder : kFile;
    setPosixPath(posix.c_str());
    return true;
}

bool FNPath::setFSSpec(int16 volume, int32 parentId, const char* name, int32 nameLength)
{
    int32 searchEntries = tw::platform::kFolderIdSearchEntries;
    return setFSSpec(volume, parentId, name, nameLength, searchEntries);
}

bool FNPath::setFSSpec(int16 volume, int32 parentId, const char* name, int32 nameLength, int32& searchEntries)
{
    if (!name || nameLength <= 0 || nameLength > 63)
        return false;
    // The name comes from another program's record: it names one item in
    // the folder, never a way out of it.
    const std::string_view item(name, size_t(nameLength));
    if (item.find('\0') != std::string_view::npos || item.find('/') != std::string_view::npos || item == "." ||
        item == "..")
        return false;
    std::string folder;
    if (!tw::platform::findFolderById(volume, parentId, folder, searchEntries))
        return false;
    const int16 itemKind = kind;
    setPosixPath(folder.c_str());
    descend(FString(name, nameLength).text(), itemKind);
    return true;
}
