/*
 * Answers a host's calls the way a plug-in would, from state a test sets beforehand and inspects
 * afterwards. The constructor fills the AEffect with static functions, and those that need the
 * fake's state get back to the object through of(). dispatch logs a call first, then throws or
 * gives a canned answer if the test asked for one, and only then acts on the opcode. Names and
 * parameter values are read and written for the program in current, which effSetProgram moves.
 */
#pragma once
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vst/Vst2Interface.h"

// A plug-in made in the test: an AEffect with a dispatcher that keeps
// programs (name and parameter values), answers chunks from bytes the test
// sets, answers chosen opcodes with chosen values, throws for chosen
// opcodes and logs every call. The AEffect is the first member, so the
// dispatcher finds the fake from the record it is handed.
struct VstFakeEffect
{
    struct Call
    {
        int32_t opcode;
        int32_t index;
        intptr_t value;
        std::string text;
        float opt;
    };

    AEffect effect{};
    std::vector<std::string> programNames;
    std::vector<std::vector<float>> values;  // by program
    int32_t current = 0;
    std::vector<uint8_t> programChunk, bankChunk;
    std::vector<uint8_t> receivedChunk;
    int32_t receivedChunkIndex = -1;
    intptr_t beginLoadProgramAnswer = 0;
    intptr_t beginLoadBankAnswer = 0;
    VstPatchChunkInfo lastInfo{};
    // Indexed by opcode, so dispatch tests for 0 to 127 before it looks here; an opcode outside
    // that range can neither throw nor have a canned answer.
    bool throwsFor[128] = {};
    bool hasAnswer[128] = {};
    intptr_t answers[128] = {};
    bool giveRect = true;
    ERect rect{0, 0, 300, 500};
    ERect* rectPointer = &rect;
    // An editor that says its size only once it is open: until effEditOpen
    // effEditGetRect gives rectBeforeOpen (null: no rectangle).
    bool sizeOnlyOnceOpen = false;
    ERect* rectBeforeOpen = nullptr;
    void* editorHandle = nullptr;
    std::string product;  // answered by effGetProductString when not empty
    bool hasPin = false;
    VstPinProperties pin{};
    std::vector<Call> calls;

    VstFakeEffect(int32_t numPrograms, int32_t numParams, int32_t flags = effFlagsCanReplacing)
    {
        effect.magic = kEffectMagic;
        effect.dispatcher = &dispatch;
        effect.setParameter = &setParameterProc;
        effect.getParameter = &getParameterProc;
        effect.process = &processProc;
        effect.processReplacing = &processProc;
        effect.numPrograms = numPrograms;
        effect.numParams = numParams;
        effect.numOutputs = 2;
        effect.flags = flags;
        effect.uniqueID = ('T' << 24) | ('w' << 16) | ('F' << 8) | 'k';
        effect.version = 7;
        // A plug-in that reports no programs still gets one slot, so that current, which starts at
        // 0, names an existing entry when a name or parameter is touched.
        const int32_t kept = numPrograms > 0 ? numPrograms : 1;
        programNames.assign(size_t(kept), std::string());
        values.assign(size_t(kept), std::vector<float>(size_t(numParams > 0 ? numParams : 0), 0.0f));
    }

    static VstFakeEffect& of(AEffect* e) { return *reinterpret_cast<VstFakeEffect*>(e); }

    int countOf(int32_t opcode) const
    {
        int n = 0;
        for (const Call& call : calls)
            n += call.opcode == opcode;
        return n;
    }
    int countParameterCalls() const { return countOf(-1); }

    static void processProc(AEffect*, float**, float**, int32_t) {}

    static void setParameterProc(AEffect* e, int32_t index, float value)
    {
        VstFakeEffect& fake = of(e);
        // Parameter changes share the log with the opcodes under the number -1, which
        // countParameterCalls looks for. They are logged even when the index is out of range and
        // nothing is stored; reads through getParameterProc leave no entry.
        fake.calls.push_back({-1, index, 0, std::string(), value});
        auto& program = fake.values[size_t(fake.current)];
        if (index >= 0 && size_t(index) < program.size())
            program[size_t(index)] = value;
    }

