#include <vector>

#include "archive/FCompressionEngine.h"
#include "archive/FCompressionStream.h"
#include "archive/FEncryptionKey.h"
#include "archive/FResourceArchive.h"
#include "archive/UFileArchiveLocalHook.h"
#include "frame/UTranslatableString.h"
#include "gui/dialogs/UProgressHook.h"
#include "io/FFileStream.h"
#include "io/FMemoryStream.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "platform/files/FileOperations.h"

// The writing side of the resource archive: new files, entry data, the
// directory, building from a folder and rebuilding in place.

namespace platform = tw::platform;

namespace {

UTranslatableString kTextAddingFile("Adding File: %s...");

constexpr int32 kCopyChunk = 65536;

}  // namespace

// ---- writing -----------------------------------------------------------------------------

bool FResourceArchive::createFile(int32 createFlags, const FUID* engineClassId)
{
    close();
    if (createFlags == kUseEngine)
        setEngine(engineClassId);
    if (!archivePath)
        return false;
    archiveStream = FNFileSystem::getInstance()->openForWrite(archivePath, 7, nullptr);
    if (!archiveStream)
        return false;
    archiveStream->byteOrder = FStreamer::kLittleEndian;
    if (archiveStream->writeRaw(kHeader, kHeaderSize) != kHeaderSize)
        return false;
    setRoot(createNode(true));
    return true;
}

int16 FResourceArchive::chooseVersion() const
{
    if (versionSetting >= 3)
        return versionSetting;
    // 32-bit records cannot hold an offset or size past 2 GiB: such an
    // archive needs 64-bit records whatever the setting says.
    if (needsWideRecords(root))
        return 3;
    return engine ? 2 : 1;
}

bool FResourceArchive::needsWideRecords(FFileArchiveNode* folder)
{
    if (!folder)
        return false;
    for (FFileArchiveNode* child = folder->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->hasNodeFlag(FFileArchiveNode::kRemoved))
            continue;
        if (child->isFolder() ? needsWideRecords(child)
                              : child->getOffset() > kVersion3Limit || child->getSize() > kVersion3Limit ||
                                    child->getUnpackedSize() > kVersion3Limit)
            return true;
    }
    return false;
}

bool FResourceArchive::writeRecords(FMemoryStream& out, FFileArchiveNode* folder, int16 version, int32& count)
{
    const bool wide = version >= 3;
    auto writeWidth = [&](int64 value) {
        return wide ? out.writeInt64(value) : out.writeInt32(static_cast<int32>(value));
    };
    auto writeRecord = [&](int32 recordFlags, int64 offset, int64 size, int64 unpacked, const FString& name) {
        bool ok = out.writeInt32(recordFlags) && writeWidth(offset) && writeWidth(size);
        if (recordFlags & FResourceEntry::kPacked)
            ok = ok && writeWidth(unpacked);
        ok = ok && out.writeRaw(name.text(), name.length() + 1) == name.length() + 1;
        ++count;
        return ok;
    };
    for (FFileArchiveNode* child = folder->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->hasNodeFlag(FFileArchiveNode::kRemoved))
            continue;
        FString name;
        child->getName(name);
        if (!isValidName(name))
            return false;  // the reader would refuse the whole archive
        if (child->isFolder()) {
            if (!writeRecord(FResourceEntry::kFolder, 0, 0, 0, name) || !writeRecords(out, child, version, count) ||
                !writeRecord(FResourceEntry::kFolder, 0, 0, 0, FString("..")))
                return false;
            continue;
        }
        auto* entry = static_cast<FResourceEntry*>(child);
        if (!writeRecord(entry->getRecordFlags() & (FResourceEntry::kFile | FResourceEntry::kPacked),
                         entry->getOffset(), entry->getSize(), entry->getUnpackedSize(), name))
            return false;
    }
    return true;
}

bool FResourceArchive::writeDirectory()
{
    if (!archiveStream || !root)
        return false;
    const int16 version = chooseVersion();
    FMemoryStream block;
    block.byteOrder = FStreamer::kLittleEndian;
    block.setSize(4096);
    block.setSize(0);
    int32 count = 0;
    if (!writeRecords(block, root, version, count))
        return false;
    const int64 directorySize = block.tell();
    if (directorySize > 0x7FFFFFFF)
        return false;
    if (version >= 2) {
        char text[FUID::kHexTextSize] = {};
        if (engine) {
            FUID classId;
            engine->getClassID(classId);
            classId.formatHex(text);
        }
        block.writeRaw(text, 32);
    }
    block.writeInt32(static_cast<int32>(directorySize));
    block.writeInt32(count);
    block.writeInt32(version == 1 ? kTrailerSizeV1 : kTrailerSize);
    block.writeInt32(ArchiveFormatDesc::magicOfVersion(version));
    if (!block.isOk())
        return false;
    // The whole block or failure: a directory cut short is no archive.
    const int64 size = block.tell();
    if (archiveStream->writeRaw(block.getData(), size) != size)
        return false;
    // Buffered bytes that cannot reach the disk fail the directory too.
    archiveStream->flush();
    if (archiveStream->isKindOf("FFileStream") && static_cast<FFileStream*>(archiveStream)->hasError())
        return false;
    return archiveStream->isOk();
}

