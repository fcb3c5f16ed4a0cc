// The import of the binary settings file that came before the settings
// document: read once into the pool, then removed.

#include <functional>
#include <string>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "archive/FNewArchive.h"
#include "core/CmString.h"
#include "frame/UController.h"
#include "io/FMemoryStream.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"

namespace {

constexpr int32 kMagicVersion1 = 0x44454631;  // 'DEF1'
constexpr int32 kMagicVersion2 = 0x44454632;  // 'DEF2'

enum EntryType : int32
{
    kEntryInt = 0,
    kEntryObject = 1,
    kEntryFloat = 2,
    kEntryText = 3
};

// Reads one entry into the group; false when the stream gave out.
bool readEntry(FStream& stream, FNewArchive& archive, FDefaults& group)
{
    FString key;
    int32 type = -1;
    if (!key.readStream(stream) || !stream.readInt32(type))
        return false;
    switch (type) {
    case kEntryInt: {
        int32 value = 0;
        const bool read = stream.readInt32(value);
        group.setInt(key.text(), value);
        return read;
    }
    case kEntryFloat: {
        double value = 0.0;
        const bool read = stream.readDouble(value);
        group.setFloat(key.text(), value);
        return read;
    }
    case kEntryObject:
        // A class the pool does not hold is skipped by the archive's filter.
        if (CmObject* object = archive.readObject("CmObject"))
            group.setObject(key.text(), object);
        return true;
    case kEntryText:
        // A text whose CmString does not read is skipped.
        if (CmObject* text = archive.readObject("CmString")) {
            group.setString(key.text(), static_cast<CmString*>(text)->text());
            text->release();
        }
        return true;
    default:
        return true;  // no payload
    }
}

// Reads the groups into the pool; false when the stream gave out early.
bool readGroups(FStream& stream, FNewArchive& archive, const std::function<void(FDefaults*)>& insert)
{
    int32 count = 0;
    if (!stream.readInt32(count))
        return false;
    // The count is not trusted: reading stops where the file ends.
    for (int32 i = 0; i < count; ++i) {
        int32 version = 0;
        FString name;
        int32 entries = 0;
        if (!stream.readInt32(version))
            return false;
        if (version < 0)
            version = ~version;
        const bool headerRead = name.readStream(stream) && stream.readInt32(entries);
        auto* group = new FDefaults(name.text(), version);
        bool complete = headerRead;
        for (int32 e = 0; complete && e < entries; ++e)
            complete = readEntry(stream, archive, *group);
        // Groups already in the pool stay: the imported one goes after them.
        insert(group);
        if (!complete)
            return false;
    }
    return true;
}

FNPath legacyPath()
{
    FString name(UController::getApplicationTitle());
    name.append(" Defaults");
    return FNPath(name.text(), FNPath::kPreferencesFolder, FPath::kFile);
}

}  // namespace

// A file is removed only after it was read to its end without an error:
// one that is newer than this program understands, is not a legacy file at
// all, or is damaged stays where it is, so no settings are lost with it.
bool FDefaultPool::readLegacyDefaults(int32 highestVersion)
{
    FNPath path = legacyPath();
    FNFileSystem* files = FNFileSystem::getInstance();
    FStream* stream = files ? files->openForRead(&path, 0, nullptr) : nullptr;
    if (!stream)
        return legacyVersion >= 0;
    stream->byteOrder = FStreamer::kLittleEndian;

    bool imported = false;
    int32 magic = 0;
    int32 fileVersion = 0;
    bool accepted = false;
    if (stream->readInt32(magic)) {
        if (magic == kMagicVersion1)
            accepted = true;
        else if (magic == kMagicVersion2)
            accepted = stream->readInt32(fileVersion) && highestVersion >= fileVersion;
    }
    if (accepted) {
        legacyVersion = highestVersion;
        bool clean = false;
        {
            // The file is outside input: it creates only what the pool holds.
            FNewArchive archive(stream, false);
            archive.setClassFilter(isObjectClassAllowed);
            clean = readGroups(*stream, archive, [this](FDefaults* group) { insertGroup(group); });
            auto* block = new FMemoryStream;
            clean = block->readFromStream(*stream) && clean;
            clean = clean && archive.getError() == FArchive::kNoError;
            auto* state = new FAttributes;
            state->setObject("AutoSaver", block, true);
            if (pendingAutoSavers)
                pendingAutoSavers->release();
            pendingAutoSavers = state;
        }
        imported = clean;
    }
    files->closeStream(stream);
    if (imported)
        files->removeFile(&path);
    return legacyVersion >= 0;
}

void FDefaultPool::restoreLegacyAutoSavers()
{
    if (!pendingAutoSavers)
        return;
    if (CmObject* found = pendingAutoSavers->getObject("AutoSaver", "FMemoryStream")) {
        auto* block = static_cast<FMemoryStream*>(found);
        block->byteOrder = FStreamer::kLittleEndian;
        block->rewind();
        FNewArchive archive(block, false);
        int32 count = 0;
        block->readInt32(count);
        for (int32 i = 0; i < count; ++i) {
            FString className;
            int32 unused = 0;
            int32 size = 0;
            if (!className.readStream(*block) || !block->readInt32(unused) || !block->readInt32(size) || size < 0)
                break;
            const int64 start = block->tell();
            CmLinkedListIterator it(&autoSavers);
            while (CmObject* saver = it.next()) {
                if (className == FTypes::String(saver->getClassName())) {
                    saver->readArchive(archive);
                    break;
                }
            }
            // Whatever the auto-saver read, the next record starts here.
            block->seek(start + size, FStreamer::kSeekSet);
            if (start + size > block->getSize())
                break;
        }
        block->release();
    }
    pendingAutoSavers->release();
    pendingAutoSavers = nullptr;
}