    static float getParameterProc(AEffect* e, int32_t index)
    {
        VstFakeEffect& fake = of(e);
        const auto& program = fake.values[size_t(fake.current)];
        return index >= 0 && size_t(index) < program.size() ? program[size_t(index)] : 0.0f;
    }

    static intptr_t dispatch(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
    {
        VstFakeEffect& fake = of(e);
        std::string text;
        if ((opcode == effSetProgramName || opcode == effCanDo) && ptr)
            text = static_cast<const char*>(ptr);
        // Logged before the throw and the canned answer below, so countOf also sees calls that
        // fail. The text is a copy, because the caller's string need only last for the call.
        fake.calls.push_back({opcode, index, value, text, opt});
        if (opcode >= 0 && opcode < 128 && fake.throwsFor[opcode])
            throw std::runtime_error("plug-in failure");
        // A canned answer skips the switch: nothing is written through ptr and no state changes.
        if (opcode >= 0 && opcode < 128 && fake.hasAnswer[opcode])
            return fake.answers[opcode];
        switch (opcode) {
        case effSetProgram:
            if (value >= 0 && size_t(value) < fake.values.size())
                fake.current = int32_t(value);
            return 0;
        case effGetProgram:
            return fake.current;
        case effSetProgramName:
            fake.programNames[size_t(fake.current)] = text;
            return 0;
        case effGetProgramName:
            // The whole name goes out with its terminator, however long, so the caller's buffer
            // must have room; shortening to a record's 27 characters is left to the writer.
            std::strcpy(static_cast<char*>(ptr), fake.programNames[size_t(fake.current)].c_str());
            return 0;
        case effGetChunk: {
            // Index 0 asks for the bank, any other index for the program. The pointer leads into
            // the fake's own vector, so it holds only until the test changes that vector.
            std::vector<uint8_t>& bytes = index == 0 ? fake.bankChunk : fake.programChunk;
            *static_cast<void**>(ptr) = bytes.empty() ? nullptr : bytes.data();
            return intptr_t(bytes.size());
        }
        case effSetChunk:
            fake.receivedChunkIndex = index;
            fake.receivedChunk.assign(static_cast<uint8_t*>(ptr), static_cast<uint8_t*>(ptr) + value);
            return 1;
        case effBeginLoadProgram:
            // Copied whatever the answer is. Programs and banks share lastInfo, so after a bank of
            // parameter programs it holds the last program's info.
            fake.lastInfo = *static_cast<VstPatchChunkInfo*>(ptr);
            return fake.beginLoadProgramAnswer;
        case effBeginLoadBank:
            fake.lastInfo = *static_cast<VstPatchChunkInfo*>(ptr);
            return fake.beginLoadBankAnswer;
        case effEditGetRect:
            // editorHandle doubles as the open flag: effEditOpen sets it and effEditClose clears
            // it, so an editor opened with a null handle still counts as closed here.
            if (fake.sizeOnlyOnceOpen && !fake.editorHandle) {
                *static_cast<ERect**>(ptr) = fake.rectBeforeOpen;
                return fake.rectBeforeOpen ? 1 : 0;
            }
            *static_cast<ERect**>(ptr) = fake.giveRect ? fake.rectPointer : nullptr;
            return fake.giveRect ? 1 : 0;
        case effEditOpen:
            fake.editorHandle = ptr;
            return 1;
        case effGetProductString:
            if (fake.product.empty())
                return 0;
            std::strcpy(static_cast<char*>(ptr), fake.product.c_str());
            return 1;
        case effEditClose:
            fake.editorHandle = nullptr;
            return 0;
        case effGetInputProperties:
        case effGetOutputProperties:
            if (!fake.hasPin)
                return 0;
            std::memcpy(ptr, &fake.pin, sizeof(fake.pin));
            return 1;
        default:
            return 0;
        }
    }
};
