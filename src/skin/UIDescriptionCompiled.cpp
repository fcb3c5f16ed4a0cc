// The compiled form of a skin description: a binary cache of its parsed
// tree beside the user's settings, read back instead of parsing the XML
// while it is fresh.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "archive/FCompressionEngine.h"
#include "archive/FCompressionStream.h"
#include "frame/UTranslator.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/CmTime.h"
#include "io/FMemoryStream.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"
#include "skin/FBitmapNode.h"
#include "skin/FElementWords.h"
#include "skin/FHeaderNode.h"
#include "skin/FIncludeNode.h"
#include "skin/FResourcesNode.h"
#include "skin/FSchemeNode.h"
#include "skin/FSkinNode.h"
#include "skin/FTagNode.h"
#include "skin/FTagTable.h"
#include "skin/FTemplatesNode.h"
#include "skin/UIDescription.h"

namespace {

// An identifier whose four bytes in the file spell the text.
constexpr int32 fourBytes(const char (&text)[5])
{
    return int32(uint32(uint8(text[0])) | uint32(uint8(text[1])) << 8 | uint32(uint8(text[2])) << 16 |
                 uint32(uint8(text[3])) << 24);
}

constexpr int32 kMagic = fourBytes("UIDC");
constexpr int32 kVersion = 4106;
constexpr int32 kHeaderId = fourBytes("SHDR");
constexpr int32 kResourcesId = fourBytes("RSRC");
constexpr int32 kSchemeId = fourBytes("SCHM");
constexpr int32 kTemplatesId = fourBytes("TMPL");
constexpr int32 kNodeId = fourBytes("NODE");

// Records nest no deeper than a skin file may (the XML reader's own
// bound); a damaged or hostile file cannot run the reader's stack out.
constexpr int32 kMaxRecordDepth = 256;
// A whole read takes the cache file into memory; a larger file is none.
constexpr int64 kMaxCompiledFileSize = int64(512) << 20;
// No section or node has more entries than this; a larger count is damage.
constexpr int32 kMaxRecordCount = 1 << 20;

const char* currentLanguage()
{
    UTranslator* translator = UTranslator::instance();
    const char* code = translator ? translator->getLanguageCode() : nullptr;
    return code ? code : "";
}

bool writeRecord(FStream& stream, const FTagNode& node)
{
    if (!stream.writeInt32(kNodeId) || !stream.writeInt32(node.getTagIndex()) || !node.writeBinary(stream))
        return false;
    const int32 count = node.countChildren();
    if (!stream.writeInt32(count))
        return false;
    for (int32 i = 0; i < count; ++i)
        if (!writeRecord(stream, *node.getChild(i)))
            return false;
    return true;
}

// A section whose children are stored one record each after a count.
bool writeListSection(FStream& stream, int32 id, const FTagNode* section)
{
    const int32 count = section ? section->countChildren() : 0;
    if (count == 0)
        return stream.writeInt32(0);
    if (!stream.writeInt32(id) || !stream.writeInt32(count))
        return false;
    for (int32 i = 0; i < count; ++i)
        if (!writeRecord(stream, *section->getChild(i)))
            return false;
    return true;
}

// A section stored as one record of its own node.
bool writeNodeSection(FStream& stream, int32 id, const FTagNode* section, bool present)
{
    if (!present)
        return stream.writeInt32(0);
    return stream.writeInt32(id) && writeRecord(stream, *section);
}

// One node record and its children; null for anything damaged.
std::unique_ptr<FTagNode> readRecord(FStream& stream, int32 depth)
{
    int32 tag = 0;
    int32 kind = 0;
    if (depth > kMaxRecordDepth || !stream.readInt32(tag) || tag != kNodeId || !stream.readInt32(kind))
        return nullptr;
    std::unique_ptr<FTagNode> node(createTagNode(kind));
    if (!node || !node->readBinary(stream))
        return nullptr;
    int32 count = 0;
    if (!stream.readInt32(count) || count < 0 || count > kMaxRecordCount)
        return nullptr;
    for (int32 i = 0; i < count; ++i) {
        std::unique_ptr<FTagNode> child = readRecord(stream, depth + 1);
        if (!child)
            return nullptr;
        node->appendChild(child.release());
    }
    return node;
}

// The record of a section stored as one node; null unless it is that section.
std::unique_ptr<FTagNode> readSectionRecord(FStream& stream, int32 kind)
{
    std::unique_ptr<FTagNode> node = readRecord(stream, 1);
    if (node && node->getTagIndex() != kind)
        node.reset();
    return node;
}

// Records of a counted section added to the section; false on damage.
bool readListSection(FStream& stream, FTagNode& section)
{
    int32 count = 0;
    if (!stream.readInt32(count) || count < 0 || count > kMaxRecordCount)
        return false;
    for (int32 i = 0; i < count; ++i) {
        std::unique_ptr<FTagNode> node = readRecord(stream, 1);
        if (!node)
            return false;
        section.addChild(node.release());
    }
    return true;
}

bool modificationTime(FNPath& path, uint32& seconds)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    CmTime modified;
    if (!files->fileExists(&path) || !files->getFileDates(&path, &modified, nullptr))
        return false;
    seconds = modified.getSeconds();
    return true;
}

