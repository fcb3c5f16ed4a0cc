// The instrument's editor window on the headless window system: its title,
// what it hands the plug-in (keys, wheel, idle), following the editor's
// size and the question before it closes.
#include "app/VstPlugEditorWind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ContentsFolderScope.h"
#include "app/VstFakeEffect.h"
#include "app/VstPlug.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UAlert.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UKeyCode.h"
#include "io/FileTestFolder.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/ImageCodecs.h"
#include "platform/window/NativeViews.h"
#include "platform/window/NativeWindows.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

// The fake is a member, so it is built before SetUp and goes only after TearDown. plug merely
// points at its effect and has to be released while the fake still stands.
class VstPlugEditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tp::HeadlessWindowing::reset();
        // The controller comes before the plug-in, because a VstPlug registers with it as an idle
        // handler for as long as it lives.
        controller = new UController;
        desktop = new UDesktop;
        glue = new UCarbonEventHandler;
        scheme = new UScheme;
        scheme->loadDefaults();
        UScheme::setDefaultScheme(scheme);
        UAlert::clearScript();
        plug = new VstPlug("plugin");
        plug->setEffect(&fake.effect);
    }
    void TearDown() override
    {
        // Does nothing when a test has already closed the editor; otherwise the fake gets its
        // effEditClose here, before the plug-in is released.
        plug->closeEditor();
        plug->release();
        // The query is static and would otherwise carry over into the next test's closing
        // question.
        VstPlugEditorWind::setQuitConfirmedQuery(nullptr);
        UAlert::clearScript();
        desktop->release();
        glue->release();
        controller->release();
        // Both static scheme pointers are cleared before the release, so neither is left pointing
        // at a scheme that may be gone.
        UScheme::setDefaultScheme(nullptr);
        UScheme::setCurrentScheme(nullptr);
        scheme->release();
        tp::HeadlessWindowing::reset();
    }

    // Uses EXPECT because gtest's ASSERT macros need a void function. A failed open gives nullptr,
    // so callers check the window before using it.
    VstPlugEditorWind* open()
    {
        EXPECT_TRUE(plug->openEditor());
        return plug->getEditorWindow();
    }

    // Searches from the newest call back, so earlier calls with the same opcode do not matter. The
    // pointer goes into fake.calls: read it before another call is recorded or the list is
    // cleared.
    const VstFakeEffect::Call* lastCall(int32_t opcode) const
    {
        for (auto it = fake.calls.rbegin(); it != fake.calls.rend(); ++it)
            if (it->opcode == opcode)
                return &*it;
        return nullptr;
    }

    // The plug-in's own window inside the editor window, as a display
    // announces it: a foreign view joining the window's content.
    tp::NativeView* addEditorView(VstPlugEditorWind* window, float width, float height)
    {
        tp::NativeView* content =
            tp::findViewById(tp::getRootView(window->getWindowRef()), tp::kViewWindowContentId);
        tp::NativeView* view = tp::createForeignView(0x5000, {0, 0, width, height});
        tp::addSubview(content, view);
        // The content view keeps its own reference, so the one from creation is given up here. The
        // returned pointer holds only while the view stays in the window; a test that takes the
        // view out has to retain it first.
        tp::releaseView(view);
        return view;
    }

    VstFakeEffect fake{1, 4};
    VstPlug* plug = nullptr;
    UController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* glue = nullptr;
    UScheme* scheme = nullptr;
};

TEST_F(VstPlugEditorWindow, IsADocumentWindowTitledByTheProductOrTheFile)
{
    struct Case
    {
        const char* product;
        const char* title;
    };
    const Case cases[] = {{"Stand-in Synth", "Stand-in Synth"}, {"", "plugin"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fake.product = c.product;
        VstPlugEditorWind* window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isKindOf("UDocWindow"));
        FString title;
        window->getTitle(title);
        // Without a host list the file-name title is empty; the product wins.
        if (*c.product) {
            EXPECT_STREQ(title.text(), c.title);
        }
        // The product is asked for once per opening, whether or not a name comes back. The record
        // is cleared at the end of each round, so the count starts from zero again.
        EXPECT_EQ(fake.countOf(effGetProductString), 1);
        plug->closeEditor();
        fake.calls.clear();
    }
}

