/*
 * Turns a device description into XML text and back, and holds the single description that the
 * process shares. Reading goes from a file to a memory buffer to the parser, whose start-element
 * handler calls parse again for each nested element and stores values in the target record as they
 * arrive. Writing walks the same record in a fixed order and stops at the first failed write.
 * Texts are cut to their field, and counts read from text are clamped before they are stored. The
 * output counts and the channel table are separate data: only setOutputs derives the table from
 * the counts, while a file supplies both on its own.
 */
#include "app/rewire/ReWireDeviceDescription.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/rewire/VstFileStream.h"

namespace {

// A description is a few kilobytes; anything far larger is no description.
constexpr int64 kMaxDescriptionSize = 1 << 20;
constexpr int32 kMaxOutputs = ReWireDeviceDescription::kMaxChannels;

// Cuts the text to 255 bytes and always ends it with a zero byte, so a 300-byte name keeps its
// first 255. A null text empties the field. Bytes behind the new zero byte keep their old content,
// so fields must be compared as strings and not as raw memory.
void copyText(char (&field)[ReWireDeviceDescription::kTextSize], const char* text)
{
    size_t length = text ? std::strlen(text) : 0;
    if (length > sizeof(field) - 1)
        length = sizeof(field) - 1;
    if (length > 0)
        std::memcpy(field, text, length);
    field[length] = 0;
}

// A decimal integer, 0 when the text is no number; clamped to [low, high].
int32 readInteger(const char* text, int32 low, int32 high)
{
    // strtol stops at the first character that is no digit, so "12abc" gives 12, and it saturates
    // on huge numbers. Clamping while the value is still a long keeps the narrowing below from
    // changing it: "500" with the range 0 to 256 becomes 256.
    long value = text ? std::strtol(text, nullptr, 10) : 0;
    if (value < low)
        return low;
    if (value > high)
        return high;
    return int32(value);
}

// The first match wins when a name occurs twice. The answer is the pointer from the caller's table
// and not a copy, so callers must store the text before that table goes away.
const char* findAttribute(const char* name, int32 count, const char* const* names, const char* const* values)
{
    for (int32 i = 0; i < count; ++i)
        if (std::strcmp(names[i], name) == 0)
            return values[i];
    return nullptr;
}

ReWireDeviceDescription gDescription;
// Plain flag without locking. The read functions here do not touch it; it changes only through
// setDescriptionLoaded.
bool gDescriptionLoaded = false;

}  // namespace

// --- the record ---

bool ReWireDeviceDescription::setOutputs(int32 stereo, int32 mono, int32 surround, const char* prefix)
{
    auto clampCount = [](int32 count) { return count < 0 ? 0 : (count > kMaxOutputs ? kMaxOutputs : count); };
    numStereoOutputs = clampCount(stereo);
    numMonoOutputs = clampCount(mono);
    num51Outputs = clampCount(surround);
    // For 2 stereo, 1 mono and 1 surround output this gives 1 + 6 + 4 = 11 channels. Each count is
    // at most 256 here, so the sum stays at or below 2304 and cannot overflow.
    int32 total = numMonoOutputs + 6 * num51Outputs + 2 * numStereoOutputs;
    // A total above the limit leaves no channels while the three counts stay stored. The naming
    // step then finds the sum unequal to 0 and answers false, which is how the caller learns of
    // it.
    channelCount = total <= kMaxChannels ? total : 0;
    channels.assign(size_t(channelCount), ReWireChannelDescription{});
    return makeDefaultChannelNames(prefix);
}

