#pragma once
// Colour themes on the headless window system: the dialog fixture's
// windows and default scheme, and a theme of the test's own made current.
#include <functional>
#include <string>
#include <vector>

#include "core/FMessenger.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "skin/theme/IColorThemeDependent.h"
#include "skin/theme/UColorTheme.h"
#include "skin/theme/UColorThemeManager.h"
#include "skin/theme/UColorThemePanel.h"

// Notes what it hears: "name:item" ("name:*" for the whole theme).
class RecordingDependent : public IColorThemeDependent
{
public:
    RecordingDependent(std::string dependentName, std::vector<std::string>& into) : name(std::move(dependentName)), log(into)
    {
    }
    void themeChanged(UColorTheme*, UColorThemeItem* item) override
    {
        log.push_back(name + ":" + (item ? item->getName() : "*"));
        if (onChange)
            onChange();
    }

    std::string name;
    std::vector<std::string>& log;
    std::function<void()> onChange;
};

class ThemeFixture : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        manager = UColorThemeManager::instance();
        const std::string name = std::string("Theme.") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        manager->selectTheme(name.c_str());
        theme = manager->getCurrentTheme();
        // A repeated run starts from an empty theme again.
        while (theme->countItems() > 0)
            theme->removeItem(theme->getItem(0));
    }
    void TearDown() override
    {
        // Whatever the test left open goes with the test.
        manager->selectTheme("");
        FMessenger::instance()->processMessages();
        DialogFixture::TearDown();
    }

    UColorThemePanel* findPanel() const
    {
        UWindow* window = UDesktop::getDesktop()->findWindowForModel(UColorThemePanel::kClassName, nullptr);
        return window ? static_cast<UColorThemePanel*>(window) : nullptr;
    }
    int32 countPanels() const
    {
        CmArray found(4);
        UDesktop::getDesktop()->collectWindows(UColorThemePanel::kClassName, found);
        return found.getCount();
    }

    UColorThemeManager* manager = nullptr;
    UColorTheme* theme = nullptr;
};
