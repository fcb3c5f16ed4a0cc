#pragma once
// A small plug-in for the program and bank reader targets: four programs of
// eight parameters, the fixtures' id and version, a begin-load answer and
// flags the target picks. Every byte a chunk hands over is read, so the
// address checks see reads past what the reader gave.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/VstPlug.h"
#include "io/FMemoryStream.h"
#include "platform/vst/Vst2Interface.h"

namespace vstfxfuzz {

struct Plugin
{
    AEffect effect{};
    float values[4][8] = {};
    char names[4][29] = {};
    int32_t current = 0;
    intptr_t beginLoadAnswer = 0;
    uint32_t chunkSum = 0;

    static Plugin& of(AEffect* e) { return *reinterpret_cast<Plugin*>(e); }

    static void setParameter(AEffect* e, int32_t index, float value)
    {
        Plugin& p = of(e);
        if (index < 0 || index >= 8)
            __builtin_trap();  // the reader must stop at the plug-in's count
        p.values[p.current][index] = value;
    }
    static float getParameter(AEffect* e, int32_t index) { return of(e).values[of(e).current][index & 7]; }

    static intptr_t dispatch(AEffect* e, int32_t opcode, int32_t, intptr_t value, void* ptr, float)
    {
        Plugin& p = of(e);
        switch (opcode) {
        case effSetProgram:
            if (value < 0 || value >= 4)
                __builtin_trap();  // the wrapper checks the range first
            p.current = int32_t(value);
            return 0;
        case effGetProgram:
            return p.current;
        case effSetProgramName:
            std::memcpy(p.names[p.current], ptr, 28);
            return 0;
        case effBeginLoadBank:
        case effBeginLoadProgram:
            return p.beginLoadAnswer;
        case effSetChunk: {
            const auto* bytes = static_cast<const uint8_t*>(ptr);
            for (intptr_t i = 0; i < value; ++i)
                p.chunkSum += bytes[i];
            return 1;
        }
        default:
            return 0;
        }
    }

    Plugin(int32_t flags, intptr_t answer)
    {
        effect.dispatcher = &dispatch;
        effect.setParameter = &setParameter;
        effect.getParameter = &getParameter;
        effect.numPrograms = 4;
        effect.numParams = 8;
        effect.flags = flags;
        effect.uniqueID = ('T' << 24) | ('w' << 16) | ('F' << 8) | 'k';
        effect.version = 7;
        beginLoadAnswer = answer;
    }
};

// Reads the bytes with each plug-in kind (parameters or chunks; the host
// deciding, or the plug-in taking anything) and checks that the reader kept
// within the bytes.
template <typename Read>
void readAllWays(const uint8_t* data, size_t size, Read read)
{
    for (int32_t flags : {0, int32_t(effFlagsProgramChunks)}) {
        for (intptr_t answer : {intptr_t(0), intptr_t(1)}) {
            Plugin plugin(flags, answer);
            FMemoryStream stream(const_cast<uint8_t*>(data), static_cast<int32>(size));
            VstPlug* plug = new VstPlug("fuzz");
            plug->setEffect(&plugin.effect);
            read(plug, &stream);
            if (stream.tell() < 0 || stream.tell() > int64(size))
                __builtin_trap();
            plug->release();
        }
    }
}

}  // namespace vstfxfuzz
