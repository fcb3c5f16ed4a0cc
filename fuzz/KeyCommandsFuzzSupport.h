// A command manager of its own with a few commands and keys for the key-command
// fuzz targets, and the checks every reader must leave true: one command per
// key in the table, and only registered commands in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "core/FMessenger.h"

// The input's bytes, at least one (a memory stream needs a block); false for
// inputs too large to be worth a run.
inline bool fuzzInput(const uint8_t* data, size_t size, std::vector<uint8_t>& bytes)
{
    if (size > (1 << 20))
        return false;
    bytes.assign(data, data + size);
    if (bytes.empty())
        bytes.push_back(0);
    return true;
}

inline GCommandManager* makeFuzzManager(bool macros)
{
    auto* manager = new GCommandManager;
    manager->setMacrosEnabled(macros);
    manager->addCommand("File", "Open", UKeyCode('o', 0, UKeyCode::kCommand));
    manager->addCommand("File", "Save", UKeyCode('s', 0, UKeyCode::kCommand));
    manager->addCommand("File", "Save", UKeyCode(0, 40, 0));
    manager->registerCommand("Edit", "Cut", nullptr);
    manager->registerCommand("Edit", "Undo", nullptr);
    manager->addCommand("View", "Zoom", UKeyCode(0, 41, 0));
    if (macros)
        manager->createMacro("Tidy", nullptr);
    return manager;
}

inline void checkFuzzManager(GCommandManager* manager)
{
    std::set<int32> keys;
    for (int32 i = 0; i < manager->countKeyCommands(); ++i) {
        GKeyCommand* keyCommand = manager->getKeyCommand(i);
        if (!keys.insert(keyCommand->getCompactKey()).second)
            __builtin_trap();
        if (!manager->findCommand(keyCommand->getCategory(), keyCommand->getName()))
            __builtin_trap();
    }
}

inline std::string fuzzKeyTable(GCommandManager* manager)
{
    std::string table;
    for (int32 i = 0; i < manager->countKeyCommands(); ++i) {
        GKeyCommand* keyCommand = manager->getKeyCommand(i);
        table += std::string(keyCommand->getCategory()) + "/" + keyCommand->getName() + "/" +
                 std::to_string(keyCommand->getCompactKey()) + ";";
    }
    return table;
}

inline void releaseFuzzManager(GCommandManager* manager)
{
    FMessenger::instance()->removePending(manager);
    delete manager;
}