// What the reader keeps while it reads a cache file.
struct CompiledSkinReader
{
    FStream& stream;
    uint32 cacheTime = 0;
    FNPath& sourcePath;

    // An include of the header changed after the cache was written.
    bool includeIsNewer(const FTagNode& header) const
    {
        for (int32 i = 0; i < header.countChildren(); ++i) {
            const FTagNode* child = header.getChild(i);
            if (child->getTagIndex() != FIncludeNode::kKind)
                continue;
            const char* file = static_cast<const FIncludeNode*>(child)->getFile();
            // Only files inside the skin's folder are ever loaded.
            if (!*file || !UIDescription::isInsideSkin(file))
                continue;
            FString text;
            sourcePath.getDirectory(text);
            FString name(file);
            // Skin files may name folders with either separator.
            name.replaceChar('\\', '/');
            text.append(name.text());
            FNPath included(FPath::kFile);
            included.setPosixPath(text.text());
            uint32 seconds = 0;
            if (modificationTime(included, seconds) && seconds > cacheTime)
                return true;
        }
        return false;
    }
};

// The sections after the file's head; false on damage or a stale include.
bool readCompiledSections(const CompiledSkinReader& reader, UIDescription& description, bool headerOnly)
{
    FStream& stream = reader.stream;
    FSkinNode& root = *description.getRoot();
    int32 id = 0;
    if (!stream.readInt32(id))
        return false;
    if (id == kHeaderId) {
        std::unique_ptr<FTagNode> header = readSectionRecord(stream, FHeaderNode::kKind);
        if (!header)
            return false;
        const bool stale = reader.includeIsNewer(*header);
        root.setHeader(header.release());
        if (stale)
            return false;
    }
    if (headerOnly)
        return true;
    // One integer stands at each section's place: its identifier, or
    // anything else for a section that is absent.
    if (!stream.readInt32(id))
        return false;
    if (id == kResourcesId && !readListSection(stream, *root.getResources()))
        return false;
    if (!stream.readInt32(id))
        return false;
    if (id == kSchemeId) {
        std::unique_ptr<FTagNode> scheme = readSectionRecord(stream, FSchemeNode::kKind);
        if (!scheme)
            return false;
        root.setScheme(scheme.release());
    }
    if (!stream.readInt32(id))
        return false;
    if (id == kTemplatesId && !readListSection(stream, *root.getTemplates()))
        return false;
    return true;
}

}  // namespace

// ---- names ------------------------------------------------------------------

uint32 UIDescription::compiledNameHash(const char* text)
{
    uint32 hash = 0;
    for (const char* p = text ? text : ""; *p; ++p)
        hash = hash * 4 + uint32(int32(int8(*p))) + 5000;
    return hash;
}

FNPath UIDescription::getCompiledPath(const FPath& sourcePath)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%08X_", unsigned(compiledNameHash(sourcePath.getDirectory().text())));
    FString name(prefix);
    name.append(sourcePath.getName().text());
    name.append(".compiled");
    return FNPath(name.text(), FNPath::kPreferencesFolder, FPath::kFile, "Compiled Skins", false);
}

// ---- value encodings ------------------------------------------------------------

bool UIDescription::writeColor(FStream& stream, const UColor& color)
{
    return writeColorRecord(stream, color);
}

bool UIDescription::readColor(FStream& stream, UColor& color)
{
    return readColorRecord(stream, color);
}

bool UIDescription::writeRect(FStream& stream, const FTypes::Rect& rect)
{
    return stream.writeInt32(rect.left) && stream.writeInt32(rect.top) && stream.writeInt32(rect.right) &&
           stream.writeInt32(rect.bottom);
}

bool UIDescription::readRect(FStream& stream, FTypes::Rect& rect)
{
    return stream.readInt32(rect.left) && stream.readInt32(rect.top) && stream.readInt32(rect.right) &&
           stream.readInt32(rect.bottom);
}

bool UIDescription::writePoint(FStream& stream, const FTypes::Point& point)
{
    return stream.writeInt32(point.h) && stream.writeInt32(point.v);
}

bool UIDescription::readPoint(FStream& stream, FTypes::Point& point)
{
    return stream.readInt32(point.h) && stream.readInt32(point.v);
}

// ---- bitmaps ----------------------------------------------------------------------

