// The preset choice control: a menu for small flat banks and the browser
// for large or nested ones, the menu's tags and check mark, the shared
// filter, where the browser opens, the recall at the next idle step and on
// a double click, the control a device node makes for its "Presets"
// element, and a picture of the browser.
#include "devices/PPresetChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/ArchiveBytes.h"
#include "core/FMessenger.h"
#include "devices/PBrowsePreset.h"
#include "devices/PPresetChoiceInformer.h"
#include "devices/PPresetChoiceValue.h"
#include "devices/PresetTestKit.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "frame/UMenu.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UPopupWindow.h"
#include "gui/controls/UTextEdit.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/MenuWindows.h"
#include "platform/window/WindowSystem.h"
#include "skin/FControlNode.h"
#include "skin/FViewNode.h"
#include "skin/UIWizard.h"

using archivetest::Ref;
using presettest::LevelNode;
using presettest::NameBank;

namespace {

std::vector<std::string> numbered(const char* prefix, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

std::string textOf(const char* text)
{
    return text ? text : "";
}

class PresetChoiceControlTest : public controltest::ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        UIWizard::registerTemplate(PPresetChoice::kBrowserTemplate, [this](IController* controller) -> UView* {
            auto* root = new UView(URect(0, 0, 230, 300), "Browser");
            FViewNode filterNode("filter", URect(0, 0, 230, 20));
            auto* field = new UTextEdit(URect(0, 0, 230, 20), UTextEdit::kImmediate, "", nullptr, -1);
            if (UView* kept = controller->onViewCreated(field, &filterNode))
                root->addSubView(kept);
            filterField = field;
            FViewNode treeNode("tree", URect(0, 20, 230, 300));
            if (UView* tree = controller->createView(&treeNode, nullptr)) {
                treeView = static_cast<GTreeView*>(tree);
                tree->setSizeMode(UView::kAttachAll);
                root->addSubView(tree);
            }
            return root;
        });
    }
    void TearDown() override
    {
        resetFilter();
        UIWizard::registerTemplate(PPresetChoice::kBrowserTemplate, nullptr);
        tw::platform::HeadlessMenus::reset();
        ControlFixture::TearDown();
    }
    // The shared filter back to empty for the next test.
    void resetFilter()
    {
        if (!PPresetChoiceInformer::getFilterText().isEmpty()) {
            Ref<NameBank> scratch(new NameBank("Scratch", {}));
            Ref<PPresetChoiceInformer> informer(new PPresetChoiceInformer(scratch.get(), nullptr));
            informer->setFilter("");
        }
    }
    // A control in a shown window, over the node.
    PPresetChoice* place(LevelNode* node, const URect& windowFrame = URect(100, 100, 400, 300))
    {
        UWindow* window = makeWindow(windowFrame);
        auto* control = new PPresetChoice(URect(10, 10, 150, 30), 0, node);
        window->addSubView(control);
        return control;
    }
    UPopupWindow* browserWindow()
    {
        UWindowPlane* plane = desktop->getPopupPlane();
        for (UView* view = plane->getFirstSubView(); view; view = plane->getNextSubView(view))
            if (view->getName() == FString(PPresetChoice::kBrowserTemplate))
                return static_cast<UPopupWindow*>(view);
        return nullptr;
    }
    // One pass of the main loop's idle step.
    void idleStep()
    {
        tw::platform::HeadlessWindowing::advanceClock(1.0);
        controller->onIdle();
    }
    static std::vector<std::string> lines(GTreeView* view)
    {
        std::vector<std::string> out;
        for (const FString& line : view->getLines())
            out.emplace_back(line.text());
        return out;
    }
    static GTreeEntry* entryNamed(PPresetChoiceInformer* informer, const char* name)
    {
        GTreeIterator walk(informer->getTree(), GTreeIterator::kEveryEntry);
        for (GTreeEntry* entry = walk.current(); entry; entry = walk.next())
            if (textOf(informer->getName(entry->getDataObject())) == name)
                return entry;
        return nullptr;
    }
    // Root presets "Init", "Bass"; "Pads" (Soft, Glass); "Leads" (Warm PAD 2,
    // Saw); "Keys" (Piano). Global indexes: Init 0, Bass 1, Soft 2, Glass 3,
    // Warm PAD 2 4, Saw 5, Piano 6.
    void makeNestedBank()
    {
        bank.reset(new NameBank("Root", {"Init", "Bass"}));
        new NameBank("Pads", {"Soft", "Glass"}, bank.get());
        new NameBank("Leads", {"Warm PAD 2", "Saw"}, bank.get());
        new NameBank("Keys", {"Piano"}, bank.get());
        node.reset(new LevelNode(bank.get()));
    }