bool FResourceArchive::writeEntryData(FStream* source, FResourceEntry* entry, UProgressHook* progress)
{
    if (!source || !entry || !archiveStream)
        return false;
    if (listener)
        listener->beforeEntry(this, entry);
    bool packed = false;
    if (engine && !entry->hasNodeFlag(FFileArchiveNode::kStoreAsIs)) {
        // Content a reader would refuse to unpack is stored as it is.
        const int64 sourceSize = source->seek(0, FStreamer::kSeekEnd);
        source->rewind();
        if (sourceSize >= 0 && sourceSize <= FCompressionStream::kMaxUnpackedSize)
            packed = (engine->getFlags() & FCompressionEngine::kEncrypts) != 0 ||
                     FCompressionStream::estimateRatio(source, engine, encoderParameter) < 1.0f;
    }
    source->rewind();
    const int64 offset = archiveStream->tell();
    entry->setOffset(offset);
    if (packed) {
        const bool ok = FCompressionStream::compress(source, archiveStream, engine, encoderParameter, progress);
        entry->setSize(archiveStream->tell() - offset);
        entry->setUnpackedSize(source->tell());
        entry->setRecordFlags(entry->getRecordFlags() | FResourceEntry::kPacked);
        return ok && archiveStream->isOk();
    }
    std::vector<uint8> buffer(kCopyChunk);
    int64 total = 0;
    bool ok = true;
    for (;;) {
        const int64 got = source->readRaw(buffer.data(), kCopyChunk);
        if (got < 0) {
            ok = false;  // a failing source is not a shorter one
            break;
        }
        if (got == 0)
            break;
        const int64 written = archiveStream->writeRaw(buffer.data(), got);
        if (written > 0)
            total += written;
        if (written != got) {
            ok = false;
            break;
        }
        if (progress) {
            progress->setValue(static_cast<int32>(total / progress->getStep()));
            if (progress->isCanceled()) {
                ok = false;
                break;
            }
        }
    }
    entry->setSize(total);
    entry->setUnpackedSize(total);
    entry->setRecordFlags(entry->getRecordFlags() & ~FResourceEntry::kPacked);
    return ok;
}

bool FResourceArchive::buildFromFolder(FPath* folder, int32 buildFlags, UProgressHook* progress,
                                       const FUID* engineClassId)
{
    FNPath* source = folder && folder->isKindOf("FNPath") ? static_cast<FNPath*>(folder) : nullptr;
    if (!source || !createFile(buildFlags & kUseEngine, engineClassId))
        return false;
    if (progress) {
        int64 total = 0;
        FNFileSystem::getInstance()->countEntries(source, false, (buildFlags & kIncludeSubFolders) != 0, &total);
        int64 step = 1;
        while (total / step > 0x7FFFFFFF)
            step *= 10;
        progress->setStep(static_cast<int32>(step));
        progress->setText("");
        progress->setMin(0);
        progress->setMax(static_cast<int32>(total / step));
        progress->setValue(0);
        progress->begin();
    }
    bool cancelled = false;
    FNPath start(*source);
    const bool added = addFolder(start, static_cast<FResourceEntry*>(root), buildFlags, progress, cancelled, 0);
    const bool written = writeDirectory();
    if (progress)
        progress->end();
    return added && written && !cancelled;
}

bool FResourceArchive::addFolder(FNPath& folder, FResourceEntry* into, int32 buildFlags, UProgressHook* progress,
                                 bool& cancelled, int32 depth)
{
    FNFileSystem* native = FNFileSystem::getInstance();
    FFileIterator* entries = native->newIterator(&folder, false);
    if (!entries)
        return false;
    bool result = true;
    while (FPath* item = entries->next()) {
        if (progress && progress->isCanceled()) {
            cancelled = true;
            break;
        }
        const FString name = item->getName();
        if (item->isFolder()) {
            if (!(buildFlags & kIncludeSubFolders) || (listener && !listener->accept(item)))
                continue;
            if (!isValidName(name) || depth + 1 > kMaxDepth) {
                result = false;  // the archive could not hold it
                continue;
            }
            FNPath sub(*item);
            auto* entry = static_cast<FResourceEntry*>(createNode(true));
            entry->setName(name.text());
            if (!addFolder(sub, entry, buildFlags, progress, cancelled, depth + 1)) {
                if (cancelled) {
                    entry->release();
                    break;
                }
                result = false;
            }
            if ((buildFlags & kSkipEmptyFolders) && countFiles(entry, false, true, nullptr) == 0)
                entry->release();
            else
                into->addChild(entry);
            continue;
        }
        if (!item->isFile() || (listener && !listener->accept(item)))
            continue;  // links are not followed into the archive
        if (!isValidName(name)) {
            result = false;
            continue;
        }
        FStream* stream = native->openForRead(item, 5, nullptr);
        if (!stream) {
            result = false;
            continue;
        }
        auto* entry = static_cast<FResourceEntry*>(createNode(false));
        entry->setName(name.text());
        if (progress)
            progress->setText(name.text());
        UFileArchiveLocalHook local(progress, progress ? progress->getValue() : 0);
        if (!writeEntryData(stream, entry, progress ? &local : nullptr)) {
            if (progress && progress->isCanceled())
                cancelled = true;
            else
                result = false;
        }
        // Empty files are left out.
        if (entry->getSize() > 0 && !cancelled)
            into->addChild(entry);
        else
            entry->release();
        native->closeStream(stream);
        if (cancelled)
            break;
    }
    entries->release();
    return result && !cancelled;
}

