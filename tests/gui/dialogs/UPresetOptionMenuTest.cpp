// The preset option menu: the plain option-menu pop-up for a flat list, the
// value's own hierarchical menu below the control when there are sub-lists,
// and renaming on a double click on a modifiable preset only.
#include <gtest/gtest.h>

#include <string>

#include "DialogTestSupport.h"
#include "archive/FPresetList.h"
#include "containers/CmArray.h"
#include "devices/IPresetStorage.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UPresetListValue.h"
#include "gui/dialogs/UPresetOptionMenu.h"
#include "gui/graphics/UColor.h"
#include "platform/window/MenuWindows.h"

namespace {

// Applying a preset only counts: the tests look at the value.
class CountingStorage : public IPresetStorage
{
public:
    virtual ~CountingStorage() = default;
    int32 queryInterface(const uint8*, void**) override { return -1; }
    // The storage is a plain member of the fixture, so release() must not delete it; both counting
    // calls therefore answer a constant 1.
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    CmObject* createPresetObject(CmObject*) override { return new UColor(0u); }
    // Answers true on success: the counter is raised first, so the first call already gives 1 > 0.
    bool applyPresetObject(CmObject*, CmObject*) override { return ++applied > 0; }
    int applied = 0;
};

}  // namespace

// Puts a menu 120 wide and 18 high over a flat list of three presets. Each test starts with a new
// list, value and menu, so a sub-list added by one test does not reach the next.
class UPresetOptionMenuTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
        root = new FPresetList("Root");
        // The order fixes the indices that the tests use: A is 0, B is 1 and Factory is 2. Factory
        // is stored with false, which makes it the read-only preset.
        root->addPreset(new UColor(0x110000u), "A", true, -1);
        root->addPreset(new UColor(0x220000u), "B", true, -1);
        root->addPreset(new UColor(0x330000u), "Factory", false, -1);
        value = new UPresetListValue(&context, root, &storage);
        menu = new UPresetOptionMenu(URect(10, 20, 130, 38), 0, value);
        window->addSubView(menu);
        value->release();  // the menu keeps its own
    }
    void TearDown() override
    {
        // The window must let go of the menu before the fixture gives back its own reference. The
        // list goes after the menu, because the menu's value still works on it.
        window->removeSubView(menu);
        menu->release();
        root->release();
        DialogFixture::TearDown();
    }
    // Sends one mouse-down with the given click count. The double-click state is cleared first, so
    // that a click made earlier in the same test cannot change how this one is taken. The point
    // lies inside the menu, 5 pixels from its corner.
    void click(int32 count)
    {
        controller->resetDoubleClick();
        controller->setClickCount(count);
        EXPECT_TRUE(menu->onMouseDown(UPoint(5, 5)));
    }
    DocWindow* window = nullptr;
    FPresetList* root = nullptr;
    UColor context{0u};
    CountingStorage storage;
    UPresetListValue* value = nullptr;
    UPresetOptionMenu* menu = nullptr;
};

TEST_F(UPresetOptionMenuTest, AlwaysPopsUpBelowItself)
{
    EXPECT_TRUE(menu->getStyle() & UOptionMenu::kPopDown);
    EXPECT_TRUE(menu->isKindOf("UOptionMenu"));
    EXPECT_TRUE(menu->isKindOf("UTextDisplay"));
    // The clone is an object of its own but shares the value pointer with the menu. The test owns
    // it and releases it.
    auto* copy = static_cast<UPresetOptionMenu*>(menu->clone());
    EXPECT_TRUE(copy->isA("UPresetOptionMenu"));
    EXPECT_EQ(menu->getValue(), copy->getValue());
    copy->release();
}

TEST_F(UPresetOptionMenuTest, AFlatListPopsUpEveryPresetWithoutTheNoneEntry)
{
    // The answer has to be queued before the click, because the pop-up opens and closes inside
    // onMouseDown. Answers count from 1 while the value counts from 0, so entry 1 gives value 0
    // and entry 3 gives value 2.
    tp::HeadlessMenus::answerNextPopup(nullptr, 1);
    click(1);
    EXPECT_EQ(0, value->getValue()) << "the first entry is the first preset";
    EXPECT_EQ(1, storage.applied);
    tp::HeadlessMenus::answerNextPopup(nullptr, 3);
    click(1);
    EXPECT_EQ(2, value->getValue());
}

TEST_F(UPresetOptionMenuTest, SubListsPopUpTheValuesMenuBelowTheControl)
{
    FPresetList* pads = root->newSubList("Pads");
    pads->addPreset(new UColor(0x440000u), "C", true, -1);
    // The value's menu: the sub-list first, then A, B and Factory.
    tp::HeadlessMenus::answerNextPopup(nullptr, 3);
    // The sub-list takes an entry but no preset index: Pads is entry 1, A is 2 and B is 3, so the
    // answer 3 selects preset 1.
    click(1);
    EXPECT_EQ(1, value->getValue()) << "B";
    UPoint corner(0, 0);
    menu->localToGlobal(corner);
    const tp::ShortPoint at = tp::HeadlessMenus::lastPopupLocation();
    EXPECT_EQ(corner.h, at.h);
    // The control runs from 20 to 38, so the menu opens 18 pixels below its top left corner.
    EXPECT_EQ(corner.v + 18, at.v) << "moved down by the control's height";

    // The answer 0 stands for a menu closed without a choice.
    tp::HeadlessMenus::answerNextPopup(nullptr, 0);
    click(1);
    EXPECT_EQ(1, value->getValue()) << "nothing chosen, nothing changed";
}

TEST_F(UPresetOptionMenuTest, ADoubleClickRenamesOnlyAModifiablePreset)
{
    value->setValue(0);
    // The script runs while the rename dialog is open inside click(2), so it must be set up
    // beforehand. It expects a single text field, fills it and confirms with Return.
    onDialogs({[](UModalDialog* dialog) {
        CmArray fields(10);
        dialog->findSubViewsOfClass("UTextEdit", fields, true);
        ASSERT_EQ(1, fields.getCount());
        static_cast<UTextEdit*>(fields.at(0))->setText("Renamed");
        dialog->key(UKeyCode(0, UModalDialog::kReturnKey, 0));
    }});
    click(2);
    EXPECT_EQ(1, begun);
    EXPECT_STREQ("Renamed", root->getPresetName(0));

    // A read-only preset: the double click opens the menu instead.
    value->setValue(2);
    // With an empty script no dialog is expected, and the count in begun starts again from 0.
    // Entry 2 of the flat list is B, hence value 1 afterwards.
    onDialogs({});
    tp::HeadlessMenus::answerNextPopup(nullptr, 2);
    click(2);
    EXPECT_EQ(0, begun) << "no name asked";
    EXPECT_STREQ("Factory", root->getPresetName(2));
    EXPECT_EQ(1, value->getValue());

    // A single click never renames.
    tp::HeadlessMenus::answerNextPopup(nullptr, 0);
    click(1);
    EXPECT_EQ(0, begun);
}
