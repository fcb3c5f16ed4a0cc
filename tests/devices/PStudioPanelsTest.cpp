// The studio's device panels: the sorted list with its menu tags and
// commands, opening, toggling and closing panels of each window kind, the
// "Device Panel OpenClose" messages, the panel strip and the panels as
// window factories.
#include "devices/PPanelMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/GAction.h"
#include "core/FMessage.h"
#include "devices/PPanelStrip.h"
#include "devices/StudioTestKit.h"
#include "frame/UMenu.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UTextButton.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/URowColumn.h"
#include "gui/values/UValue.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UPanel.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/ImageCodecs.h"
#include "platform/window/WindowPort.h"

namespace {

namespace tp = tw::platform;

// What the panel listener heard: "ID" and whether a window came along.
class PanelListener : public CmObject
{
    CM_CLASS(PanelListener, CmObject)

public:
    // Returns 0 for a null or unrelated message and 1 for the one it records. A missing "Window"
    // attribute is what marks a closing, so one panel can yield "Mixer open" and later "Mixer
    // closed".
    int32 notify(FMessage* message) override
    {
        if (!message || !message->is("Device Panel OpenClose"))
            return 0;
        const char* id = message->getStringAttr("ID");
        heard.push_back(std::string(id ? id : "") + (message->getObjectAttr("Window") ? " open" : " closed"));
        return 1;
    }
    std::vector<std::string> heard;
};
CmObject* PanelListener::clone() const { return new PanelListener(*this); }

// The cookie given to addPanel() reaches the creator and widens the view, which lets a test see
// that it was passed on: cookie 10 gives a width of 210.
UView* makePlainView(int32 cookie)
{
    return new UView(URect(0, 0, 200 + cookie, 120), "Mixer");
}
UView* makePanelWindow(int32)
{
    auto* panel = new UPanel(URect(20, 20, 220, 140), 0, "Tools");
    // The panel plane holds the creation reference; the panel's view is the
    // window itself.
    return panel;
}
// Plays a creator that has no view to offer, so togglePanel() has to cope with the null.
UView* makeNothing(int32) { return nullptr; }

class StudioPanelsTest : public controltest::ControlFixture, public studiotest::StudioFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        studio->addPanelListener(&listener);
        // Opening a panel makes the default scheme current: the fixture's,
        // which goes with the test.
        schemeBefore = UScheme::getCurrentScheme();
    }
    void TearDown() override
    {
        // The listener goes first, so panels closed during the cleanup are not recorded and the
        // studio no longer has the address of a member that is about to be destroyed.
        studio->removePanelListener(&listener);
        // Entry 0 is taken on each pass because a removal shortens the list. Name and cookie come
        // from the same panel, since removePanel() refuses a pair that does not match, and a
        // refusal would keep this loop from ending.
        while (studio->countPanels() > 0) {
            auto* panel = static_cast<PPanelMaker*>(studio->getPanels().at(0));
            studio->removePanel(panel->getName().text(), panel->getCookie());
        }
        studio->closeDevices();
        deliver();
        // Has to follow the last use of the panels, as opening one changes the current scheme, and
        // precede the control fixture's own cleanup.
        UScheme::setCurrentScheme(schemeBefore);
        ControlFixture::TearDown();
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> list;
        for (int32 i = 0; i < studio->countPanels(); ++i) {
            FString name;
            studio->getPanelName(i, name);
            list.push_back(name.text());
        }
        return list;
    }
    // Asks the studio anew on each call and gives null when no strip is shown or the object is of
    // another class. Call it again after adding a panel: the strip is rebuilt then, and an older
    // pointer may be stale.
    PPanelStrip* strip() const
    {
        CmObject* shown = studio->getPanelStrip();
        return shown && shown->isA("PPanelStrip") ? static_cast<PPanelStrip*>(shown) : nullptr;
    }
    // Walks two levels, strip to URowColumn to UTextButton, and keeps the order of the subviews,
    // so entry i is the button of panel i in the sorted list. A button placed directly on the
    // strip would not be found.
    static std::vector<UTextButton*> buttonsOf(PPanelStrip* panelStrip)
    {
        std::vector<UTextButton*> buttons;
        for (UView* view = panelStrip->getFirstSubView(); view; view = panelStrip->getNextSubView(view))
            if (view->isKindOf("URowColumn"))
                for (UView* sub = view->getFirstSubView(); sub; sub = view->getNextSubView(sub))
                    if (sub->isKindOf("UTextButton"))
                        buttons.push_back(static_cast<UTextButton*>(sub));
        return buttons;
    }

    PanelListener listener;
    UScheme* schemeBefore = nullptr;
};

