#pragma once
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "devices/PDeviceNode.h"
#include "devices/PPresetBank.h"

// Test doubles of the preset tests: an in-memory bank of named presets and a
// device node with one stored number ("Level") that offers one bank.
namespace presettest {

// A bank whose presets are only names; renaming can be switched on.
class NameBank : public PPresetBank
{
    CM_CLASS(NameBank, PPresetBank)

public:
    NameBank(const char* name, std::vector<std::string> presetNames, NameBank* parent = nullptr)
        : PPresetBank(name, parent), names(std::move(presetNames))
    {
        if (parent)
            parent->addChild(this);
    }
    NameBank(const NameBank& other) = default;

    int32 getStorageKind() override { return 0; }
    int32 countPresets() override { return static_cast<int32>(names.size()); }
    const char* getPresetName(int32 index) override
    {
        return index >= 0 && index < countPresets() ? names[static_cast<size_t>(index)].c_str() : nullptr;
    }
    bool canRenamePresets() override { return renamable; }
    bool renamePreset(const char* name, int32 index) override
    {
        if (!renamable || index < 0 || index >= countPresets() || !name)
            return false;
        names[static_cast<size_t>(index)] = name;
        return true;
    }
    int32 getCurrentPreset(PDeviceNode*) override { return current; }

    std::vector<std::string> names;
    bool renamable = false;
    int32 current = 0;
};

inline CmObject* NameBank::clone() const
{
    return new NameBank(*this);
}

// A node whose whole parameter state is one number. It holds a reference to
// its bank and counts the recall calls the bank makes.
class LevelNode : public PDeviceNode
{
    CM_CLASS(LevelNode, PDeviceNode)

public:
    explicit LevelNode(PPresetBank* presetBank = nullptr) : PDeviceNode("Synth", "Synth", nullptr)
    {
        setBank(presetBank);
    }
    LevelNode(const LevelNode& other) : PDeviceNode(other), level(other.level) { setBank(other.bank); }
    ~LevelNode() override { setBank(nullptr); }

    void setBank(PPresetBank* presetBank)
    {
        if (presetBank)
            presetBank->addRef();
        if (bank)
            bank->release();
        bank = presetBank;
    }

    int32 countPresetBanks() override { return bank ? 1 : 0; }
    PPresetBank* getPresetBank(int32 index) override { return index == 0 ? bank : nullptr; }
    bool storeParameterState(FAttributes& attributes, PParameterStateFilter*) override
    {
        if (refuseStore)
            return false;
        attributes.setInt("Level", level);
        return true;
    }
    bool restoreParameterState(FAttributes& attributes) override
    {
        ++restores;
        return attributes.getInt("Level", level);
    }
    bool willRecallPreset(int32, CmObject*, PPresetBank*) override
    {
        ++willCalls;
        return true;
    }
    bool didRecallPreset(int32, CmObject*, PPresetBank*) override
    {
        ++didCalls;
        return true;
    }

    PPresetBank* bank = nullptr;
    int32 level = 0;
    bool refuseStore = false;
    int32 restores = 0;
    int32 willCalls = 0;
    int32 didCalls = 0;
};

inline CmObject* LevelNode::clone() const
{
    return new LevelNode(*this);
}

// An attribute set holding one level, with one reference for the caller.
inline FAttributes* levelSet(int32 level)
{
    auto* set = new FAttributes;
    set->setInt("Level", level);
    return set;
}

}  // namespace presettest
