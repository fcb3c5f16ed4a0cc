/*
 * Builds the factory programs and turns programs and banks into bytes and back. Writers and
 * readers go through small helpers that move the caller's pointer on, so the order of the calls is
 * the byte layout. A bank is a 16-byte header followed by program records. Both readers work in
 * two steps: programRecordSize checks a record against the bytes left, then readProgramRecord
 * copies it with no size check of its own.
 */
#include "platform/instrument/SynthProgram.h"

#include <cstdio>
#include <cstring>

namespace tw::instrument {

namespace {

// putU32 stores the low byte first, so a program chunk begins with the bytes p, S, W, T in that
// order.
constexpr uint32_t kProgramMagic = ('T' << 24) | ('W' << 16) | ('S' << 8) | 'p';
constexpr uint32_t kBankMagic = ('T' << 24) | ('W' << 16) | ('S' << 8) | 'b';

struct FactoryEntry
{
    const char* name;
    float params[kNumSynthParams];  // volume, wave, attack, decay, sustain, release, tune, pan
};

// Program 0 is a plain sine with short edges: the tuning reference.
constexpr FactoryEntry kFactory[] = {
    {"Sine", {0.7f, 0.0f, 0.05f, 0.15f, 0.8f, 0.1f, 0.5f, 0.5f}},
    {"Triangle Pad", {0.7f, 0.3f, 0.45f, 0.4f, 0.7f, 0.5f, 0.5f, 0.5f}},
    {"Saw Lead", {0.6f, 0.6f, 0.03f, 0.2f, 0.6f, 0.15f, 0.5f, 0.5f}},
    {"Square Bass", {0.6f, 0.9f, 0.02f, 0.25f, 0.5f, 0.1f, 0.5f, 0.5f}},
    {"Pluck", {0.7f, 0.6f, 0.02f, 0.3f, 0.0f, 0.2f, 0.5f, 0.5f}},
    {"Slow Strings", {0.6f, 0.6f, 0.6f, 0.5f, 0.8f, 0.6f, 0.5f, 0.5f}},
    {"Organ", {0.6f, 0.9f, 0.03f, 0.05f, 1.0f, 0.05f, 0.5f, 0.5f}},
    {"Soft Keys", {0.7f, 0.3f, 0.04f, 0.45f, 0.3f, 0.3f, 0.5f, 0.5f}},
};
constexpr int32_t kFactoryCount = int32_t(sizeof(kFactory) / sizeof(kFactory[0]));

void putU32(uint8_t*& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        *out++ = uint8_t(value >> shift);
}

uint32_t getU32(const uint8_t*& in)
{
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= uint32_t(*in++) << shift;
    return value;
}

void putFloat(uint8_t*& out, float value)
{
    uint32_t bits;
    // Copying the bit pattern brings every value back exactly, and unlike a pointer cast it keeps
    // to the aliasing rules.
    std::memcpy(&bits, &value, 4);
    putU32(out, bits);
}

float getFloat(const uint8_t*& in)
{
    const uint32_t bits = getU32(in);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// The size of the program record that starts at data, or 0 when it is none.
size_t programRecordSize(const uint8_t* data, size_t size)
{
    // getU32 checks no bounds, so the three header words must be present before the first is read.
    if (size < 12)
        return 0;
    const uint8_t* in = data;
    // The || runs left to right and each call moves in on by four bytes, so the magic is read
    // before the format.
    if (getU32(in) != kProgramMagic || getU32(in) != uint32_t(kChunkFormat))
        return 0;
    const uint32_t count = getU32(in);
    // Bounding the count here keeps the cast and the size below in range, and readProgramRecord
    // relies on it to stay inside params.
    if (count > uint32_t(kMaxParams))
        return 0;
    const size_t needed = programChunkSize(int32_t(count));
    // Bytes after the record are allowed, which lets readBankChunk pass everything that is left of
    // the bank.
    return needed <= size ? needed : 0;
}

// Reads a record programRecordSize accepted.
void readProgramRecord(const uint8_t* data, int32_t paramCount, SynthProgram& program)
{
    const uint8_t* in = data + 8;
    const int32_t count = int32_t(getU32(in));
    char name[kProgramNameSize];
    std::memcpy(name, in, kProgramNameSize);
    // The stored name may fill all 32 bytes without a zero, and setName needs one to stop at.
    name[kProgramNameSize - 1] = 0;
    program.setName(name);
    in += kProgramNameSize;
    for (int32_t i = 0; i < count; ++i) {
        const float value = getFloat(in);
        if (i < paramCount)
            program.params[i] = value;
    }
}

}  // namespace

void SynthProgram::setName(const char* text)
{
    // Clearing the whole field keeps the final zero and leaves nothing of a longer old name, since
    // writeProgramChunk stores all 32 bytes. A null text gives an empty name; text must not point
    // into name itself.
    std::memset(name, 0, sizeof(name));
    if (text)
        std::memcpy(name, text, strnlen(text, kProgramNameSize - 1));
}

SynthProgram factoryProgram(int32_t number)
{
    // The braces zero the record, so parameters past kNumSynthParams start at 0.
    SynthProgram program{};
    const FactoryEntry& entry = kFactory[number >= 0 && number < kFactoryCount ? number : 0];
    for (int32_t i = 0; i < kNumSynthParams; ++i)
        program.params[i] = entry.params[i];
    if (number >= 0 && number < kFactoryCount) {
        program.setName(entry.name);
    } else {
        char name[kProgramNameSize];
        // With eight named programs, number 8 is the first to land here and becomes "Init 9".
        std::snprintf(name, sizeof(name), "Init %d", int(number) + 1);
        program.setName(name);
    }
    return program;
}

size_t programChunkSize(int32_t paramCount)
{
    // Three header words, the name, then four bytes a parameter: 8 parameters take 12 + 32 + 32 =
    // 76 bytes.
    return 12 + kProgramNameSize + 4 * size_t(paramCount);
}

size_t bankChunkSize(int32_t programCount, int32_t paramCount)
{
    return 16 + size_t(programCount) * programChunkSize(paramCount);
}

size_t writeProgramChunk(const SynthProgram& program, int32_t paramCount, uint8_t* out)
{
    uint8_t* start = out;
    putU32(out, kProgramMagic);
    putU32(out, kChunkFormat);
    putU32(out, uint32_t(paramCount));
    std::memcpy(out, program.name, kProgramNameSize);
    out += kProgramNameSize;
    for (int32_t i = 0; i < paramCount; ++i)
        putFloat(out, program.params[i]);
    return size_t(out - start);
}

size_t writeBankChunk(const SynthProgram* programs, int32_t programCount, int32_t current,
                      int32_t paramCount, uint8_t* out)
{
    uint8_t* start = out;
    putU32(out, kBankMagic);
    putU32(out, kChunkFormat);
    putU32(out, uint32_t(programCount));
    putU32(out, uint32_t(current));
    // writeProgramChunk moves only its own copy of the pointer, so its answer is added here.
    for (int32_t p = 0; p < programCount; ++p)
        out += writeProgramChunk(programs[p], paramCount, out);
    return size_t(out - start);
}

bool readProgramChunk(const uint8_t* data, size_t size, int32_t paramCount, SynthProgram& program)
{
    if (!data || programRecordSize(data, size) == 0)
        return false;
    readProgramRecord(data, paramCount, program);
    return true;
}

bool readBankChunk(const uint8_t* data, size_t size, int32_t paramCount, SynthProgram* programs,
                   int32_t programCount, int32_t& current)
{
    if (!data || size < 16)
        return false;
    const uint8_t* in = data;
    if (getU32(in) != kBankMagic || getU32(in) != uint32_t(kChunkFormat))
        return false;
    const uint32_t count = getU32(in);
    const uint32_t storedCurrent = getU32(in);
    // Every record must be whole before any program changes.
    size_t offset = 16;
    // An accepted record fits in size - offset, so offset never passes size and the subtraction
    // cannot wrap. A count larger than the data holds ends at the first record that is missing.
    for (uint32_t p = 0; p < count; ++p) {
        const size_t record = programRecordSize(data + offset, size - offset);
        if (record == 0)
            return false;
        offset += record;
    }
    offset = 16;
    for (uint32_t p = 0; p < count; ++p) {
        // Each record carries its own parameter count, so its size is worked out again rather than
        // assumed equal.
        const size_t record = programRecordSize(data + offset, size - offset);
        if (p < uint32_t(programCount))
            readProgramRecord(data + offset, paramCount, programs[p]);
        offset += record;
    }
    // A stored number outside the caller's bank leaves current as it was, and the read still
    // succeeds.
    if (storedCurrent < uint32_t(programCount))
        current = int32_t(storedCurrent);
    return true;
}

}  // namespace tw::instrument