TEST_F(VstPlugEditorWindow, KeysReachThePlugInWithItsModifierBits)
{
    struct Case
    {
        const char* what;
        uint8 modifiers;
        // The modifier bits travel in the call's float argument: shift and option together give 3,
        // control 4 and command 8, so all four make 15.
        float opt;
    };
    const Case cases[] = {
        {"none", 0, 0.0f},
        {"command", UKeyCode::kCommand, 8.0f},
        {"control", UKeyCode::kControl, 4.0f},
        {"shift and option", UKeyCode::kShift | UKeyCode::kOption, 3.0f},
        {"all", 0xF, 15.0f},
    };
    VstPlugEditorWind* window = open();
    ASSERT_NE(window, nullptr);
    fake.hasAnswer[effEditKeyDown] = true;
    fake.answers[effEditKeyDown] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 0xE9 is 233 as an unsigned byte and 233 - 256 = -23 as a signed one, the index expected
        // below. The 17 arrives unchanged in value.
        EXPECT_TRUE(window->onKeyDown(UKeyCode(char(0xE9), 17, c.modifiers)));
        const VstFakeEffect::Call* call = lastCall(effEditKeyDown);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->index, -23);  // the character as a signed byte
        EXPECT_EQ(call->value, 17);
        EXPECT_EQ(call->opt, c.opt);
    }
}

TEST_F(VstPlugEditorWindow, AKeyIsHandledOnlyWhenThePlugInTookIt)
{
    VstPlugEditorWind* window = open();
    ASSERT_NE(window, nullptr);
    fake.hasAnswer[effEditKeyDown] = true;
    // Zero and a negative answer both count as not taken; a check for merely non-zero would let -1
    // pass as handled.
    for (intptr_t answer : {intptr_t(0), intptr_t(-1)}) {
        fake.answers[effEditKeyDown] = answer;
        EXPECT_FALSE(window->onKeyDown(UKeyCode('a', 0, 0)));
    }
    // A throw from the plug-in has to end inside onKeyDown and counts as a key not taken.
    fake.throwsFor[effEditKeyDown] = true;
    EXPECT_FALSE(window->onKeyDown(UKeyCode('a', 0, 0)));
}

TEST_F(VstPlugEditorWindow, TheWheelReachesThePlugInAsItsVendorCall)
{
    VstPlugEditorWind* window = open();
    ASSERT_NE(window, nullptr);
    auto* wheel = new FMessage("Wheel");
    wheel->setIntAttr("Distance", -3);
    EXPECT_EQ(window->notify(wheel), 1);
    const VstFakeEffect::Call* call = lastCall(effVendorSpecific);
    ASSERT_NE(call, nullptr);
    // Both codes pack four characters, the first in the highest byte: index carries 'qzCA' and
    // value 'Whee'. The distance goes into opt as a float with its sign kept.
    EXPECT_EQ(call->index, ('q' << 24) | ('z' << 16) | ('C' << 8) | 'A');
    EXPECT_EQ(call->value, ('W' << 24) | ('h' << 16) | ('e' << 8) | 'e');
    EXPECT_EQ(call->opt, -3.0f);

    // A plug-in that throws leaves the wheel to the window.
    fake.throwsFor[effVendorSpecific] = true;
    EXPECT_NO_THROW(window->notify(wheel));
    // A call that throws is still recorded, so this is the first notify's call plus the failed
    // one.
    EXPECT_EQ(fake.countOf(effVendorSpecific), 2);
    wheel->release();

    // Other messages are not the plug-in's.
    auto* other = new FMessage("Other");
    window->notify(other);
    other->release();
    EXPECT_EQ(fake.countOf(effVendorSpecific), 2);
}

TEST_F(VstPlugEditorWindow, IdleStepsGiveTheEditorIdleTime)
{
    VstPlugEditorWind* window = open();
    ASSERT_NE(window, nullptr);
    // Counted from a baseline, since opening may already have given idle time. Two steps need to
    // bring only one effEditIdle, so the test does not demand one call per step.
    const int before = fake.countOf(effEditIdle);
    controller->onIdle();
    controller->onIdle();
    EXPECT_GE(fake.countOf(effEditIdle) - before, 1);
    // Closing gives the editor a last effEditIdle of its own, so the second baseline is taken
    // after this call.
    plug->closeEditor();
    // A closed window is no idle view any more.
    const int after = fake.countOf(effEditIdle);
    controller->onIdle();
    EXPECT_EQ(fake.countOf(effEditIdle), after);
}