bool UIDescription::writeBitmapPayload(FStream& stream, UBitmap& bitmap, float quality)
{
    auto* pixels = dynamic_cast<UDIBitmap*>(&bitmap);
    if (!pixels || !pixels->getBits() || pixels->getWidth() < 1 || pixels->getHeight() < 1)
        return false;
    const int64 dataBytes = int64(pixels->getRowBytes()) * pixels->getHeight();
    if (!stream.writeInt32(pixels->getWidth()) || !stream.writeInt32(pixels->getHeight()) ||
        !stream.writeInt32(pixels->getDepth()))
        return false;
    const int64 sizeAt = stream.tell();
    if (sizeAt < 0 || !stream.writeInt32(0))
        return false;
    const uint8* bits = static_cast<const UDIBitmap*>(pixels)->getBits();
    bool compressed = false;
    if (quality > 0) {
        FCompressionEngine* engine = FCompressionStream::findEngine();
        if (engine) {
            auto* packer = new FCompressionStream(&stream, engine);
            engine->release();
            // The flag goes first, so that whatever the packer writes when it
            // begins follows it; a packer that refuses the quality leaves the
            // flag to be written again as raw.
            const int64 flagAt = sizeAt + 4;
            if (stream.writeUInt8(1) && packer->beginWrite(quality)) {
                compressed = true;
                if (packer->writeRaw(bits, dataBytes) != dataBytes) {
                    packer->release();
                    return false;
                }
                // Releasing the packer writes the encoder's last bytes; only
                // then is the size of what it wrote known.
                const bool ok = packer->isOk();
                packer->release();
                if (!ok)
                    return false;
            } else {
                packer->release();
                if (stream.seek(flagAt, FStreamer::kSeekSet) != flagAt)
                    return false;
            }
        }
    }
    if (!compressed && (!stream.writeUInt8(0) || stream.writeRaw(bits, dataBytes) != dataBytes))
        return false;
    const int64 endAt = stream.tell();
    const int64 written = endAt - sizeAt - 5;
    if (endAt < 0 || written < 0 || written > INT32_MAX)
        return false;
    return stream.seek(sizeAt, FStreamer::kSeekSet) == sizeAt && stream.writeInt32(int32(written)) &&
           stream.seek(endAt, FStreamer::kSeekSet) == endAt;
}

UBitmap* UIDescription::readBitmapPayload(FStream& stream)
{
    int32 width = 0;
    int32 height = 0;
    int32 depth = 0;
    int32 dataSize = 0;
    uint8 flag = 0;
    if (!stream.readInt32(width) || !stream.readInt32(height) || !stream.readInt32(depth) ||
        !stream.readInt32(dataSize) || !stream.readUInt8(flag) || dataSize < 0)
        return nullptr;
    const int64 dataStart = stream.tell();
    auto skipData = [&] {
        if (dataStart >= 0)
            stream.seek(dataStart + dataSize, FStreamer::kSeekSet);
    };
    // Every size is checked in 64 bits against the caps before anything is
    // made for it.
    if (width < 1 || height < 1 || width > UBitmap::kMaxSide || height > UBitmap::kMaxSide || depth < 1 ||
        depth > 32 || flag > 1) {
        skipData();
        return nullptr;
    }
    const int64 rowBytes = int64(UDIBitmap::rowBytesFor(depth, width));
    const int64 pixelBytes = rowBytes * int64(height);
    if (pixelBytes > kMaxCompiledBitmapBytes || (flag == 0 && dataSize != pixelBytes) ||
        (flag == 1 && (dataSize == 0 || dataSize > pixelBytes + pixelBytes / 8 + 4096 ||
                       pixelBytes > int64(dataSize) * FCompressionStream::kMaxRatio))) {
        skipData();
        return nullptr;
    }
    // Nothing is made for data the stream does not hold.
    const int64 streamEnd = dataStart < 0 ? -1 : stream.seek(0, FStreamer::kSeekEnd);
    if (dataStart < 0 || streamEnd < dataStart + dataSize || stream.seek(dataStart, FStreamer::kSeekSet) != dataStart) {
        skipData();
        return nullptr;
    }
    auto* bitmap = new UDIBitmap(FTypes::Point(width, height), depth);
    uint8* bits = bitmap->getBits();
    bool ok = bits && int64(bitmap->getRowBytes()) == rowBytes;
    if (ok && flag == 0) {
        ok = stream.readFully(bits, dataSize) == dataSize;
    } else if (ok) {
        std::unique_ptr<uint8[]> buffer(new uint8[size_t(dataSize)]);
        ok = stream.readFully(buffer.get(), dataSize) == dataSize;
        if (ok) {
            FMemoryStream source(buffer.get(), dataSize);
            auto* unpacker = new FCompressionStream(&source, nullptr);
            ok = unpacker->beginRead(pixelBytes) && unpacker->readFully(bits, pixelBytes) == pixelBytes;
            // Nothing may be left over: more bytes than the rows is damage.
            uint8 extra = 0;
            ok = ok && unpacker->readRaw(&extra, 1) <= 0 && unpacker->isOk();
            unpacker->release();
        }
        skipData();
    }
    if (!ok) {
        bitmap->release();
        return nullptr;
    }
    bitmap->pixelsChanged();
    return bitmap;
}

