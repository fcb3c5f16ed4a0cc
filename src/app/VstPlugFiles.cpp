// Program ("fxp") and bank ("fxb") files of the loaded plug-in.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "app/ToneWrightApplication.h"
#include "app/VstHost.h"
#include "app/VstPlug.h"
#include "containers/CmLinkedList.h"
#include "core/FTypes.h"
#include "core/FInitializer.h"
#include "frame/UTranslatableString.h"
#include "gui/dialogs/UFileSelector.h"
#include "io/FFileType.h"
#include "io/FNFileReplacement.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"
#include "platform/vst/Vst2Interface.h"

namespace {

constexpr int32 kChunkMagic = int32(fourCharCode("CcnK"));
constexpr int32 kProgramMagic = int32(fourCharCode("FxCk"));
constexpr int32 kProgramChunkMagic = int32(fourCharCode("FPCh"));
constexpr int32 kBankMagic = int32(fourCharCode("FxBk"));
constexpr int32 kBankChunkMagic = int32(fourCharCode("FBCh"));
constexpr int32 kFormatVersion = 1;
constexpr int32 kNameSize = 28;
constexpr int32 kReservedSize = 128;
// The header bytes a chunk record counts in its byteSize besides the chunk.
constexpr int32 kProgramChunkHeader = 52;
constexpr int32 kBankChunkHeader = 152;
// The largest chunk a record can count: its byteSize is a signed 32-bit field.
constexpr intptr_t kMaxChunkSize = INT32_MAX - kBankChunkHeader;

UTranslatableString kTextSaveProgram("Save %s Program");
UTranslatableString kTextSaveBank("Save %s Bank");
UTranslatableString kTextOpenProgram("Open Effect Program");
UTranslatableString kTextOpenBank("Open Effect Bank");
UTranslatableString kTextEffectProgram("Effect Program");
UTranslatableString kTextEffectBank("Effect Bank");
// A file refused before anything of it reached the plug-in: its name and why.
UTranslatableString kTextFileRefused("The file \"%s\" cannot be loaded: %s.");
UTranslatableString kTextNoProgramFile("it is not a VST program file");
UTranslatableString kTextNoBankFile("it is not a VST bank file");
UTranslatableString kTextCutShort("it is cut short");
UTranslatableString kTextOtherPlugIn("it was saved by another plug-in");
UTranslatableString kTextSizes("its sizes do not add up");
UTranslatableString kTextNoChunks("it holds a chunk, which this plug-in does not take");

FFileType& programFileType()
{
    static FFileType type("VST Effect Program", "AFxP", "fxp", "fxp", "application/x-vnd.Korvalund-vst-effect-program");
    return type;
}

FFileType& bankFileType()
{
    static FFileType type("VST Effect Bank", "AFxB", "fxb", "fxb", "application/x-vnd.Korvalund-vst-effect-bank");
    return type;
}

bool registerVstFileTypes()
{
    FFileType::registerType(&programFileType());
    FFileType::registerType(&bankFileType());
    return true;
}

FPreInitializer vstFileTypesInitializer(registerVstFileTypes, "VstPlugFiles", 0);

// ---- stream helpers ----------------------------------------------------------

// The stream's length, its position left where it was.
int64 streamEnd(FStream* stream)
{
    const int64 here = stream->tell();
    const int64 end = stream->seek(0, FStreamer::kSeekEnd);
    stream->seek(here, FStreamer::kSeekSet);
    return end < here ? here : end;
}

// Moves to target, kept between the current position and the stream's end:
// a size read from a file never moves the stream backwards or past its end.
void seekWithin(FStream* stream, int64 target)
{
    const int64 here = stream->tell();
    const int64 end = streamEnd(stream);
    stream->seek(std::clamp(target, here, end), FStreamer::kSeekSet);
}

void skipBytes(FStream* stream, int64 count)
{
    if (count > 0)
        seekWithin(stream, stream->tell() + count);
}

int64 bytesLeft(FStream* stream)
{
    return streamEnd(stream) - stream->tell();
}

int32 readInt(FStream* stream)
{
    int32 value = 0;
    stream->readInt32(value);  // a short read leaves 0
    return value;
}

// The name field: at most 27 characters and always a terminating zero.
bool writeName(FStream* stream, const FString& name)
{
    char field[kNameSize] = {};
    std::memcpy(field, name.text(), size_t(std::min<int32>(name.length(), kNameSize - 1)));
    return stream->writeRaw(field, kNameSize) == kNameSize;
}

// The five header fields shared by every record after the chunk magic and
// byteSize: fx magic, format version, fx id, fx version and a count.
bool writeHeader(FStream* stream, int32 byteSize, int32 fxMagic, const AEffect* effect, int32 count)
{
    return stream->writeInt32(kChunkMagic) && stream->writeInt32(byteSize) && stream->writeInt32(fxMagic) &&
           stream->writeInt32(kFormatVersion) && stream->writeInt32(effect->uniqueID) &&
           stream->writeInt32(effect->version) && stream->writeInt32(count);
}

bool writeZeros(FStream* stream, int32 count)
{
    char zeros[kReservedSize] = {};
    return stream->writeRaw(zeros, count) == count;
}

// A chunk record's last fields: the chunk's size and its bytes.
bool writeChunk(FStream* stream, const void* data, intptr_t size)
{
    return stream->writeInt32(int32(size)) && (size == 0 || stream->writeRaw(data, size) == size);
}

// The header fields after the fx magic, as a patch description.
VstPatchChunkInfo readPatchInfo(FStream* stream)
{
    VstPatchChunkInfo info;
    std::memset(&info, 0, sizeof(info));
    info.version = readInt(stream);
    info.pluginUniqueID = readInt(stream);
    info.pluginVersion = readInt(stream);
    info.numElements = readInt(stream);
    return info;
}

// A record's chunk magic and byteSize, read by openRecord.
struct Record
{
    int32 byteSize = 0;
    int64 end = 0;

