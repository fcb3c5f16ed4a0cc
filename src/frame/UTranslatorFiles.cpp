// Where the translator's texts come from: "translation.xml" of the Contents
// folder or of the bundle's resources, translation files a skin names,
// components' resources, and the user's language choice in "lang.cfg".
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "frame/DictionnaryParser.h"
#include "frame/UTranslator.h"
#include "gui/views/ULanguageInfo.h"
#include "gui/views/UResource.h"
#include "io/FMemoryStream.h"
#include "io/FNFileReplacement.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"

namespace {

constexpr const char* kTranslationFileName = "translation.xml";
constexpr const char* kLanguageChoiceName = "lang.cfg";
// Far beyond any real translation file; refuses to read a stray huge file.
constexpr int64 kMaxTranslationFileSize = 64 * 1024 * 1024;

// The whole file, or nothing.
bool readWholeFile(FNPath* path, std::unique_ptr<char[]>& data, int32& length)
{
    // Nothing is read without a file service or a path. The result tells whether data and length
    // are usable; after a short read both are filled, so callers must test it first.
    FNFileSystem* files = FNFileSystem::getInstance();
    if (!files || !path)
        return false;
    const int64 size = files->getFileSize(path);
    if (size <= 0 || size > kMaxTranslationFileSize)
        return false;
    FStream* stream = files->openForRead(path, 0, nullptr);
    if (!stream)
        return false;
    data = std::make_unique<char[]>(size_t(size));
    const bool complete = stream->readFully(data.get(), size) == size;
    files->closeStream(stream);
    // The cast loses nothing, since the size was checked to be at most 67,108,864.
    length = int32(size);
    return complete;
}

}  // namespace

// The order matters: the language choice is read first so that the current code is known while
// texts are parsed, and applyLanguage comes last because it looks for that code in the table the
// collecting load fills.
void UTranslator::loadTranslations()
{
    loadLanguageChoice();
    FNPath contents(kTranslationFileName, FNPath::kContentsFolder, FPath::kFile);
    // A file that stops parsing midway leaves its entries in place, and the resource is then
    // loaded on top of them. For a key in both, the file's translation stays, because the first
    // one wins.
    if (!loadTranslationFile(&contents, true)) {
        UResource resource(UResource::kText, kTranslationFileName);
        loadTranslationResource(resource, true);
    }
    applyLanguage();
}

bool UTranslator::getLanguageChoicePath(FNPath& path)
{
    path = FNPath(kLanguageChoiceName, FNPath::kPreferencesFolder, FPath::kFile);
    // An empty directory means there is no place for the file; path has been overwritten even
    // then.
    return !path.getDirectory().isEmpty();
}

void UTranslator::loadLanguageChoice()
{
    char code[2] = {0, 0};
    FNPath path;
    FNFileSystem* files = FNFileSystem::getInstance();
    if (files && getLanguageChoicePath(path)) {
        if (FStream* stream = files->fileExists(&path) ? files->openForRead(&path, 0, nullptr) : nullptr) {
            // Only the first two bytes count: a file holding "deu" gives "de", while one holding
            // just "d" is dropped whole by clearing the first byte.
            if (stream->readFully(code, 2) != 2)
                code[0] = 0;
            files->closeStream(stream);
        }
    }
    // The file is read before the lock is taken, so other threads wait only while the members
    // change.
    std::lock_guard<std::recursive_mutex> hold(lock);
    codeStorage[0] = code[0];
    codeStorage[1] = code[1];
    codeStorage[2] = 0;
    // Missing, short, or with a NUL among its two bytes: no choice.
    languageCode = std::strlen(codeStorage) == 2 ? codeStorage
                                                 : ULanguageInfo::getLanguageCode(ULanguageInfo::detectLanguage());
}

bool UTranslator::writeLanguageChoice(const char* code)
{
    FNPath path;
    if (!code || !getLanguageChoicePath(path))
        return false;
    // Replaced whole: the choice is never found half written.
    FNFileReplacement replacement(path);
    FStream* stream = replacement.open();
    if (!stream)
        return false;
    // An empty code gives two NUL bytes without reading past its terminator. loadLanguageChoice
    // later takes such a pair as no choice.
    const char bytes[2] = {code[0], code[0] ? code[1] : char(0)};
    // A short write passes false to commit, so the two bytes replace the old file only when both
    // were written.
    return replacement.commit(stream->writeRaw(bytes, 2) == 2);
}

bool UTranslator::loadTranslationFile(FNPath* path, bool collect)
{
    std::unique_ptr<char[]> data;
    int32 length = 0;
    return readWholeFile(path, data, length) && loadTranslationBuffer(data.get(), length, collect);
}

bool UTranslator::loadTranslationResource(UResource& resource, bool collect)
{
    const int32 size = resource.getSize();
    if (size <= 0)
        return false;
    FStream* stream = resource.openStream();
    if (!stream)
        return false;
    bool parsed = false;
    if (stream->isKindOf("FMemoryStream")) {
        // A memory stream is parsed in place without a copy. The length is the smaller of the two
        // sizes: a resource of 500 bytes over a stream of 480 parses 480.
        auto* memory = static_cast<FMemoryStream*>(stream);
        parsed = loadTranslationBuffer(reinterpret_cast<const char*>(memory->getData()),
                                       int32(std::min<int64>(size, memory->getSize())), collect);
    } else {
        // Other streams are copied into a buffer first, and a short read is not parsed at all.
        auto data = std::make_unique<char[]>(size_t(size));
        parsed = stream->readFully(data.get(), size) == size && loadTranslationBuffer(data.get(), size, collect);
    }
    // Released only after parsing, because the memory branch reads the stream's own bytes.
    stream->release();
    return parsed;
}

bool UTranslator::loadTranslationBuffer(const char* data, int32 length, bool collect)
{
    DictionnaryParser parser(this, data, length, collect);
    return parser.parse();
}

int32 UTranslator::loadResource(const char* bundle, const char* resourceName, const char* uniqueName)
{
    if (!resourceName)
        return 2;
    // Held from the duplicate check to the recording of the name, so two threads cannot both load
    // one unique name. The additions made while parsing take the lock again, which needs a
    // recursive mutex.
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (uniqueName) {
        for (const char* name : loadedNames)
            if (std::strcmp(name, uniqueName) == 0)
                return 0;
    }
    const FNPath bundlePath(bundle ? bundle : "", FPath::kFolder);
    UResource resource(UResource::kText, resourceName, bundle ? &bundlePath : nullptr);
    // Passing false for collect keeps a component's texts from adding languages to the table.
    if (!loadTranslationResource(resource, false))
        return 1;
    // Recorded only after success, so a failed load may be tried again under the same name. The
    // pooled copy outlives the caller's string. Without a unique name, every call parses the
    // resource anew.
    if (uniqueName)
        loadedNames.push_back(storeText(uniqueName));
    return 0;
}