void UIDescription::loadBitmaps()
{
    FTagNode* resources = findSection(FResourcesNode::kKind);
    if (!resources)
        return;
    for (int32 i = 0; i < resources->countChildren(); ++i) {
        FTagNode* child = resources->getChild(i);
        if (child->getTagIndex() == FBitmapNode::kKind)
            makeResource(static_cast<FBitmapNode*>(child), true);
    }
}

// ---- the cache file -----------------------------------------------------------------

bool UIDescription::writeCompiled(FNPath& sourcePath)
{
    FNPath cachePath = getCompiledPath(sourcePath);
    FNFileSystem* files = FNFileSystem::getInstance();
    FStream* stream = files->openForWrite(&cachePath, 0, nullptr);
    if (!stream)
        return false;
    stream->byteOrder = FStreamer::kLittleEndian;
    loadBitmaps();
    FString sourceText;
    sourcePath.getFullPath(sourceText);
    const FString language(currentLanguage());
    // The full source path follows the language: the file name's number
    // keeps only the last bytes of the folder, so another source's file can
    // carry the same name and is told apart here.
    bool ok = stream->writeInt32(kMagic) && stream->writeInt32(kVersion) && language.writeStream(*stream) &&
              sourceText.writeStream(*stream);
    FTagNode* header = root->findSection(FHeaderNode::kKind);
    ok = ok && writeNodeSection(*stream, kHeaderId, header, header && header->countChildren() > 0);
    ok = ok && writeListSection(*stream, kResourcesId, root->findSection(FResourcesNode::kKind));
    ok = ok && writeNodeSection(*stream, kSchemeId, root->findSection(FSchemeNode::kKind), hasSchemeEntries());
    ok = ok && writeListSection(*stream, kTemplatesId, root->findSection(FTemplatesNode::kKind));
    ok = ok && stream->isOk();
    ok = files->closeStream(stream) && ok;
    if (!ok)
        files->removeFile(&cachePath);
    return ok;
}

UIDescription* UIDescription::readCompiled(FNPath& sourcePath, bool headerOnly)
{
    FNPath cachePath = getCompiledPath(sourcePath);
    uint32 sourceTime = 0;
    uint32 cacheTime = 0;
    if (!modificationTime(sourcePath, sourceTime) || !modificationTime(cachePath, cacheTime) ||
        cacheTime < sourceTime)
        return nullptr;
    FNFileSystem* files = FNFileSystem::getInstance();
    FStream* file = files->openForRead(&cachePath, 0, nullptr);
    if (!file)
        return nullptr;
    FStream* stream = file;
    // A whole read takes the file into memory at once: records come in many
    // small pieces. The size is checked against the cap first.
    std::unique_ptr<uint8[]> content;
    std::unique_ptr<FMemoryStream> memory;
    if (!headerOnly) {
        const int64 size = files->getFileSize(&cachePath);
        if (size > 0 && size <= kMaxCompiledFileSize)
            content.reset(new (std::nothrow) uint8[size_t(size)]);
        const bool read = content && file->readFully(content.get(), size) == size;
        files->closeStream(file);
        file = nullptr;
        if (!read)
            return nullptr;
        memory = std::make_unique<FMemoryStream>(content.get(), int32(size));
        stream = memory.get();
    }
    stream->byteOrder = FStreamer::kLittleEndian;
    CompiledSkinReader reader{*stream, cacheTime, sourcePath};
    UIDescription* description = nullptr;
    int32 magic = 0;
    int32 version = 0;
    FString language;
    FString storedSource;
    FString sourceText;
    sourcePath.getFullPath(sourceText);
    if (stream->readInt32(magic) && magic == kMagic && stream->readInt32(version) && version == kVersion &&
        language.readStream(*stream) && language.compare(currentLanguage(), 0) == 0 &&
        storedSource.readStream(*stream) && std::strcmp(storedSource.text(), sourceText.text()) == 0) {
        description = new UIDescription;
        if (!readCompiledSections(reader, *description, headerOnly)) {
            description->release();
            description = nullptr;
        }
    }
    if (file)
        files->closeStream(file);
    // The stored scheme replaces the default scheme's skin entries only once
    // the whole description read.
    if (description && !headerOnly && description->hasSchemeEntries()) {
        if (UScheme* scheme = UScheme::getDefaultScheme())
            scheme->loadDefaults();
        description->applyScheme(nullptr);
    }
    return description;
}