    // Leaves a refused record: the stream moves to its end (a byteSize that
    // counts nothing leaves it where it is).
    void leave(FStream* stream) const
    {
        if (byteSize > 0)
            seekWithin(stream, end);
    }
};

// Reads the chunk magic and byteSize at the stream's position; bytes that are
// no record leave the stream where it was and answer false.
bool openRecord(FStream* stream, Record& record)
{
    const int64 start = stream->tell();
    int32 magic = 0;
    if (!stream->readInt32(magic) || magic != kChunkMagic) {
        stream->seek(start, FStreamer::kSeekSet);
        return false;
    }
    record.byteSize = readInt(stream);
    record.end = stream->tell() + record.byteSize;
    return true;
}

// Puts the first "%s" of a translated format by the text. The format comes
// from a translation file, so it is never handed to printf.
FString insertName(const char* format, const char* text)
{
    FString result(format);
    const int32 at = result.findText("%s");
    if (at >= 0) {
        result.remove(at, 2);
        result.insert(at, text);
    }
    return result;
}

// ---- checking a whole file before it is read ---------------------------------------

// The signed big-endian field at, within the bytes.
int32 fieldAt(const std::string& bytes, size_t at)
{
    uint32 value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | uint8(bytes[at + i]);
    return int32(value);
}

// Checks the program record at `at`, which must end by limit; answers why it
// is refused (null when it holds together) and its end in end.
const char* checkProgram(const std::string& bytes, size_t at, size_t limit, const AEffect* effect, size_t& end)
{
    if (limit - at < 4 || fieldAt(bytes, at) != kChunkMagic)
        return kTextNoProgramFile.getText();
    if (limit - at < 12)
        return kTextCutShort.getText();
    const int32 fxMagic = fieldAt(bytes, at + 8);
    if (fxMagic != kProgramMagic && fxMagic != kProgramChunkMagic)
        return kTextNoProgramFile.getText();
    if (limit - at < 8 + 48)
        return kTextCutShort.getText();
    if (fieldAt(bytes, at + 16) != effect->uniqueID)
        return kTextOtherPlugIn.getText();
    const int64 byteSize = fieldAt(bytes, at + 4);
    if (byteSize < 48 || int64(limit - at) - 8 < byteSize)
        return byteSize < 48 ? kTextSizes.getText() : kTextCutShort.getText();
    end = at + 8 + size_t(byteSize);
    if (fxMagic == kProgramMagic) {
        const int64 numParams = fieldAt(bytes, at + 24);
        return numParams < 0 || 48 + 4 * numParams != byteSize ? kTextSizes.getText() : nullptr;
    }
    if (!(effect->flags & effFlagsProgramChunks))
        return kTextNoChunks.getText();
    if (byteSize < kProgramChunkHeader)
        return kTextSizes.getText();
    const int64 chunkSize = fieldAt(bytes, at + 56);
    return chunkSize < 0 || kProgramChunkHeader + chunkSize != byteSize ? kTextSizes.getText() : nullptr;
}

// Checks a bank file whole; why it is refused, or null.
const char* checkBank(const std::string& bytes, const AEffect* effect)
{
    const size_t limit = bytes.size();
    if (limit < 4 || fieldAt(bytes, 0) != kChunkMagic)
        return kTextNoBankFile.getText();
    if (limit < 12)
        return kTextCutShort.getText();
    const int32 fxMagic = fieldAt(bytes, 8);
    if (fxMagic != kBankMagic && fxMagic != kBankChunkMagic)
        return kTextNoBankFile.getText();
    if (limit < 8 + 148)
        return kTextCutShort.getText();
    if (fieldAt(bytes, 16) != effect->uniqueID)
        return kTextOtherPlugIn.getText();
    const int64 byteSize = fieldAt(bytes, 4);
    if (byteSize < 148 || int64(limit) - 8 < byteSize)
        return byteSize < 148 ? kTextSizes.getText() : kTextCutShort.getText();
    const size_t end = 8 + size_t(byteSize);
    if (fxMagic == kBankChunkMagic) {
        if (!(effect->flags & effFlagsProgramChunks))
            return kTextNoChunks.getText();
        if (byteSize < kBankChunkHeader)
            return kTextSizes.getText();
        const int64 chunkSize = fieldAt(bytes, 156);
        return chunkSize < 0 || kBankChunkHeader + chunkSize != byteSize ? kTextSizes.getText() : nullptr;
    }
    const int32 numPrograms = fieldAt(bytes, 24);
    if (numPrograms < 0)
        return kTextSizes.getText();
    size_t at = 8 + 148;
    for (int32 i = 0; i < numPrograms; ++i) {
        size_t next = at;
        if (const char* why = checkProgram(bytes, at, end, effect, next))
            // A program that reaches past its bank is the bank's fault.
            return why == kTextCutShort.getText() ? kTextSizes.getText() : why;
        at = next;
    }
    return at == end ? nullptr : kTextSizes.getText();
}

// The refusal's text: the format with the file's name and the reason put in
// for its two "%s" (the format comes from a translation: never printf's).
FString refusalText(const char* fileName, const char* reason)
{
    FString result(kTextFileRefused.getText());
    const int32 first = result.findText("%s");
    if (first < 0)
        return result;
    result.remove(first, 2);
    result.insert(first, fileName);
    FString rest(result.text() + first + std::strlen(fileName));
    const int32 second = rest.findText("%s");
    if (second >= 0) {
        const int32 at = first + int32(std::strlen(fileName)) + second;
        result.remove(at, 2);
        result.insert(at, reason);
    }
    return result;
}

}  // namespace

