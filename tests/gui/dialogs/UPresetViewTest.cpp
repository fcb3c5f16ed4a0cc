// The preset view: its size and the places of menu and buttons in both
// layouts, and the Store and Remove buttons working on the menu's value.
#include <gtest/gtest.h>

#include <string>

#include "DialogTestSupport.h"
#include "archive/FPresetList.h"
#include "archive/FPresetPool.h"
#include "containers/CmArray.h"
#include "devices/IPresetNameCallback.h"
#include "gui/controls/UControl.h"
#include "gui/dialogs/UPresetListValue.h"
#include "gui/dialogs/UPresetOptionMenu.h"
#include "gui/dialogs/UPresetView.h"
#include "gui/graphics/UColor.h"
#include "gui/layout/UFrame.h"

namespace {

// Answers the name question without a dialog, so that Store can run unattended. It lives on the
// stack of the test, which is why its reference counting does nothing.
class FixedName : public IPresetNameCallback
{
public:
    virtual ~FixedName() = default;
    int32 queryInterface(const uint8*, void**) override { return -1; }
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    bool getPresetName(CmObject*, FString& out) override
    {
        out = "Stored";
        return true;
    }
};

// The group's control with the tag, or the menu for tag 0.
UControl* controlOf(UPresetView& view, int32 tag)
{
    // The menu is fetched through its accessor, as tag 0 would not single it out from other
    // controls.
    if (tag == 0)
        return view.getPresetMenu();
    CmArray controls(10);
    // The views belong to the view tree. An array that owned its entries would release them when
    // it goes out of scope at the end of this function.
    controls.setOwnership(CmContainer::kNotOwned);
    view.findSubViewsOfClass("UControl", controls, true);
    for (int32 i = 0; i < controls.getCount(); ++i)
    {
        auto* control = static_cast<UControl*>(controls.at(i));
        if (control->getTag() == tag)
            return control;
    }
    // No control carries the tag. The callers assert on this before they use the result.
    return nullptr;
}

// One layout with the frames it must give: view is in the coordinates of the parent, the other
// three in those of the group frame.
struct LayoutCase
{
    bool row;
    URect view;
    URect menu;
    URect store;
    URect remove;
};

}  // namespace

// Supplies a list with one preset, Kept, and a separate colour as the object being edited.
class UPresetViewTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The expected rectangles are worked out from these three metrics, so they must be set
        // before a view is built. Changing one of them means changing the table in the layout
        // test.
        scheme->setMetric(UScheme::kMargin, 4);
        scheme->setMetric(UScheme::kButtonHeight, 20);
        scheme->setMetric(UScheme::kDataFieldHeight, 18);
        list = new FPresetList("Colours");
        list->addPreset(new UColor(0x112233u), "Kept", true, -1);
    }
    void TearDown() override
    {
        list->release();
        DialogFixture::TearDown();
    }
    FPresetList* list = nullptr;
    UColor edited{0x445566u};
};