    Ref<NameBank> bank;
    Ref<LevelNode> node;
    UTextEdit* filterField = nullptr;
    GTreeView* treeView = nullptr;
};

}  // namespace

TEST_F(PresetChoiceControlTest, ThirtyFlatPresetsGetTheMenuMoreOrASubBankTheBrowser)
{
    struct Case
    {
        int presets;
        bool subBank;
        bool browser;
    };
    const Case cases[] = {{30, false, false}, {31, false, true}, {1, true, true}, {0, false, false}};
    for (const Case& c : cases) {
        Ref<NameBank> flat(new NameBank("Root", numbered("P", c.presets)));
        if (c.subBank)
            new NameBank("Sub", {"S"}, flat.get());
        EXPECT_EQ(PPresetChoice::needsBrowser(flat.get()), c.browser) << c.presets << " " << c.subBank;
    }
    EXPECT_FALSE(PPresetChoice::needsBrowser(nullptr));

    // Clicked, 30 presets pop up a menu whose choice recalls the preset.
    bank.reset(new NameBank("Root", numbered("P", 30)));
    node.reset(new LevelNode(bank.get()));
    PPresetChoice* control = place(node.get());
    tw::platform::HeadlessMenus::answerNextPopup(nullptr, 4);
    EXPECT_TRUE(control->doPresetChoice());
    EXPECT_EQ(browserWindow(), nullptr);
    EXPECT_EQ(node->createPresetChoiceValue()->getValue(), 3);
    FString shown;
    control->getText(shown);
    EXPECT_STREQ(shown.text(), "P3");

    // One more preset and the browser opens instead.
    bank->names.push_back("P30");
    EXPECT_TRUE(control->doPresetChoice());
    ASSERT_NE(browserWindow(), nullptr);
    ASSERT_NE(treeView, nullptr);
    EXPECT_EQ(control->getBrowserTreeView(), treeView->getViewer());
}

TEST_F(PresetChoiceControlTest, MenuTagsFollowTheWalkAndTheCurrentPresetIsChecked)
{
    makeNestedBank();
    // The separator's text is a preset's name like any other.
    bank->names[1] = "~-~";
    PPresetChoice* control = place(node.get());
    node->createPresetChoiceValue()->setValue(3);  // Glass
    int32 checked = 0;
    Ref<UMenu> menu(control->buildPresetMenu(bank.get(), checked));
    // Sub-banks first as sub-menus, then the bank's own presets; tags count
    // from 1 in that order.
    ASSERT_EQ(menu->getItemCount(), 5);
    EXPECT_STREQ(menu->getItem(0)->getTitle(), "Pads");
    EXPECT_STREQ(menu->getItem(2)->getTitle(), "Keys");
    UMenuItem* separatorTitled = menu->getItem(4);
    EXPECT_STREQ(separatorTitled->getTitle(), "~-~");
    EXPECT_FALSE(separatorTitled->isSeparator());
    EXPECT_EQ(separatorTitled->getTag(), 7);
    UMenuItem* glass = menu->findItemByTag(2);
    ASSERT_NE(glass, nullptr);
    EXPECT_STREQ(glass->getTitle(), "Glass");
    EXPECT_TRUE(glass->isChecked());
    EXPECT_EQ(checked, 2);
    const int32 expected[] = {-1, 2, 3, 4, 5, 6, 0, 1, -1};
    for (int32 tag = 0; tag < 9; ++tag)
        EXPECT_EQ(PPresetChoice::presetOfMenuTag(bank.get(), tag), expected[tag]) << tag;

    // With no current preset nothing is checked.
    Ref<NameBank> empty(new NameBank("Empty", {}));
    Ref<UMenu> none(control->buildPresetMenu(empty.get(), checked));
    EXPECT_EQ(none->getItemCount(), 0);
    EXPECT_EQ(checked, UMenu::kNoPreselect);
}