FFileType* VstPlug::getProgramFileType()
{
    return &programFileType();
}

FFileType* VstPlug::getBankFileType()
{
    return &bankFileType();
}

// ---- writers -------------------------------------------------------------------

int32 VstPlug::writeProgram(FStream* stream)
{
    stream->byteOrder = FStreamer::kBigEndian;
    if (!effect)
        return 0;
    if (effect->flags & effFlagsProgramChunks)
        return writeProgramChunk(stream);

    const int32 numParams = std::max(effect->numParams, 0);
    FString programName;
    getProgramName(programName);
    bool ok = writeHeader(stream, 48 + 4 * numParams, kProgramMagic, effect, numParams) &&
              writeName(stream, programName);
    for (int32 i = 0; ok && i < numParams; ++i)
        ok = stream->writeFloat(effect->getParameter ? effect->getParameter(effect, i) : 0.0f);
    return ok ? 1 : -1;
}

int32 VstPlug::writeProgramChunk(FStream* stream)
{
    stream->byteOrder = FStreamer::kBigEndian;
    if (!effect)
        return 0;
    void* data = nullptr;
    const intptr_t size = fetchChunk(true, &data);
    FString programName;
    getProgramName(programName);
    const bool ok = writeHeader(stream, kProgramChunkHeader + int32(size), kProgramChunkMagic, effect,
                                effect->numParams) &&
                    writeName(stream, programName) && writeChunk(stream, data, size);
    return ok ? int32(size) : -1;
}

