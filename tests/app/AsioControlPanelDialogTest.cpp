// The driver's control panel on the headless window system: the sizes it
// offers, and what OK, a greyed size and Cancel answer.
#include "app/AsioControlPanelDialog.h"

#include <gtest/gtest.h>

#include "containers/CmArray.h"
#include "frame/UController.h"
#include "gui/controls/UControl.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDialog.h"
#include "gui/views/UKeyCode.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

// Gives each test a fresh headless desktop and default scheme; answer() must be called before the
// panel runs, since the hook it sets does the user's part.
class AsioControlPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tp::HeadlessWindowing::reset();
        controller = new UController;
        desktop = new UDesktop;
        glue = new UCarbonEventHandler;
        scheme = new UScheme;
        scheme->loadDefaults();
        UScheme::setDefaultScheme(scheme);
        UDialog::setDialogScheme(scheme);
    }
    void TearDown() override
    {
        // The hook is static and would otherwise outlive the test and answer a later dialog.
        UModalDialog::setBeginHook(nullptr);
        desktop->release();
        glue->release();
        controller->release();
        // The static scheme pointers are cleared before the release, so none is left on a scheme
        // given back.
        UDialog::setDialogScheme(nullptr);
        UScheme::setDefaultScheme(nullptr);
        UScheme::setCurrentScheme(nullptr);
        scheme->release();
        tp::HeadlessWindowing::reset();
    }

    // The next panel: its pop-up set to the entry and the key pressed.
    void answer(int32 entry, uint8 key)
    {
        UModalDialog::setBeginHook([entry, key](UModalDialog* dialog) {
            CmArray menus(0, 4);
            // The array only borrows the menus it finds; the views stay the dialog's when it goes
            // out of scope.
            menus.setOwnership(CmContainer::kNotOwned);
            dialog->findSubViewsOfClass("UOptionMenu", menus, true);
            ASSERT_EQ(menus.getCount(), 1);
            UValue* value = static_cast<UControl*>(menus.at(0))->getValue();
            // Read before the new entry is set, so it keeps the entry the panel opened on.
            shown = value->getValue();
            value->setValue(entry);
            dialog->key(UKeyCode(0, key, 0));
        });
    }

    // Static, so the hook can write it while capturing just the entry and the key.
    static inline int32 shown = -1;
    UController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* glue = nullptr;
    UScheme* scheme = nullptr;
};

// Both arrays share one index, which is also the pop-up's entry: 3 is 512 and enabled, 4 is 4096
// and greyed.
const int32 kSizes[] = {64, 128, 256, 512, 4096};
const bool kEnabled[] = {false, true, true, true, false};

TEST_F(AsioControlPanel, OkAnswersTheChosenSizeAndCancelOrAGreyedSizeNothing)
{
    struct Case
    {
        const char* what;
        int32 entry;
        uint8 key;
        bool confirmed;
        int32 chosen;
    };
    // Cancel also moves the pop-up to 3 first, so an unchanged 2 shows that the moved entry was
    // dropped. Entry 4 is confirmed with Return, yet must answer as Cancel does.
    const Case cases[] = {
        {"OK on 512", 3, UModalDialog::kReturnKey, true, 3},
        {"Cancel", 3, UModalDialog::kEscapeKey, false, 2},
        {"OK on a size the driver cannot run", 4, UModalDialog::kReturnKey, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.entry, c.key);
        int32 chosen = 2;  // 256, the size in use
        EXPECT_EQ(AsioControlPanelDialog::run(kSizes, kEnabled, 5, chosen), c.confirmed);
        EXPECT_EQ(shown, 2);
        EXPECT_EQ(chosen, c.chosen);
    }
}

}  // namespace