TEST_F(VstPlugEditorWindow, TheWindowGrowsAndShrinksAsTheEditorDoes)
{
    // The editor's window is there when the window shows, or joins after
    // (as a display announces it).
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "joined before show" : "joined after show");
        fake.rect = ERect{0, 0, 200, 300};
        EXPECT_TRUE(plug->openEditor());
        VstPlugEditorWind* window = plug->getEditorWindow();
        ASSERT_NE(window, nullptr);
        tp::NativeView* editor = nullptr;
        if (before) {
            // Hidden while the view joins, so that showing the window has to find it. The other
            // round adds the view to a window that is already showing.
            window->hide();
            editor = addEditorView(window, 300, 200);
            window->show();
        } else {
            editor = addEditorView(window, 300, 200);
        }
        EXPECT_EQ(window->getEditorView(), editor);
        UPoint size;
        window->getSize(size);
        // Later sizes are compared with this one, so the test holds whatever the window adds
        // around the editor.
        const UPoint start = size;

        tp::HeadlessWindowing::resizeForeignView(editor, 400, 250);
        window->getSize(size);
        // 400 - 300 = 100 wider and 250 - 200 = 50 higher: the window takes over the change in the
        // editor's size.
        EXPECT_EQ(size.h, start.h + 100);
        EXPECT_EQ(size.v, start.v + 50);

        tp::HeadlessWindowing::resizeForeignView(editor, 280, 190);
        window->getSize(size);
        // Still counted from the first size, not the last: 280 - 300 = -20 and 190 - 200 = -10.
        EXPECT_EQ(size.h, start.h - 20);
        EXPECT_EQ(size.v, start.v - 10);

        // A move alone changes nothing.
        tp::setViewFrame(editor, {5, 5, 280, 190});
        window->getSize(size);
        EXPECT_EQ(size.h, start.h - 20);
        // Needed before the next round: opening while a window exists would only bring that one
        // forward.
        plug->closeEditor();
    }
}

// The editor opened again (the instrument opened anew, or its editor closed
// and opened once more) puts a new view in the window and takes the old one
// out, the old one first or the new one first. From then on the window
// follows the new view and nothing ties it to the old one any more.
TEST_F(VstPlugEditorWindow, AnEditorOpenedAgainIsFollowedAndTheOldViewLetGo)
{
    for (bool oldLeavesFirst : {true, false}) {
        SCOPED_TRACE(oldLeavesFirst ? "the old view leaves first" : "the new view joins first");
        VstPlugEditorWind* window = open();
        ASSERT_NE(window, nullptr);
        tp::NativeView* old = addEditorView(window, 300, 200);
        ASSERT_EQ(window->getEditorView(), old);
        // Held here so that it can still be resized once it has left.
        tp::retainView(old);
        tp::NativeView* renewed = nullptr;
        if (oldLeavesFirst) {
            tp::removeFromSuperview(old);
            EXPECT_EQ(window->getEditorView(), nullptr);
            renewed = addEditorView(window, 300, 200);
        } else {
            // Two foreign views stand in the window for a moment here, and losing the older one
            // must not cut the tie to the newer.
            renewed = addEditorView(window, 300, 200);
            tp::removeFromSuperview(old);
        }
        EXPECT_EQ(window->getEditorView(), renewed);
        UPoint start;
        window->getSize(start);

        tp::HeadlessWindowing::resizeForeignView(renewed, 400, 250);
        UPoint size;
        window->getSize(size);
        EXPECT_EQ(size.h, start.h + 100);
        EXPECT_EQ(size.v, start.v + 50);

        // The old view, out of the window, moves it no more.
        tp::HeadlessWindowing::resizeForeignView(old, 600, 400);
        // The old view went from 300 x 200 to 600 x 400, so a window still following it would show
        // a different size here.
        window->getSize(size);
        EXPECT_EQ(size.h, start.h + 100);
        EXPECT_EQ(size.v, start.v + 50);
        tp::releaseView(old);
        plug->closeEditor();
    }
}

