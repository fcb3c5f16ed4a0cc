#pragma once
// A command manager of its own for the key commands editors' tests, on the
// headless window system with scripted alerts: three categories, default
// keys, one disabled command, macros on. The settings folder is a temporary
// one, so that what the editors write stays out of the user's.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "commands/editor/KeyCommandEditing.h"
#include "containers/CmLinkedList.h"
#include "core/FDependencies.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/system/StandardFolders.h"

class KeyCommandsEditorFixture : public DialogFixture
{
protected:
    static constexpr uint8 kCmd = UKeyCode::kCommand;
    static constexpr uint8 kShiftKey = UKeyCode::kShift;

    void SetUp() override
    {
        DialogFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        environment.set("XDG_CONFIG_HOME", (folder.path() / "config").string());
        environment.set(tw::platform::kContentsFolderVariable, (folder.path() / "Contents").string());
        char application[256];
        ASSERT_TRUE(tw::platform::getApplicationName(application, sizeof application));
        settings = folder.path() / "config" / application;
        std::filesystem::create_directories(settings);
        manager.setMacrosEnabled(true);
        manager.addCommand("File", "New", UKeyCode('N', 0, kCmd));
        manager.addCommand("File", "Open", UKeyCode('O', 0, kCmd));
        manager.registerCommand("File", "Key Commands", "Key Commands");
        manager.addCommand("Edit", "Undo", UKeyCode('Z', 0, kCmd));
        manager.addCommand("Edit", "Redo", UKeyCode('Z', 0, kCmd | kShiftKey));
        manager.addCommand("Edit", "Cut", UKeyCode('X', 0, kCmd));
        manager.addCommand("Edit", "Copy", UKeyCode('C', 0, kCmd));
        manager.addCommand("Edit", "Paste", UKeyCode('V', 0, kCmd));
        manager.registerCommand("Edit", "Copy Special", "Copy Special");
        manager.registerCommand("Edit", "Hidden", "Hidden")->setEnabled(false);
        manager.addCommand("Transport", "Play", UKeyCode('P', 0, 0));
        manager.addCommand("Transport", "Stop", UKeyCode('S', 0, 0));
        deliver();
        UAlert::clearScript();
    }
    void TearDown() override
    {
        deliver();
        DialogFixture::TearDown();
    }

    static void deliver() { FDependencies::instance()->deliverDeferredChanges(nullptr); }

    // The short texts of a command's keys, in table order.
    std::vector<std::string> keysOf(const char* category, const char* name)
    {
        CmLinkedList list;
        list.setOwnership(CmContainer::kNotOwned);
        manager.collectKeyCommands(category, name, list);
        std::vector<std::string> texts;
        for (int32 i = 0; i < list.getCount(); ++i) {
            FString text;
            shortKeyText(static_cast<GKeyCommand*>(list.at(i))->getKey(), text);
            texts.push_back(text.text());
        }
        return texts;
    }
    static std::string text(const UKeyCode& key)
    {
        FString shown;
        shortKeyText(key, shown);
        return shown.text();
    }

    // A window's pixel the test expects, with what it shows there.
    struct Pixel
    {
        const char* what;
        int32 h;
        int32 v;
        uint32 rgb;
    };
    static void expectPixels(UWindow* window, std::initializer_list<Pixel> pixels)
    {
        for (const Pixel& p : pixels)
            EXPECT_EQ(rgbAt(window, p.h, p.v), p.rgb) << p.what;
    }

    FileTestFolder folder;
    EnvironmentScope environment;
    std::filesystem::path settings;
    GCommandManager manager;
};
