#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/instrument/InstrumentTestHook.h"

namespace tw::instrument {

// The synthesizer's parameters, in the order the plug-in reports them; all
// run from 0 to 1.
enum SynthParam : int32_t
{
    kParamVolume = 0,
    kParamWave,     // sine, triangle, saw, square in four equal ranges
    kParamAttack,   // 1 ms to 4 s, squared
    kParamDecay,    // 5 ms to 4 s, squared
    kParamSustain,  // level
    kParamRelease,  // 5 ms to 4 s, squared
    kParamTune,     // 0.5 in tune, 0 and 1 a semitone down and up
    kParamPan,      // 0.5 centre
};

inline constexpr int32_t kProgramNameSize = 32;  // 31 characters and a zero

// One named program: its name and every parameter value it keeps (the first
// kNumSynthParams shape the sound, the rest are kept for hosts that were told
// there are more). A plain record: copy it freely.
struct SynthProgram
{
    char name[kProgramNameSize];
    float params[kMaxParams];

    void setName(const char* text);  // cut to 31 characters
};

// The factory program of a given number (programs past the named ones are
// copies of the first, named "Init <n>").
SynthProgram factoryProgram(int32_t number);

// Chunks: the plug-in's state as bytes, little-endian throughout.
//   program: 'TWSp', format 1, parameter count, name[32], floats
//   bank:    'TWSb', format 1, program count, current program, then each
//            program as above
// Readers check the whole chunk before they change anything.
inline constexpr int32_t kChunkFormat = 1;
size_t programChunkSize(int32_t paramCount);
size_t bankChunkSize(int32_t programCount, int32_t paramCount);
// Both answer the bytes written; the buffer must hold the size above.
size_t writeProgramChunk(const SynthProgram& program, int32_t paramCount, uint8_t* out);
size_t writeBankChunk(const SynthProgram* programs, int32_t programCount, int32_t current,
                      int32_t paramCount, uint8_t* out);
// False, with the program untouched, when the bytes are no program chunk.
// Parameters beyond paramCount in the chunk are skipped; missing ones keep
// their values.
bool readProgramChunk(const uint8_t* data, size_t size, int32_t paramCount, SynthProgram& program);
// False, with nothing touched, when the bytes are no bank chunk. Programs
// beyond programCount are skipped; current gets the stored current program
// when it is one of ours.
bool readBankChunk(const uint8_t* data, size_t size, int32_t paramCount, SynthProgram* programs,
                   int32_t programCount, int32_t& current);

}  // namespace tw::instrument
