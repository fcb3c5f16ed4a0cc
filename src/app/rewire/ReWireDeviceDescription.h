#pragma once
#include <vector>

#include "app/rewire/FxmlParser.h"
#include "core/FTypes.h"

class VstFileStream;

// The ReWire device description, read from and written to an XML file with
// the extension "rwdef": the device's name, the file name of the device
// module, the names of the message channel and the shared memory, the MIDI
// channels and the audio channels. Both deliverables read one description at
// start (theDeviceDescription); the writer produces such files. Counts read
// from a file are clamped: channels 1 to 256, MIDI channels 0 to 32, output
// counts 0 to 256. Main thread.

struct ReWireChannelDescription
{
    char name[256] = {};
    uint8 stereo = 0;  // set on the first channel of a stereo pair
};

struct ReWireDeviceDescription
{
    static constexpr int32 kTextSize = 256;
    static constexpr int32 kMaxChannels = 256;
    static constexpr int32 kMaxMidiChannels = 32;

    char deviceName[kTextSize] = {};
    char deviceDLLName[kTextSize] = {};
    char deviceIPCName[kTextSize] = {};
    char deviceSignature[kTextSize] = {};
    int32 numMidiChannels = 0;
    char midiChannelPrefix[kTextSize] = {};
    int32 numStereoOutputs = 0;
    int32 numMonoOutputs = 0;
    int32 num51Outputs = 0;
    int32 channelCount = 0;
    std::vector<ReWireChannelDescription> channels;

    // Stores the three counts (clamped), makes channelCount = mono + 6 x 5.1
    // + 2 x stereo zeroed channels (none when that exceeds 256) and names
    // them; the result of makeDefaultChannelNames.
    bool setOutputs(int32 stereo, int32 mono, int32 surround, const char* prefix);
    // "%s St(%d) L"/"R" per stereo output, "%s Mono %d" per mono output and
    // "%s 5.1(%d) <speaker>" per 5.1 output; false when the counts do not
    // add up to the channel count.
    bool makeDefaultChannelNames(const char* prefix);
    // An empty entry for an index outside the channels.
    const ReWireChannelDescription& getChannel(int32 index) const;
    bool setChannel(int32 index, const char* name, bool stereo);
};

// Zeroes the record; with a name, "deviceName" and "deviceDLLName" become it
// and "deviceIPCName" the name followed by "IPC"; with a signature,
// "deviceSignature" becomes it.
void initDescription(ReWireDeviceDescription& record, const char* name, const char* signature);
// Sets the field of that name ("numChannels" is not one); false for a name
// that names no field.
bool setDescriptionInfo(ReWireDeviceDescription& record, const char* name, const char* value);
// True only when the file opened, was not empty, and parsed with the root
// "ReWireDeviceDescription". On failure the record keeps what was set.
bool readDescription(ReWireDeviceDescription& record, const char* path);
// The record's text (a buffer of length bytes, 0 = up to its zero byte).
bool readDescriptionText(ReWireDeviceDescription& record, const char* text, int32 length);
bool writeDescription(const ReWireDeviceDescription& record, VstFileStream& stream);
// Creates or empties the file; true when it could be opened and written.
bool writeDescriptionFile(const ReWireDeviceDescription& record, const char* path);

// The one description of this process, and whether one was loaded.
ReWireDeviceDescription& theDeviceDescription();
bool isDescriptionLoaded();
void setDescriptionLoaded(bool loaded);

// Reads a description into its record, following the file's rules: the
// root must be "ReWireDeviceDescription"; "ReWireDeviceInfos" and
// "VSTOutputInfos" hold "info" elements, "ReWireChannels" holds "channel"
// elements; other elements are skipped with their content.
class ReWireDeviceDescParser : public FxmlParser
{
public:
    ReWireDeviceDescParser(const char* text, int32 length, ReWireDeviceDescription& record);

    bool onText(const char* text) override;
    bool onStartElement(const char* name, bool empty, int32 attributeCount, const char* const* attributeNames,
                        const char* const* attributeValues) override;
    bool sawRoot() const { return rootSeen; }

private:
    enum class State
    {
        Outside,
        Root,
        DeviceInfos,
        OutputInfos,
        Channels,
        Skipped,
    };

    bool parseContent(const char* name, State inner);

    ReWireDeviceDescription& record;
    State state = State::Outside;
    int32 channelIndex = 0;
    bool rootSeen = false;
};