int32 VstPlug::writeBank(FStream* stream)
{
    stream->byteOrder = FStreamer::kBigEndian;
    if (!effect)
        return 0;
    if (effect->flags & effFlagsProgramChunks)
        return writeBankChunk(stream);

    const int32 numPrograms = std::max(effect->numPrograms, 0);
    const int64 start = stream->tell();
    bool ok = writeHeader(stream, 0, kBankMagic, effect, numPrograms) && writeZeros(stream, kReservedSize);
    const int32 current = int32(dispatcher(effGetProgram, 0, 0, nullptr, 0.0f));
    for (int32 i = 0; ok && i < numPrograms; ++i) {
        setProgram(i);
        ok = writeProgram(stream) > 0;
    }
    setProgram(current);
    if (!ok)
        return -1;

    // byteSize: everything after the field up to the end of the bank.
    const int64 end = stream->tell();
    const int64 byteSize = end - (start + 8);
    if (byteSize > INT32_MAX)
        return -1;
    stream->seek(start + 4, FStreamer::kSeekSet);
    ok = stream->writeInt32(int32(byteSize));
    stream->seek(end, FStreamer::kSeekSet);
    return ok ? 1 : -1;
}

int32 VstPlug::writeBankChunk(FStream* stream)
{
    stream->byteOrder = FStreamer::kBigEndian;
    if (!effect)
        return 0;
    void* data = nullptr;
    const intptr_t size = fetchChunk(false, &data);
    const bool ok = writeHeader(stream, kBankChunkHeader + int32(size), kBankChunkMagic, effect,
                                effect->numPrograms) &&
                    writeZeros(stream, kReservedSize) && writeChunk(stream, data, size);
    return ok ? int32(size) : -1;
}

// ---- readers -------------------------------------------------------------------

int32 VstPlug::readProgram(FStream* stream)
{
    stream->byteOrder = FStreamer::kBigEndian;
    Record record;
    if (!openRecord(stream, record))
        return 0;  // not a record: nothing is taken
    const int32 fxMagic = readInt(stream);
    if (fxMagic == kProgramChunkMagic && effect && (effect->flags & effFlagsProgramChunks))
        return readProgramChunk(stream);
    if (fxMagic != kProgramMagic) {
        record.leave(stream);
        return 0;
    }

    VstPatchChunkInfo info = readPatchInfo(stream);
    const int32 numParams = info.numElements;
    if (!acceptsProgram(info)) {
        skipBytes(stream, kNameSize + 4 * int64(std::max(numParams, 0)));
        return 0;
    }

    dispatcher(effBeginSetProgram, 0, 0, nullptr, 0.0f);
    char programName[kNameSize + 1] = {};
    stream->readFully(programName, kNameSize);
    const int32 current = int32(dispatcher(effGetProgram, 0, 0, nullptr, 0.0f));
    dispatcher(effSetProgramName, current, 0, programName, 0.0f);
    // Values beyond the plug-in's own parameters have nowhere to go: they
    // are skipped so that the stream still ends at the record's end.
    const int32 pluginParams = std::max(effect->numParams, 0);
    const int32 taken = std::min(std::max(numParams, 0), pluginParams);
    for (int32 i = 0; i < taken; ++i) {
        float value = 0.0f;
        stream->readFloat(value);
        if (effect->setParameter)
            effect->setParameter(effect, i, value);
    }
    skipBytes(stream, 4 * (int64(std::max(numParams, 0)) - taken));
    dispatcher(effEndSetProgram, 0, 0, nullptr, 0.0f);
    return 1;
}