bool ReWireDeviceDescription::makeDefaultChannelNames(const char* prefix)
{
    // Both tests guard the unchecked indexing below: the loops write exactly as many entries as
    // the counts add up to. A record filled from a file can fail here, since its numChannels need
    // not match its output counts; its names then stay as they were.
    if (numMonoOutputs + 6 * num51Outputs + 2 * numStereoOutputs != channelCount ||
        int32(channels.size()) != channelCount)
        return false;
    if (!prefix)
        prefix = "";
    static constexpr const char* kSpeakers[6] = {"Front L", "Front R", "Center", "LFE", "Rear L", "Rear R"};
    // Runs on through all three loops, which fixes the channel order as stereo, mono, then 5.1.
    // With one output of each kind, stereo takes 0 and 1, mono takes 2 and the surround speakers
    // take 3 to 8.
    int32 index = 0;
    for (int32 k = 1; k <= numStereoOutputs; ++k)
    {
        // snprintf cuts at the field size, so a very long prefix costs the end of the name and
        // never writes past the entry.
        std::snprintf(channels[size_t(index)].name, sizeof(channels[0].name), "%s St(%d) L", prefix, int(k));
        channels[size_t(index++)].stereo = 1;
        std::snprintf(channels[size_t(index)].name, sizeof(channels[0].name), "%s St(%d) R", prefix, int(k));
        channels[size_t(index++)].stereo = 0;
    }
    for (int32 k = 1; k <= numMonoOutputs; ++k)
    {
        std::snprintf(channels[size_t(index)].name, sizeof(channels[0].name), "%s Mono %d", prefix, int(k));
        channels[size_t(index++)].stereo = 0;
    }
    for (int32 k = 1; k <= num51Outputs; ++k)
        for (int32 s = 0; s < 6; ++s)
        {
            std::snprintf(channels[size_t(index)].name, sizeof(channels[0].name), "%s 5.1(%d) %s", prefix, int(k),
                          kSpeakers[s]);
            // Front L and Rear L each open a pair with the speaker after them; Center and LFE
            // stand alone.
            channels[size_t(index++)].stereo = (s == 0 || s == 4) ? 1 : 0;
        }
    return true;
}

const ReWireChannelDescription& ReWireDeviceDescription::getChannel(int32 index) const
{
    // Static, so the reference handed out for a bad index stays valid after the return.
    static const ReWireChannelDescription kEmpty{};
    // channelCount and the vector are public and can be changed separately, so an index must lie
    // within both.
    if (index < 0 || index >= channelCount || size_t(index) >= channels.size())
        return kEmpty;
    return channels[size_t(index)];
}

bool ReWireDeviceDescription::setChannel(int32 index, const char* name, bool stereo)
{
    if (index < 0 || index >= channelCount || size_t(index) >= channels.size())
        return false;
    copyText(channels[size_t(index)].name, name);
    channels[size_t(index)].stereo = stereo ? 1 : 0;
    return true;
}

void initDescription(ReWireDeviceDescription& record, const char* name, const char* signature)
{
    // Also drops the channels and all counts. This runs before the arguments are read, so name and
    // signature must not point into the record itself.
    record = ReWireDeviceDescription{};
    if (name)
    {
        copyText(record.deviceName, name);
        copyText(record.deviceDLLName, name);
        // Built from the stored, possibly cut name. "Synth" gives "SynthIPC"; the suffix fits
        // whole for names of up to 252 bytes.
        std::string ipcName = std::string(record.deviceName) + "IPC";
        copyText(record.deviceIPCName, ipcName.c_str());
    }
    if (signature)
        copyText(record.deviceSignature, signature);
}

// Storing an output count here neither resizes nor renames the channels. Values that are too large
// or no number are clamped or read as 0 and still count as success.
bool setDescriptionInfo(ReWireDeviceDescription& record, const char* name, const char* value)
{
    if (!name || !value)
        return false;
    if (std::strcmp(name, "deviceName") == 0)
        copyText(record.deviceName, value);
    else if (std::strcmp(name, "deviceDLLName") == 0)
        copyText(record.deviceDLLName, value);
    else if (std::strcmp(name, "deviceIPCName") == 0)
        copyText(record.deviceIPCName, value);
    else if (std::strcmp(name, "deviceSignature") == 0)
        copyText(record.deviceSignature, value);
    else if (std::strcmp(name, "midiChannelPrefix") == 0)
        copyText(record.midiChannelPrefix, value);
    else if (std::strcmp(name, "numMidiChannels") == 0)
        record.numMidiChannels = readInteger(value, 0, ReWireDeviceDescription::kMaxMidiChannels);
    else if (std::strcmp(name, "numStereoOutputs") == 0)
        record.numStereoOutputs = readInteger(value, 0, kMaxOutputs);
    else if (std::strcmp(name, "numMonoOutputs") == 0)
        record.numMonoOutputs = readInteger(value, 0, kMaxOutputs);
    else if (std::strcmp(name, "num51Outputs") == 0)
        record.num51Outputs = readInteger(value, 0, kMaxOutputs);
    else
        return false;
    return true;
}