// ---- rebuilding --------------------------------------------------------------------------

bool FResourceArchive::copyEntries(FResourceArchive* target, FFileArchiveNode* folder, UProgressHook* progress)
{
    for (FFileArchiveNode* child = folder->getFirstChild(); child; child = child->getNextSibling()) {
        if (progress && progress->isCanceled())
            return false;
        if (child->hasNodeFlag(FFileArchiveNode::kRemoved))
            continue;
        if (child->isFolder()) {
            if (!copyEntries(target, child, progress))
                return false;
            continue;
        }
        auto* entry = static_cast<FResourceEntry*>(child);
        FPath entryPath;
        getNodePath(child, entryPath);
        FStream* stream = openForRead(&entryPath, 5, nullptr);
        if (!stream) {
            bool abort = true;
            if (listener)
                listener->entryFailed(this, entry, &abort);
            if (abort)
                return false;
            entry->setNodeFlag(FFileArchiveNode::kRemoved, true);  // left out of the new directory
            continue;
        }
        if (progress) {
            FString text(kTextAddingFile.getText());
            const int32 at = text.findText("%s");
            if (at >= 0)
                text.replace(at, 2, entry->getNameText().text());
            progress->setText(text.text());
        }
        // The entry's record describes the new file from here on; the old
        // record is kept until the copy succeeded.
        FResourceEntry copy(*entry);
        const bool ok = target->writeEntryData(stream, &copy, nullptr) && stream->isOk();
        closeStream(stream);
        if (!ok)
            return false;
        entry->setRecordFlags(copy.getRecordFlags());
        entry->setOffset(copy.getOffset());
        entry->setSize(copy.getSize());
        entry->setUnpackedSize(copy.getUnpackedSize());
        entry->setNodeFlag(FFileArchiveNode::kLocal, false);
        entry->setLocalPath(nullptr);
        if (progress)
            progress->advance(1);
    }
    return true;
}

bool FResourceArchive::rebuild(int32 rebuildFlags, FNPath* target, UProgressHook* progress)
{
    FNPath* archiveNative =
        archivePath && archivePath->isKindOf("FNPath") ? static_cast<FNPath*>(archivePath) : nullptr;
    if (!archiveNative || !archiveStream || !root)
        return false;
    if ((rebuildFlags & kUseEngine) && !engine)
        setEngine(nullptr);
    if (progress) {
        progress->setText("");
        progress->setMin(0);
        progress->setMax(countFiles(root, false, true, nullptr));
        progress->setValue(0);
        progress->begin();
    }
    FNPath temporary(*archiveNative);
    if (!target) {
        FString name("~");
        name.appendString(archiveNative->getName());
        temporary.setName(name.text());
        temporary.makeUniqueName();
    }
    FNPath* destination = target ? target : &temporary;

    bool ok = false;
    auto* rebuilt = new FResourceArchive(destination);
    FUID classId;
    if (engine)
        engine->getClassID(classId);
    if (rebuilt->createFile(engine ? kUseEngine : 0, engine && classId.isSet() ? &classId : nullptr)) {
        if (engine && (engine->getFlags() & FCompressionEngine::kEncrypts) && rebuilt->engine) {
            FEncryptionKey key;
            if (engine->getKey(key))
                rebuilt->engine->setKey(key);
        }
        rebuilt->listener = listener;
        ok = copyEntries(rebuilt, root, progress);
        if (ok) {
            // The new archive writes this archive's (updated) tree.
            FFileArchiveNode* own = root;
            FFileArchiveNode* blank = rebuilt->root;
            rebuilt->root = own;
            ok = rebuilt->writeDirectory();
            rebuilt->root = blank;
        }
        rebuilt->listener = nullptr;
        rebuilt->close();
    }
    rebuilt->release();
    FFileArchive::close();
    adoptEngine(nullptr);

    char from[FNPath::kPosixBufferSize], to[FNPath::kPosixBufferSize];
    if (!target) {
        // One atomic rename replaces the archive: a failure at any point
        // leaves the old file whole and no temporary file behind.
        if (ok && temporary.getPosixPath(from, sizeof from) && archiveNative->getPosixPath(to, sizeof to))
            ok = platform::renameItem(from, to) == platform::RenameResult::Done;
        else
            ok = false;
        if (!ok)
            FNFileSystem::getInstance()->removeFile(&temporary);
    }
    if (progress)
        progress->end();
    if (!open())
        ok = false;
    return ok;
}