int32 VstPlug::readProgramChunk(FStream* stream)
{
    stream->byteOrder = FStreamer::kBigEndian;
    VstPatchChunkInfo info = readPatchInfo(stream);
    const bool accepted = acceptsProgram(info);
    if (accepted)
        dispatcher(effBeginSetProgram, 0, 0, nullptr, 0.0f);

    char programName[kNameSize + 1] = {};
    stream->readFully(programName, kNameSize);
    if (accepted) {
        const int32 current = int32(dispatcher(effGetProgram, 0, 0, nullptr, 0.0f));
        dispatcher(effSetProgramName, current, 0, programName, 0.0f);
    }

    loadChunk(stream, accepted, true);
    if (accepted)
        dispatcher(effEndSetProgram, 0, 0, nullptr, 0.0f);
    return accepted ? 1 : 0;
}

int32 VstPlug::readBank(FStream* stream)
{
    stream->byteOrder = FStreamer::kBigEndian;
    Record record;
    if (!openRecord(stream, record))
        return 0;
    auto refuse = [&]() {
        record.leave(stream);
        return 0;
    };
    const int32 fxMagic = readInt(stream);
    if (fxMagic != kBankMagic && fxMagic != kBankChunkMagic)
        return refuse();
    if (fxMagic == kBankChunkMagic && !(effect && (effect->flags & effFlagsProgramChunks)))
        return refuse();

    // Whatever the plug-in throws while the bank loads refuses the bank.
    bool haveCurrent = false;
    int32 current = 0;
    try {
        if (fxMagic == kBankChunkMagic)
            return readBankChunk(stream);

        VstPatchChunkInfo info = readPatchInfo(stream);
        const int32 numPrograms = info.numElements;
        if (!acceptsBank(info))
            return refuse();

        skipBytes(stream, kReservedSize);
        current = int32(dispatcher(effGetProgram, 0, 0, nullptr, 0.0f));
        haveCurrent = true;
        bool complete = true;
        for (int32 i = 0; i < numPrograms && complete; ++i) {
            // A plug-in that accepted more programs than it has: the rest
            // would all land in its last program, so they are left out.
            complete = i < effect->numPrograms;
            if (complete) {
                setProgram(i);
                complete = readProgram(stream) != 0;
            }
        }
        setProgram(current);
        if (!complete)
            refuse();
        return 1;
    } catch (...) {
        if (haveCurrent)
            setProgram(current);
        return refuse();
    }
}

int32 VstPlug::readBankChunk(FStream* stream)
{
    stream->byteOrder = FStreamer::kBigEndian;
    VstPatchChunkInfo info = readPatchInfo(stream);
    const bool accepted = acceptsBank(info);
    skipBytes(stream, kReservedSize);
    loadChunk(stream, accepted, false);
    return accepted ? 1 : 0;
}

// ---- shared by the writers and readers ------------------------------------------

intptr_t VstPlug::fetchChunk(bool program, void** data)
{
    bool threw = false;
    const intptr_t size = guardedDispatcher(effGetChunk, program ? 1 : 0, 0, data, 0.0f, &threw);
    return threw || size < 1 || !*data || size > kMaxChunkSize ? 0 : size;
}

void VstPlug::loadChunk(FStream* stream, bool accepted, bool program)
{
    const int32 size = readInt(stream);
    if (size <= 0)
        return;
    // A chunk never counts more bytes than the file still holds.
    const int64 available = std::min<int64>(size, bytesLeft(stream));
    char* buffer = accepted && available > 0 ? new (std::nothrow) char[size_t(available)] : nullptr;
    if (!buffer) {
        skipBytes(stream, size);
        return;
    }
    const int64 got = stream->readFully(buffer, available);
    if (got > 0)
        guardedDispatcher(effSetChunk, program ? 1 : 0, intptr_t(got), buffer, 0.0f);
    delete[] buffer;
}