TEST_F(PresetChoiceControlTest, TheFilterShowsMatchingPresetsAndWholeMatchingBanksInAnyCase)
{
    makeNestedBank();
    PPresetChoice* control = place(node.get());
    ASSERT_TRUE(control->doPresetChoice());
    ASSERT_NE(treeView, nullptr);
    PPresetChoiceInformer* informer = control->getInformer();
    ASSERT_NE(informer, nullptr);
    // Unfiltered: collapsed to the banks, the active preset's bank opened.
    node->createPresetChoiceValue()->setValue(0);
    informer->revealActivePreset();
    EXPECT_EQ(lines(treeView), (std::vector<std::string>{"Pads", "Leads", "Keys", "Init", "Bass"}));

    const std::vector<std::string> filtered{"Pads", "  Soft", "  Glass", "Leads", "  Warm PAD 2"};
    for (const char* filter : {"pad", "PAD", "Pad"}) {
        informer->setFilter(filter);
        EXPECT_EQ(lines(treeView), filtered) << filter;
    }
    EXPECT_EQ(informer->countFilteredPresets(static_cast<PPresetBank*>(bank->getChild(1))), 1);
    Ref<PBrowsePreset> second(informer->getFilteredPreset(static_cast<PPresetBank*>(bank->getChild(0)), 1));
    ASSERT_TRUE(second);
    EXPECT_STREQ(second->getName().text(), "Glass");
    EXPECT_EQ(informer->getFilteredPreset(static_cast<PPresetBank*>(bank->getChild(0)), 2), nullptr);

    // The filter outlives the browser: a new one shows it in its field.
    browserWindow()->close();
    filterField = nullptr;
    ASSERT_TRUE(control->doPresetChoice());
    ASSERT_NE(filterField, nullptr);
    FString shown;
    filterField->getText(shown);
    EXPECT_STREQ(shown.text(), "Pad");
    EXPECT_EQ(lines(treeView), filtered);

    // Typing into the field filters anew.
    static_cast<UStringValue*>(filterField->getValue())->setString("saw");
    deliver();
    EXPECT_EQ(lines(treeView), (std::vector<std::string>{"Leads", "  Saw"}));
    static_cast<UStringValue*>(filterField->getValue())->setString("");
    deliver();
    EXPECT_EQ(lines(treeView), (std::vector<std::string>{"Pads", "Leads", "Keys", "Init", "Bass"}));
}

TEST_F(PresetChoiceControlTest, NearTheBottomTheBrowserOpensUpwardWithHalfTheScreen)
{
    const URect desktopRect(0, 20, 1000, 820);  // 800 high
    struct Case
    {
        int32 y;
        URect expected;
    };
    const Case cases[] = {
        {100, URect(50, 100, 280, 500)},  // half the screen below
        {560, URect(50, 560, 280, 820)},  // the rest below: 260, above 30 %
        {580, URect(50, 580, 280, 820)},  // exactly 240 below, 30 %
        {600, URect(50, 182, 280, 582)},  // 220 below: upward, 18 above the point
        {700, URect(50, 282, 280, 682)},
    };
    for (const Case& c : cases) {
        const URect frame = PPresetChoice::browserFrame(UPoint(50, c.y), desktopRect);
        EXPECT_EQ(frame, c.expected) << c.y;
    }

    // A control near the bottom of the real desktop opens upward.
    makeNestedBank();
    const URect desktop = UDesktop::getDesktopRect();
    PPresetChoice* control = place(node.get(), URect(100, desktop.bottom - 60, 400, desktop.bottom - 10));
    ASSERT_TRUE(control->doPresetChoice());
    UPopupWindow* window = browserWindow();
    ASSERT_NE(window, nullptr);
    UPoint bottomLeft(0, control->getBounds().bottom);
    control->localToGlobal(bottomLeft);
    EXPECT_EQ(window->getFrame().bottom, bottomLeft.v - 18);
    EXPECT_EQ(window->getFrame().getHeight(), desktop.getHeight() / 2);
}