// --- the reader ---

ReWireDeviceDescParser::ReWireDeviceDescParser(const char* text, int32 length, ReWireDeviceDescription& target)
    : FxmlParser(text, length), record(target)
{
}

// Text between elements, such as the indentation the writer produces, carries no data; true
// accepts it.
bool ReWireDeviceDescParser::onText(const char*)
{
    return true;
}

// Runs the nested parse for one element. The outer state lives in this call's frame, so each
// nesting level restores its own, also when the inner parse fails, and the next sibling is judged
// by its parent's state.
bool ReWireDeviceDescParser::parseContent(const char* name, State inner)
{
    State outer = state;
    state = inner;
    bool done = parse(name);
    state = outer;
    return done;
}

bool ReWireDeviceDescParser::onStartElement(const char* name, bool empty, int32 attributeCount,
                                            const char* const* attributeNames, const char* const* attributeValues)
{
    auto attribute = [&](const char* key) {
        return findAttribute(key, attributeCount, attributeNames, attributeValues);
    };
    // Stays in force unless a case below recognises a container. Everything inside an unknown
    // element, an "info" or a "channel" is therefore ignored at any depth.
    State inner = State::Skipped;
    switch (state)
    {
    case State::Outside:
        if (std::strcmp(name, "ReWireDeviceDescription") != 0 || rootSeen)
            return false;
        rootSeen = true;
        inner = State::Root;
        break;
    case State::Root:
        if (std::strcmp(name, "ReWireDeviceInfos") == 0)
            inner = State::DeviceInfos;
        else if (std::strcmp(name, "VSTOutputInfos") == 0)
            inner = State::OutputInfos;
        else if (std::strcmp(name, "ReWireChannels") == 0)
        {
            inner = State::Channels;
            const char* count = attribute("numChannels");
            int32 channels = count ? readInteger(count, 0, ReWireDeviceDescription::kMaxChannels) : 0;
            // A missing, zero or unreadable count leaves the record's existing channels in place,
            // and the "channel" elements then overwrite those from index 0.
            if (channels >= 1)
            {
                record.channelCount = channels;
                record.channels.assign(size_t(channels), ReWireChannelDescription{});
            }
            channelIndex = 0;
        }
        break;
    case State::DeviceInfos:
    case State::OutputInfos:
        if (std::strcmp(name, "info") == 0)
        {
            const char* key = attribute("name");
            const char* value = attribute("value");
            // The result is dropped on purpose of tolerance: an unknown key is passed over and
            // parsing goes on. Both sections accept the same keys.
            if (key && value)
                setDescriptionInfo(record, key, value);
        }
        break;
    case State::Channels:
        if (std::strcmp(name, "channel") == 0)
        {
            // A channel without a name gets an empty one.
            const char* channelName = attribute("name");
            const char* stereo = attribute("stereo");
            // Entries beyond the announced count are refused by setChannel and ignored: with
            // numChannels 2, a third "channel" element has no effect. Missing ones leave their
            // entries empty.
            record.setChannel(channelIndex, channelName ? channelName : "",
                              stereo && std::strtol(stereo, nullptr, 10) != 0);
            if (channelIndex < ReWireDeviceDescription::kMaxChannels)
                ++channelIndex;
        }
        break;
    case State::Skipped:
        break;
    }
    // An empty element has no end tag, so parsing its content would run on into its siblings.
    return empty || parseContent(name, inner);
}

bool readDescriptionText(ReWireDeviceDescription& record, const char* text, int32 length)
{
    if (!text || length <= 0)
        return false;
    ReWireDeviceDescParser parser(text, length, record);
    // Text can parse without error and still contain no element at all, hence the second test.
    return parser.parse(nullptr) && parser.sawRoot();
}