TEST_F(StudioPanelsTest, PanelsAreListedByNameAndTaggedInTheMenuInThatOrder)
{
    studiotest::ChangeLog log;
    studio->addDependent(&log);
    for (const char* name : {"M", "A", "K"})
        EXPECT_EQ(studio->addPanel(name, 0, makePlainView, 0), 1);
    // Detached before the removals further down, so the log holds the three additions alone, with
    // one code 103 for each.
    studio->removeDependent(&log);
    EXPECT_EQ(log.codes, "103;103;103;");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "K", "M"}));
    FString untouched("keep");
    // Index 3 is one past the last of three panels: the call must fail and leave the caller's
    // string as it was.
    EXPECT_FALSE(studio->getPanelName(3, untouched));
    EXPECT_STREQ(untouched.text(), "keep");

    auto* menu = new UMenu;
    studio->appendPanelMenu(menu);
    ASSERT_EQ(menu->countItemsDeep(), 3);
    const char* expected[] = {"A", "K", "M"};
    for (int32 i = 0; i < 3; ++i) {
        // Tags follow the sorted position and not the order of adding: "M" was added first but is
        // found at kPanelMenuFirst + 2.
        UMenuItem* item = menu->findItemByTag(PStudio::kPanelMenuFirst + i);
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->getName(), expected[i]);
    }
    menu->release();

    // Removal needs the cookie too.
    EXPECT_FALSE(studio->removePanel("K", 7));
    EXPECT_TRUE(studio->removePanel("K", 0));
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "M"}));
}

TEST_F(StudioPanelsTest, APlainViewGetsADocumentWindowOfItsOwnSize)
{
    studio->addPanel("Mixer", 10, makePlainView, 0);
    // togglePanel() takes a position in the sorted list. It returns the window when it opens or
    // raises one, and null when it closes one.
    UWindow* window = studio->togglePanel(0);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isKindOf("UDocWindow"));
    EXPECT_EQ(studio->getPanelWindow("Mixer"), window);
    UView* view = window->getFirstSubView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrame(), URect(0, 0, 210, 120));
    // The window may be larger than the view it holds, so only a lower bound is checked.
    EXPECT_GE(window->getWidth(), 210);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Mixer open"}));

    // In front: toggling closes it, and the listener hears it closed.
    window->bringToFront();
    EXPECT_EQ(studio->togglePanel(0), nullptr);
    deliver();
    EXPECT_EQ(studio->getPanelWindow("Mixer"), nullptr);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Mixer open", "Mixer closed"}));
    EXPECT_EQ(studio->togglePanel(5), nullptr) << "no such panel";
}

TEST_F(StudioPanelsTest, ADocumentPanelBehindAnotherWindowComesToTheFront)
{
    studio->addPanel("Mixer", 0, makePlainView, 0);
    UWindow* window = studio->togglePanel(0);
    ASSERT_NE(window, nullptr);
    DocWindow* other = makeWindow(URect(300, 300, 500, 400));
    other->bringToFront();
    // Guards the premise of the test: were the panel still in front, the next toggle would close
    // it and the wrong path would be checked.
    ASSERT_FALSE(window->isFrontWindow());
    EXPECT_EQ(studio->togglePanelByName("Mixer"), window);
    EXPECT_TRUE(window->isFrontWindow());
    EXPECT_EQ(studio->getPanelWindow("Mixer"), window) << "still open";
}