TEST_F(PresetChoiceControlTest, ASingleClickRecallsAtTheNextIdleStepADoubleClickAlsoCloses)
{
    makeNestedBank();
    PPresetChoice* control = place(node.get());
    ASSERT_TRUE(control->doPresetChoice());
    PPresetChoiceInformer* informer = control->getInformer();
    ASSERT_NE(informer, nullptr);
    deliver();
    idleStep();
    PPresetChoiceValue* choice = node->createPresetChoiceValue();
    ASSERT_EQ(choice->getValue(), 0);

    // A bank clicked opens at the idle step.
    GTreeEntry* leads = entryNamed(informer, "Leads");
    ASSERT_NE(leads, nullptr);
    ASSERT_TRUE(treeView->setEntrySelected(leads, true));
    deliver();
    EXPECT_FALSE(leads->hasFlag(GTreeEntry::kExpanded));
    idleStep();
    EXPECT_TRUE(leads->hasFlag(GTreeEntry::kExpanded));
    EXPECT_FALSE(informer->getFlags() & PPresetChoiceInformer::kSelectionPending);

    // A preset clicked is recalled at the idle step, not before.
    GTreeEntry* saw = entryNamed(informer, "Saw");
    ASSERT_NE(saw, nullptr);
    ASSERT_TRUE(treeView->setEntrySelected(saw, true));
    deliver();
    EXPECT_EQ(choice->getValue(), 0);
    idleStep();
    EXPECT_EQ(choice->getValue(), 5);
    EXPECT_TRUE(informer->isActivePreset(saw));
    ASSERT_NE(browserWindow(), nullptr);

    // A double click on another preset recalls it and closes the browser.
    GTreeEntry* warm = entryNamed(informer, "Warm PAD 2");
    ASSERT_NE(warm, nullptr);
    EXPECT_TRUE(informer->isActiveChoice(saw));
    EXPECT_FALSE(informer->isActiveChoice(warm));
    EXPECT_TRUE(informer->onEntryActivated(warm, 1));
    EXPECT_EQ(choice->getValue(), 4);
    // The browser's own answer follows the new current preset.
    EXPECT_TRUE(informer->isActiveChoice(warm));
    EXPECT_FALSE(informer->isActiveChoice(saw));
    FMessenger::instance()->processMessages();
    EXPECT_EQ(browserWindow(), nullptr);
}

TEST_F(PresetChoiceControlTest, AControlWithoutBankDoesNothing)
{
    node.reset(new LevelNode(nullptr));
    PPresetChoice* control = place(node.get());
    EXPECT_FALSE(control->doPresetChoice());
    EXPECT_EQ(browserWindow(), nullptr);
    FString shown("untouched");
    control->getText(shown);
    EXPECT_STREQ(shown.text(), "");
}

TEST_F(PresetChoiceControlTest, TheNodeMakesTheControlForItsPresetsElementOnly)
{
    makeNestedBank();
    struct Case
    {
        const char* name;
        const char* className;
        bool made;
    };
    const Case cases[] = {
        {"Presets", "PresetChoice", true},
        {"Presets", "Other", false},
        {"Programs", "PresetChoice", false},
    };
    for (const Case& c : cases) {
        FControlNode element(c.name, URect(5, 6, 105, 26));
        element.setAttribute("class", c.className);
        Ref<UView> view(node->createView(&element, nullptr));
        ASSERT_EQ(view.get() != nullptr, c.made) << c.name << " " << c.className;
        if (view) {
            ASSERT_TRUE(view->isKindOf("PPresetChoice"));
            EXPECT_EQ(view->getFrame(), URect(5, 6, 105, 26));
            EXPECT_EQ(static_cast<PPresetChoice*>(view.get())->getValue(), node->createPresetChoiceValue());
        }
    }
    // A plain view element of that name is no control element.
    FViewNode plain("Presets", URect(0, 0, 10, 10));
    EXPECT_EQ(node->createView(&plain, nullptr), nullptr);
}

TEST_F(PresetChoiceControlTest, BrowserPicture)
{
    makeNestedBank();
    node->createPresetChoiceValue()->setValue(4);
    PPresetChoice* control = place(node.get());
    ASSERT_TRUE(control->doPresetChoice());
    UPopupWindow* window = browserWindow();
    ASSERT_NE(window, nullptr);
    // The active preset's bank is open and the preset selected.
    EXPECT_EQ(lines(treeView), (std::vector<std::string>{"Pads", "Leads", "  Warm PAD 2", "  Saw", "Keys", "Init",
                                                         "Bass"}));
    render(window);
    EXPECT_TRUE(writeWindowSnapshot(window, "preset-browser"));
    // The selected row is drawn highlighted: along a line through its
    // label most pixels differ from the white of a plain row.
    GTreeViewer* viewer = treeView->getViewer();
    auto tintedAlong = [&](int32 row) {
        int32 tinted = 0;
        for (int32 h = 40; h < 110; ++h) {
            UPoint point(h, viewer->getRowTop(row) + 2);
            viewer->frameToWindow(point);
            tinted += rgbAt(window, point.h, point.v) != 0xFFFFFFu ? 1 : 0;
        }
        return tinted;
    };
    EXPECT_GT(tintedAlong(2), 40) << "the selected Warm PAD 2";
    EXPECT_LT(tintedAlong(3), 10) << "the plain Saw";
}