bool readDescription(ReWireDeviceDescription& record, const char* path)
{
    VstFileStream stream(path);
    if (!stream.open(kVstOpenRead))
        return false;
    int64 size = stream.getSize();
    if (size <= 0 || size > kMaxDescriptionSize)
        return false;
    // The extra byte stays zero and ends the text; it is not counted in the length passed on. The
    // size limit above also makes the narrowing to int32 exact.
    std::vector<char> text(size_t(size) + 1, 0);
    if (!stream.read(text.data(), size))
        return false;
    stream.close();
    return readDescriptionText(record, text.data(), int32(size));
}

// --- the writer ---

namespace {

// The format must take exactly two strings. A line that does not fit is refused whole, so no
// cut-off element reaches the file.
bool writeFormatted(VstFileStream& stream, const char* format, const char* a, const char* b)
{
    char line[1024];
    int written = std::snprintf(line, sizeof(line), format, a, b);
    return written >= 0 && size_t(written) < sizeof(line) && stream.writeString(line, false);
}

bool writeInfo(VstFileStream& stream, const char* name, const char* value)
{
    return writeFormatted(stream, "\t\t<info name=\"%s\" value=\"%s\"/>\n", name, value);
}

bool writeInfo(VstFileStream& stream, const char* name, int32 value)
{
    // Room for the longest int32, "-2147483648", which needs 12 bytes with its zero byte.
    char number[16];
    std::snprintf(number, sizeof(number), "%d", int(value));
    return writeInfo(stream, name, number);
}

}  // namespace

bool writeDescription(const ReWireDeviceDescription& record, VstFileStream& stream)
{
    bool done = stream.writeString("<ReWireDeviceDescription>\n", false) &&
                stream.writeString("\t<ReWireDeviceInfos>\n", false) &&
                writeInfo(stream, "deviceName", record.deviceName) &&
                writeInfo(stream, "deviceDLLName", record.deviceDLLName) &&
                writeInfo(stream, "deviceIPCName", record.deviceIPCName) &&
                writeInfo(stream, "deviceSignature", record.deviceSignature) &&
                writeInfo(stream, "numMidiChannels", record.numMidiChannels) &&
                stream.writeString("\t</ReWireDeviceInfos>\n\n", false) &&
                stream.writeString("\t<VSTOutputInfos>\n", false) &&
                writeInfo(stream, "numStereoOutputs", record.numStereoOutputs) &&
                writeInfo(stream, "numMonoOutputs", record.numMonoOutputs) &&
                writeInfo(stream, "num51Outputs", record.num51Outputs) &&
                stream.writeString("\t</VSTOutputInfos>\n\n", false);
    char line[64];
    std::snprintf(line, sizeof(line), "\t<ReWireChannels numChannels=\"%d\">\n", int(record.channelCount));
    done = done && stream.writeString(line, false);
    // Runs by channelCount and not by the vector's size, so the number of elements matches
    // numChannels; getChannel supplies an empty entry where the vector is shorter.
    for (int32 i = 0; done && i < record.channelCount; ++i)
    {
        const ReWireChannelDescription& channel = record.getChannel(i);
        done = writeFormatted(stream, "\t\t<channel name=\"%s\" stereo=\"%s\"/>\n", channel.name,
                              channel.stereo ? "1" : "0");
    }
    return done && stream.writeString("\t</ReWireChannels>\n", false) &&
           stream.writeString("</ReWireDeviceDescription>\n", false);
}

// Nothing here removes the file after a failed write, so it can be left holding only the first
// part of a description.
bool writeDescriptionFile(const ReWireDeviceDescription& record, const char* path)
{
    VstFileStream stream(path);
    if (!stream.open(kVstOpenWrite))
        return false;
    bool done = writeDescription(record, stream);
    stream.close();
    return done;
}

// --- the process's description ---

ReWireDeviceDescription& theDeviceDescription()
{
    return gDescription;
}

bool isDescriptionLoaded()
{
    return gDescriptionLoaded;
}

void setDescriptionLoaded(bool loaded)
{
    gDescriptionLoaded = loaded;
}