TEST_F(StudioPanelsTest, AFloatingPanelClosesAndOpensAgain)
{
    studio->addPanel("Tools", 0, makePanelWindow, 0);
    UWindow* first = studio->togglePanel(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isKindOf("UPanel"));
    // No bringToFront() comes first, unlike for the document window: the second toggle is expected
    // to close a floating panel as it stands.
    EXPECT_EQ(studio->togglePanel(0), nullptr);
    deliver();
    EXPECT_EQ(studio->getPanelWindow("Tools"), nullptr);
    UWindow* second = studio->togglePanel(0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Tools open", "Tools closed", "Tools open"}));
}

TEST_F(StudioPanelsTest, ACreatorWithoutAViewLeavesThePanelClosed)
{
    studio->addPanel("Empty", 0, makeNothing, 0);
    EXPECT_EQ(studio->togglePanel(0), nullptr);
    // A null from togglePanel() could also mean that a panel was just closed, so the window lookup
    // and the silent listener show that nothing was opened at all.
    EXPECT_EQ(studio->getPanelWindow("Empty"), nullptr);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(StudioPanelsTest, StripHasOneButtonPerPanelAtTheDesktopsRightEdge)
{
    for (const char* name : {"Mixer", "Arp", "Keys"})
        studio->addPanel(name, 0, makePlainView, 0);
    studio->showPanelStrip();
    PPanelStrip* shown = strip();
    ASSERT_NE(shown, nullptr);
    std::vector<UTextButton*> buttons = buttonsOf(shown);
    ASSERT_EQ(buttons.size(), 3u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Button and panel share the sorted index: "Arp", "Keys", "Mixer" get the first tag plus
        // 0, 1 and 2, although "Mixer" was added first.
        EXPECT_EQ(buttons[i]->getTag(), PPanelStrip::kFirstButtonTag + int32(i));
        EXPECT_EQ(buttons[i]->getWidth(), buttons[0]->getWidth());
    }
    const URect& desktop = UDesktop::getDesktopRect();
    EXPECT_EQ(shown->getFrame().right, desktop.right);
    EXPECT_EQ(shown->getFrame().top, desktop.top + 100);
    render(shown);
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    // Fills in width and height along with the pixels; the image below has to be built with these
    // same sizes.
    ASSERT_TRUE(tp::copyWindowPixels(shown->getWindowRef(), pixels, width, height));
    EXPECT_EQ(width, shown->getWidth());
    auto image = tp::DrawImage::createOwning(pixels, width, height, tp::PixelLayout::PremultipliedFirst);
    ASSERT_TRUE(image);
    // The snapshot is written into this folder, so it must exist first; create_directories() does
    // nothing when it is already there.
    std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
    EXPECT_TRUE(tp::encodeImageFile(*image, tp::pngTypeIdentifier, std::string(TW_DRAW_SNAPSHOT_DIR) + "/panel-strip.png"));

    // The second button ("Keys") toggles panel 1; tags below 1000 do nothing.
    UValue ignored;
    // update() is called directly with a bare value that carries just a tag, here one right below
    // the range the strip answers to.
    ignored.setController(nullptr, 999);
    shown->update(&ignored, 1);
    EXPECT_EQ(studio->getPanelWindow("Keys"), nullptr);
    shown->update(buttons[1]->getValue(), 1);
    EXPECT_NE(studio->getPanelWindow("Keys"), nullptr);

    // A new panel rebuilds the strip with a button more.
    studio->addPanel("Bass", 0, makePlainView, 0);
    ASSERT_NE(strip(), nullptr);
    EXPECT_EQ(buttonsOf(strip()).size(), 4u);
    // Closing the devices closes the strip.
    studio->openDevices();
    studio->closeDevices();
    EXPECT_EQ(strip(), nullptr);
}

TEST_F(StudioPanelsTest, MenuTagsAndDevicesCommandsToggleAndShow)
{
    studio->addPanel("Arp", 0, makePlainView, 0);
    studio->addPanel("Keys", 0, makePlainView, 0);
    FMessage select("MenuSelect");
    // In the sorted list of "Arp" and "Keys" the first tag plus 1 means "Keys", so "Arp" has to
    // stay closed.
    select.setIntAttr("Tag", PStudio::kPanelMenuFirst + 1);
    EXPECT_EQ(studio->notify(&select), 1);
    EXPECT_NE(studio->getPanelWindow("Keys"), nullptr);
    EXPECT_EQ(studio->getPanelWindow("Arp"), nullptr);

    struct Case
    {
        const char* category;
        const char* name;
        int32 handled;
    };
    // The last number is what notify() must return. The first case opens "Arp" and the second
    // shows the strip; "Setup" is not answered here, and the last one has a panel's name under the
    // wrong category.
    const Case cases[] = {{"Devices", "Arp", 1}, {"Devices", "Show Panels", 1}, {"Devices", "Setup", 0},
                          {"Windows", "Arp", 0}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Declared before the message that is given its address, so the message is destroyed
        // first.
        GAction action(each.category, each.name);
        FMessage interpret("Interpret");
        interpret.setObjectAttr("Action", &action, 0);
        EXPECT_EQ(studio->notify(&interpret), each.handled);
    }
    EXPECT_NE(studio->getPanelWindow("Arp"), nullptr);
    EXPECT_NE(strip(), nullptr);
}

TEST_F(StudioPanelsTest, APanelIsTheWindowFactoryOfItsWindow)
{
    studio->addPanel("Mixer", 0, makePlainView, 0);
    auto* panel = static_cast<PPanelMaker*>(studio->getPanels().at(0));
    EXPECT_STREQ(panel->getFactoryID(), "Mixer");
    // A layout reopens the panel through its factory, not yet shown.
    UWindow* window = panel->createWindow(0);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(panel->isFactoryOf(window));
    EXPECT_EQ(panel->createWindow(0), window) << "an open panel answers its window";
    DocWindow* other = makeWindow();
    EXPECT_FALSE(panel->isFactoryOf(other));

    PPanelMaker a("A", 0, makePlainView, 0);
    PPanelMaker b("B", 0, makePlainView, 0);
    // compare() gives the sign of the name order, and 0 for a panel against itself.
    EXPECT_LT(a.compare(&b), 0);
    EXPECT_GT(b.compare(&a), 0);
    EXPECT_EQ(a.compare(&a), 0);
    // These two panels live on the stack, so the window manager must not hold their addresses once
    // the test returns.
    UWindowManager::instance()->removeFactory(&a);
    UWindowManager::instance()->removeFactory(&b);
}

}  // namespace
