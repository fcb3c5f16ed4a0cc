/*
 * Turns a bundle's Info.plist into three strings and, for the icon, a POSIX path.
 * UBundleInfo::read loads the whole file within a size limit and hands the bytes to parse, which
 * runs a PropertyListReader over them and then looks up the wanted keys. The reader follows the
 * element depth and pairs a key with the string that comes right after it. iconFileOf goes through
 * read and checks the icon's name before it builds a path from it.
 */
#include "frame/UBundleInfo.h"

#include <memory>
#include <utility>
#include <vector>

#include "io/FMemoryStream.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FXmlEntities.h"
#include "io/FXmlParser.h"
#include "platform/draw/SystemIcons.h"

namespace {

// Reads the keys and strings directly inside the top dictionary.
class PropertyListReader : public FXmlParser
{
public:
    explicit PropertyListReader(FStream* stream) : FXmlParser(stream) {}

    bool startElement(const char* element, CmArray&, bool isEmpty, void*) override
    {
        // The plist element has depth 1, its dict 2 and a key 3. A dictionary nested as a value
        // sits at depth 3 and its own keys at 4, so they are not collected.
        const int32 depth = ++level;
        if (depth == 1) {
            isPropertyList = FString(element).compare("plist", 1) == 0;
        } else if (depth == 2 && isPropertyList && !sawDictionary) {
            inDictionary = FString(element).compare("dict", 1) == 0;
            sawDictionary = inDictionary;
        } else if (depth == 3 && inDictionary) {
            inKey = FString(element).compare("key", 1) == 0;
            inString = FString(element).compare("string", 1) == 0;
            text = "";
        }
        // An empty element is ended here, so level drops back and an empty string element still
        // stores an empty value for its key.
        if (isEmpty)
            endElement(element, nullptr);
        return true;
    }

    bool endElement(const char*, void*) override
    {
        const int32 depth = level--;
        if (depth == 3 && inDictionary) {
            if (inKey)
                key = text;
            else if (inString && !key.isEmpty())
                values.emplace_back(key, text);
            // A value of another type, such as an integer, clears the key too, so a later string
            // without a key is not stored under it.
            if (!inKey)
                key = "";
            inKey = inString = false;
        } else if (depth == 2) {
            inDictionary = false;
        }
        return true;
    }

    void characterData(const char* data, int32 length, void*) override
    {
        // The limit is tested before a piece is added: at length 4095 one more piece goes in
        // whole, at 4096 none does.
        if ((inKey || inString) && length > 0 && text.length() < kMaxValue) {
            FXmlTextDecoder decoder;
            const int32 written = decoder.decode(data, length);
            text.append(decoder.getText(), written);
        }
    }

    const FString* find(const char* wanted) const
    {
        // Of duplicate keys the first wins. The pointer aims into values, so it must not outlive
        // the reader.
        for (const auto& [name, value] : values)
            if (name.compare(wanted, 1) == 0)
                return &value;
        return nullptr;
    }

    bool isPropertyList = false;
    bool sawDictionary = false;

private:
    static constexpr int32 kMaxValue = 4096;
    int32 level = 0;
    bool inDictionary = false;
    bool inKey = false;
    bool inString = false;
    FString key;
    FString text;
    std::vector<std::pair<FString, FString>> values;
};

}  // namespace

bool UBundleInfo::parse(const char* data, int32 length)
{
    name = "";
    version = "";
    iconFile = "";
    if (!data || length <= 0)
        return false;
    auto* stream = new FMemoryStream(const_cast<char*>(data), length);
    PropertyListReader reader(stream);
    // Parsing starts after this reference is gone, so it relies on the reader holding the stream
    // itself.
    stream->release();
    // A document cut short (elements still open at its end) is no list.
    if (!reader.parse(nullptr) || reader.getDepth() != 0 || !reader.isPropertyList || !reader.sawDictionary)
        return false;
    if (const FString* found = reader.find("CFBundleName"))
        name = *found;
    if (const FString* found = reader.find("CFBundleVersion"))
        version = *found;
    if (const FString* found = reader.find("CFBundleIconFile"))
        iconFile = *found;
    return true;
}

bool UBundleInfo::read(FNPath& contentsFolder)
{
    FNPath file("Info.plist", contentsFolder, FPath::kFile);
    FNFileSystem* files = FNFileSystem::getInstance();
    // Without a file system the size counts as 0, so the check below also guards the use of files.
    const int64 size = files ? files->getFileSize(&file) : 0;
    if (size <= 0 || size > kMaxFileSize)
        return false;
    FStream* stream = files->openForRead(&file, 0, nullptr);
    if (!stream)
        return false;
    auto data = std::make_unique<char[]>(size_t(size));
    const bool complete = stream->readFully(data.get(), size) == size;
    files->closeStream(stream);
    return complete && parse(data.get(), int32(size));
}

std::string UBundleInfo::iconFileOf(const FNPath& bundleFolder)
{
    // The name comes from the bundle's files: one that would leave the
    // Resources folder is refused.
    FNPath contents("Contents", bundleFolder, FPath::kFolder);
    UBundleInfo info;
    if (!info.read(contents) || !tw::platform::isValidIconName(info.getIconFile().text()))
        return {};
    FNPath resources("Resources", contents, FPath::kFolder);
    FNPath iconFile(info.getIconFile().text(), resources, FPath::kFile);
    char posix[FNPath::kPosixBufferSize] = {};
    // Nothing here looks whether the icon file exists; a failed conversion gives an empty string.
    return iconFile.getPosixPath(posix, int32(sizeof(posix))) ? std::string(posix) : std::string();
}