bool VstPlug::acceptsProgram(VstPatchChunkInfo& info)
{
    const intptr_t answer = dispatcher(effBeginLoadProgram, 0, 0, &info, 0.0f);
    return effect && (answer > 0 || (answer == 0 && effect->uniqueID == info.pluginUniqueID));
}

bool VstPlug::acceptsBank(VstPatchChunkInfo& info)
{
    const int32 numPrograms = info.numElements;
    const intptr_t answer = dispatcher(effBeginLoadBank, 0, 0, &info, 0.0f);
    return effect && (answer > 0 || (answer == 0 && effect->uniqueID == info.pluginUniqueID &&
                                      effect->version >= info.pluginVersion && effect->numPrograms >= numPrograms));
}

// ---- file operations -----------------------------------------------------------

int32 VstPlug::saveProgram()
{
    return runFileOperation(true, false);
}

int32 VstPlug::saveBank()
{
    if (!effect || effect->numPrograms <= 0)
        return 0;
    return runFileOperation(true, true);
}

int32 VstPlug::openProgram()
{
    return runFileOperation(false, false);
}

int32 VstPlug::openBank()
{
    return runFileOperation(false, true);
}

int32 VstPlug::runFileOperation(bool save, bool bank)
{
    FFileType& type = bank ? bankFileType() : programFileType();
    FString title;
    if (save)
        title = insertName(bank ? kTextSaveBank.getText() : kTextSaveProgram.getText(), name);
    else
        title.assign(bank ? kTextOpenBank.getText() : kTextOpenProgram.getText());
    type.setName(bank ? kTextEffectBank.getText() : kTextEffectProgram.getText());

    CmLinkedList types;
    types.setOwnership(CmContainer::kNotOwned);
    types.add(&type);
    FNPath* path = nullptr;
    {
        UFileSelector selector(save ? UFileSelector::kSave : UFileSelector::kOpen, title.text(), &types, 0, nullptr);
        if (selector.run() > 0 && selector.getSelectedPath(0)) {
            path = selector.getSelectedPath(0);
            path->addRef();
        }
    }
    types.removeAll();
    if (!path)
        return 0;

    // A saved file replaces the one chosen whole, never in place: a failed
    // save leaves the old file as it was.
    FNFileSystem* files = FNFileSystem::getInstance();
    FNFileReplacement replacement(*path);
    FStream* stream = save ? replacement.open() : files->openForRead(path, 0, nullptr);
    if (!stream) {
        path->release();
        return -1;
    }
    // A file is read whole and checked before any of it reaches the
    // plug-in: one that is cut short, of another plug-in or whose sizes do
    // not add up is refused with an alert, the plug-in left as it was.
    if (!save && effect) {
        std::string bytes(size_t(std::max<int64>(streamEnd(stream), 0)), '\0');
        const bool whole = stream->readFully(bytes.data(), int64(bytes.size())) == int64(bytes.size());
        stream->seek(0, FStreamer::kSeekSet);
        size_t end = 0;
        const char* why = !whole ? kTextCutShort.getText()
                          : bank ? checkBank(bytes, effect)
                                 : checkProgram(bytes, 0, bytes.size(), effect, end);
        if (why) {
            const FString fileName = path->getName();
            const FString text = refusalText(fileName.text(), why);
            path->release();
            files->closeStream(stream);
            ToneWrightApplication::alert(text.text());
            return 0;
        }
    }
    VstHost* host = VstHost::getInstance();
    if (host)
        host->setCurrentFile(path);
    int32 result = 0;
    if (save)
        result = bank ? writeBank(stream) : writeProgram(stream);
    else
        result = bank ? readBank(stream) : readProgram(stream);
    if (host)
        host->setCurrentFile(nullptr);
    if (save) {
        // A file that did not take every byte is not saved.
        const bool saved = replacement.commit(result >= 0);
        path->release();
        if (!saved)
            return -1;
        return bank ? result : 1;
    }
    path->release();
    files->closeStream(stream);
    return result;
}