TEST_F(UPresetViewTest, LayoutsPlaceTheMenuAndButtons)
{
    // Stacked, the menu is 18 high and each button 20, with gaps of 4: the menu ends at 44, Store
    // runs from 48 to 68 and Remove from 72 to 92. In a row they are all 20 high; the menu ends at
    // 92, Store runs from 96 to 174 and Remove from 178 to 256.
    const LayoutCase cases[] = {
        {false, URect(10, 20, 110, 116), URect(4, 26, 96, 44), URect(4, 48, 96, 68), URect(4, 72, 96, 92)},
        {true, URect(10, 20, 274, 64), URect(4, 0, 92, 20), URect(96, 0, 174, 20), URect(178, 0, 256, 20)},
    };
    for (const LayoutCase& c : cases)
    {
        auto* value = new UPresetListValue(&edited, list, UPresetListValue::kAttributesMode);
        auto* view = new UPresetView(UPoint(10, 20), value, c.row);
        // The view holds a reference of its own, so the value stays alive for the comparison
        // further down until the view is released.
        value->release();
        EXPECT_EQ(c.view, view->getFrame()) << c.row;
        UView* group = view->getFirstSubView();
        ASSERT_NE(nullptr, group);
        EXPECT_TRUE(group->isKindOf("UFrame"));
        EXPECT_EQ(UFrame::kGroupFrame, static_cast<UFrame*>(group)->getFrameStyle());
        EXPECT_EQ(FString("Presets"), group->getName());
        // The group covers the whole view and starts at 0, 0, since its frame is relative to the
        // view and not to the point given to the constructor.
        EXPECT_EQ(URect(0, 0, c.view.getWidth(), c.view.getHeight()), group->getFrame());
        ASSERT_NE(nullptr, view->getPresetMenu());
        EXPECT_EQ(group, view->getPresetMenu()->getParent());
        EXPECT_EQ(0x10020, view->getPresetMenu()->getStyle());
        EXPECT_EQ(static_cast<UValue*>(value), view->getPresetMenu()->getValue());
        // Both arrays run in parallel: menu, Store, Remove. Tag 0 makes controlOf return the menu.
        const URect* rects[] = {&c.menu, &c.store, &c.remove};
        const int32 tags[] = {0, UPresetView::kStoreTag, UPresetView::kRemoveTag};
        for (int32 i = 0; i < 3; ++i)
        {
            UControl* control = controlOf(*view, tags[i]);
            ASSERT_NE(nullptr, control) << tags[i];
            EXPECT_EQ(*rects[i], control->getFrame()) << c.row << " " << tags[i];
        }
        view->release();
    }
}

TEST_F(UPresetViewTest, StoreAndRemoveWorkOnTheCurrentPreset)
{
    auto* value = new UPresetListValue(&edited, list, UPresetListValue::kAttributesMode);
    FixedName name;
    // The callback must be in place before Store is pressed, because Store asks it for the name of
    // the new preset.
    value->setNameCallback(&name);
    auto* view = new UPresetView(UPoint(0, 0), value, false);
    value->release();
    UControl* store = controlOf(*view, UPresetView::kStoreTag);
    UControl* remove = controlOf(*view, UPresetView::kRemoveTag);
    ASSERT_NE(nullptr, store);
    ASSERT_NE(nullptr, remove);

    EXPECT_EQ(-1, value->getValue());
    // Editing the button's value to 1 stands for a press. With the value at -1 there is no current
    // preset, so Remove must leave Kept alone.
    remove->getValue()->edit(1);
    EXPECT_EQ(1, list->countPresets()) << "no current preset: nothing removed";

    // Store appends the new preset behind Kept and makes it the current one, which moves the value
    // from -1 to 1. The removal below depends on that selection.
    store->getValue()->edit(1);
    ASSERT_EQ(2, list->countPresets());
    EXPECT_STREQ("Stored", list->getPresetName(1));
    EXPECT_EQ(1, value->getValue());

    // Letting a button up edits its value to 0. If that also counted as a press, one click would
    // remove two presets.
    remove->getValue()->edit(0);
    EXPECT_EQ(2, list->countPresets()) << "a button going off does nothing";
    remove->getValue()->edit(1);
    EXPECT_EQ(1, list->countPresets());
    EXPECT_STREQ("Kept", list->getPresetName(0));
    // After the removal nothing is current, so a second press would not go on to delete Kept.
    EXPECT_EQ(-1, value->getValue());
    view->release();
}

TEST_F(UPresetViewTest, ANamedListComesFromThePresetPool)
{
    // This constructor takes the edited object and a list name in place of a finished value, and
    // builds the value itself.
    auto* view = new UPresetView(UPoint(0, 0), &edited, "Preset View Test", true);
    UValue* value = view->getPresetMenu()->getValue();
    ASSERT_TRUE(value->isKindOf("UPresetListValue"));
    auto* presets = static_cast<UPresetListValue*>(value);
    // The pool gives the same list object for the same name, so comparing pointers is enough to
    // show that the view did not make a private list.
    EXPECT_EQ(FPresetPool::instance()->getList("Preset View Test", 0), presets->getPresetList());
    EXPECT_EQ(&edited, presets->getEditedObject());
    view->release();
}