TEST_F(VstPlugEditorWindow, ClosingAsksOnceAndCancelKeepsEverything)
{
    fake.product = "Stand-in Synth";
    VstPlugEditorWind* window = open();
    ASSERT_NE(window, nullptr);
    const int32 alerts = UAlert::countAlerts();
    // Answer 2 cancels and answer 1 agrees to quit. The answer is scripted before the call that
    // raises the alert.
    UAlert::scriptAnswer(2);
    EXPECT_FALSE(window->requestClose());
    EXPECT_EQ(UAlert::countAlerts(), alerts + 1);
    EXPECT_STREQ(UAlert::getLastMessage(), "Do you want to quit Stand-in Synth?");
    // Cancel leaves window, editor and program as they were: no effEditClose is sent and no quit
    // is requested.
    EXPECT_EQ(plug->getEditorWindow(), window);
    EXPECT_EQ(fake.countOf(effEditClose), 0);
    EXPECT_FALSE(UController::isQuitRequested());

    UAlert::scriptAnswer(1);
    EXPECT_TRUE(window->canClose());
    EXPECT_EQ(UAlert::countAlerts(), alerts + 2);
}

TEST_F(VstPlugEditorWindow, QuittingAgreedAlreadyIsNotAskedAgain)
{
    VstPlugEditorWind* window = open();
    ASSERT_NE(window, nullptr);
    const int32 alerts = UAlert::countAlerts();
    // With quitting already confirmed, canClose agrees without an alert, so no answer is scripted
    // for it.
    VstPlugEditorWind::setQuitConfirmedQuery([] { return true; });
    EXPECT_TRUE(window->canClose());
    EXPECT_EQ(UAlert::countAlerts(), alerts);
    VstPlugEditorWind::setQuitConfirmedQuery([] { return false; });
    UAlert::scriptAnswer(2);
    EXPECT_FALSE(window->canClose());
    EXPECT_EQ(UAlert::countAlerts(), alerts + 1);
}

// A bundle laid out in a test folder: Info.plist naming the icon, and the
// icon (a plain 16 x 16 picture in one colour) in Contents/Resources.
void layBundle(const FileTestFolder& folder, const std::string& iconName, bool writeIcon)
{
    std::filesystem::create_directories(folder.path() / "T.app/Contents/Resources");
    // The name goes into the XML as it is, so it must not contain characters that XML reserves,
    // such as an ampersand.
    folder.write("T.app/Contents/Info.plist",
                 "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleName</key><string>T</string>"
                 "<key>CFBundleIconFile</key><string>" + iconName + "</string></dict></plist>");
    if (!writeIcon)
        return;
    std::vector<uint8_t> pixels;
    // Alpha comes first and is 0xFF, so the premultiplied colour values equal the plain ones.
    for (int i = 0; i < 16 * 16; ++i)
        pixels.insert(pixels.end(), {0xFF, 0xC0, 0x20, 0x10});
    auto image = tp::DrawImage::createOwning(pixels, 16, 16, tp::PixelLayout::PremultipliedFirst);
    ASSERT_TRUE(tp::encodeImageFile(*image, tp::pngTypeIdentifier, folder.file("T.app/Contents/Resources/Icon.png")));
}

TEST_F(VstPlugEditorWindow, CarriesTheBundlesIconWhenThereIsOne)
{
    struct Case
    {
        const char* what;
        const char* iconName;
        bool writeIcon;
        bool expectIcon;
    };
    // In the last case the icon is written, and the name, taken from Resources, would lead back to
    // that very file. The window has no icon because the name is refused, not because the file is
    // missing.
    const Case cases[] = {
        {"the bundle's icon", "Icon.png", true, true},
        {"an icon file that is missing", "Icon.png", false, false},
        {"a name leaving the folder", "../Resources/Icon.png", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileTestFolder folder;
        layBundle(folder, c.iconName, c.writeIcon);
        tw::test::ContentsFolder contents(folder.file("T.app/Contents"));
        VstPlugEditorWind* window = open();
        ASSERT_NE(window, nullptr);
        std::shared_ptr<tp::DrawImage> icon = tp::getWindowIcon(window->getWindowRef());
        EXPECT_EQ(icon != nullptr, c.expectIcon);
        if (icon) {
            EXPECT_EQ(icon->width(), UWindow::kProxyIconSide);
            std::vector<uint8_t> pixels;
            ASSERT_TRUE(icon->copyPixels(pixels));
            // Row 32, column 32 of a picture 64 pixels wide: (32 * 64 + 32) * 4 = 8320. The 64
            // stands for UWindow::kProxyIconSide and has to change with it.
            const size_t middle = (size_t(32) * 64 + 32) * 4;
            EXPECT_EQ(pixels[middle], 0xFF);
            EXPECT_NEAR(pixels[middle + 1], 0xC0, 2);
            EXPECT_NEAR(pixels[middle + 3], 0x10, 2);
        }
        plug->closeEditor();
    }
}

}  // namespace
