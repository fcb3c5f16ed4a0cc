#pragma once
// Dialogs on the headless window system: the alert fixture's windows and
// schemes, and a hook that acts on each dialog as its modal loop begins
// (the user's input, injected), put back after the test.
#include <functional>
#include <vector>

#include "../AlertTestSupport.h"
#include "gui/dialogs/UModalDialog.h"

class DialogFixture : public AlertFixture
{
protected:
    void SetUp() override
    {
        AlertFixture::SetUp();
        UModalDialog::setBeginHook(nullptr);
    }
    void TearDown() override
    {
        UModalDialog::setBeginHook(nullptr);
        AlertFixture::TearDown();
    }

    // Each dialog that begins gets the next action; a dialog without one
    // is cancelled with Escape, so that no test waits for a user.
    void onDialogs(std::vector<std::function<void(UModalDialog*)>> actions)
    {
        pending = std::move(actions);
        begun = 0;
        UModalDialog::setBeginHook([this](UModalDialog* dialog) {
            // Alerts answer from their own script.
            if (dialog->isKindOf("UAlert"))
                return;
            const size_t index = size_t(begun++);
            if (index < pending.size())
                pending[index](dialog);
            else
                dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
        });
    }

    std::vector<std::function<void(UModalDialog*)>> pending;
    int begun = 0;
};
