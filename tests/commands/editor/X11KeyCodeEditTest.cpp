// The key-code capture field on an Xvfb server of the test's own: a key
// typed through XTest with Control held (the framework's Command) is
// captured, and the label beside the field names the command that holds
// that key, as the key commands editors show it. Without Xvfb the test skips.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "commands/editor/UKeyCodeEdit.h"
#include "core/FMessenger.h"
#include "core/FString.h"
#include "gui/WindowTestSupport.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindowEventHandler.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/NativeWindows.h"

// The shared fixture brings in Xlib's headers: after ours.
#include "gui/X11TestSupport.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tp = tw::platform;

namespace {

// Shows in the label which command holds the key the field captured.
class HolderShower : public CmObject
{
    CM_CLASS(HolderShower, CmObject)

public:
    HolderShower(UKeyCodeEdit* field, ULabel* label) : field(field), label(label) {}
    void update(CmObject* subject, int32 message) override
    {
        if (subject != field || message != 1)
            return;
        GKeyCommand* holder = GCommandManager::instance()->findKeyCommand(field->getKeyCode());
        const std::string text = holder ? std::string(holder->getCategory()) + " / " + holder->getName() : "-";
        label->setName(text.c_str());
    }

private:
    UKeyCodeEdit* field;
    ULabel* label;
};

CmObject* HolderShower::clone() const
{
    return new HolderShower(*this);
}

}  // namespace

class X11KeyCodeEdit : public tw::test::XvfbApplicationSuite
{
protected:
    X11KeyCodeEdit() : XvfbApplicationSuite(tp::TextEngineKind::FixedMetric) {}

    void SetUp() override
    {
        XvfbApplicationSuite::SetUp();
        if (setUpStopped())
            return;
        GCommandManager::instance()->addCommand("Captured", "Save All", UKeyCode('s', 0, UKeyCode::kCommand));
    }
    void TearDown() override
    {
        if (controller != nullptr) {
            GCommandManager* manager = GCommandManager::instance();
            manager->unregisterCommand("Captured", "Save All");
            manager->removeCategory("Captured");
            FMessenger::instance()->removePending(manager);
            if (window)
                window->close();
        }
        XvfbApplicationSuite::TearDown();
    }

    void key(KeySym symbol, bool down)
    {
        XTestFakeKeyEvent(client, XKeysymToKeycode(client, symbol), down ? True : False, CurrentTime);
    }

    DocWindow* window = nullptr;
};

TEST_F(X11KeyCodeEdit, ATypedKeyIsCapturedAndItsHolderShown)
{
    window = new DocWindow(URect(100, 100, 400, 200), 0x10, "keys");
    desktop->getPlane(UDesktop::kDocumentPlane)->addSubView(window);
    UWindowEventHandler::installWindowHandler(window);
    auto* field = new UKeyCodeEdit(URect(10, 10, 160, 30), 1);
    auto* label = new ULabel(URect(10, 40, 290, 60), "-", 0, 0);
    window->addSubView(field);
    window->addSubView(label);
    HolderShower shower(field, label);
    field->addDependent(&shower);
    window->show();
    runLoop();
    XSetInputFocus(client, tp::X11Windowing::windowId(window->getWindowRef()), RevertToParent, CurrentTime);
    XSync(client, False);
    runLoop();
    controller->setFocusView(field);

    // Tab alone passes by: nothing is captured.
    key(XK_Tab, true);
    key(XK_Tab, false);
    runLoop();
    EXPECT_EQ(field->getKeyCode().virtualKey, 0);
    EXPECT_EQ(field->getKeyCode().character, 0);

    key(XK_Control_L, true);
    key(XK_s, true);
    key(XK_s, false);
    key(XK_Control_L, false);
    runLoop();
    EXPECT_EQ(field->getKeyCode().modifiers & UKeyCode::kCommand, UKeyCode::kCommand);
    EXPECT_EQ(keyCompact(field->getKeyCode()), keyCompact(UKeyCode('s', 0, UKeyCode::kCommand)));
    FString shown;
    field->getText(shown);
    FString expected;
    field->getKeyCode().toText(expected, true);
    EXPECT_STREQ(shown.text(), expected.text());
    EXPECT_STREQ(label->getName().text(), "Captured / Save All");
    field->removeDependent(&shower);
}
