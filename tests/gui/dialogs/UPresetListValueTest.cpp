// The preset list value and its controller: flat numbering over sub-lists,
// texts, hook blocks and the menu's order; applying through the storage;
// the store, overwrite, read-only, rename and remove flows with their
// questions; the controller's value names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "PresetTestSupport.h"
#include "archive/FAttributes.h"
#include "archive/FPresetList.h"
#include "containers/CmArray.h"
#include "core/FDependencies.h"
#include "devices/IPresetNameCallback.h"
#include "devices/IPresetStorage.h"
#include "frame/UMenu.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UPresetController.h"
#include "gui/dialogs/UPresetListValue.h"
#include "gui/graphics/UColor.h"
#include "gui/views/UAlert.h"
#include "skin/FControlNode.h"

namespace {

using presettest::ColorStorage;
using presettest::typeName;

class Changes : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    void update(CmObject*, int32 message) override { count += message == 1 ? 1 : 0; }
    int count = 0;
};

// A value's announcements reach its dependents in the next pass of the
// main loop.
void deliver()
{
    FDependencies::instance()->deliverDeferredChanges();
}

std::string textOf(const UValue* value)
{
    FString text;
    value->getText(text);
    return text.text();
}

}  // namespace

class UPresetListValueTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        root = new FPresetList("Root");
        root->addPreset(new UColor(0x110000u), "A", true, -1);
        root->addPreset(new UColor(0x220000u), "B", true, -1);
        FPresetList* pads = root->newSubList("Pads");
        pads->addPreset(new UColor(0x330000u), "C", true, -1);
        FPresetList* leads = root->newSubList("Leads");
        leads->addPreset(new UColor(0x440000u), "D", true, -1);
        leads->addPreset(new UColor(0x550000u), "", true, -1);
        value = new UPresetListValue(&edited, root, &storage);
        value->addDependent(&changes);
    }
    void TearDown() override
    {
        value->removeDependent(&changes);
        value->release();
        root->release();
        DialogFixture::TearDown();
    }
    FPresetList* root = nullptr;
    UColor edited{0x0A0B0Cu};
    ColorStorage storage;
    UPresetListValue* value = nullptr;
    Changes changes;
};

TEST_F(UPresetListValueTest, FlatNumberingAndTexts)
{
    EXPECT_EQ(5, UPresetListValue::countAllPresets(root));
    EXPECT_EQ(-1, value->getMin());
    EXPECT_EQ(4, value->getMax());
    EXPECT_EQ("-", textOf(value));
    const char* texts[] = {"A", "B", "Pads - C", "Leads - D", "Leads - Preset 5"};
    for (int32 i = 0; i < 5; ++i)
    {
        value->setValue(i);
        EXPECT_EQ(texts[i], textOf(value)) << i;
    }
    FPresetList* list = nullptr;
    int32 local = -1;
    ASSERT_TRUE(UPresetListValue::resolveIndex(4, list, local, root));
    EXPECT_STREQ("Leads", list->getName().text());
    EXPECT_EQ(1, local);
    EXPECT_FALSE(UPresetListValue::resolveIndex(5, list, local, root));
    EXPECT_EQ(3, UPresetListValue::getListOffset(root, list));
}

// Every preset as the value steps to it, against the lists walked afresh.
void expectNumberingOf(UPresetListValue* value, FPresetList* root, const char* when)
{
    const int32 count = UPresetListValue::countAllPresets(root);
    EXPECT_EQ(count - 1, value->getMax()) << when;
    for (int32 i = 0; i < count; ++i)
    {
        FPresetList* list = nullptr;
        int32 local = -1;
        ASSERT_TRUE(UPresetListValue::resolveIndex(i, list, local, root)) << when;
        const std::string name = *list->getPresetName(local) ? list->getPresetName(local)
                                                              : "Preset " + std::to_string(i + 1);
        value->setValue(i);
        EXPECT_EQ(list == root ? name : std::string(list->getName().text()) + " - " + name, textOf(value))
            << when << ", preset " << i;
    }
}

TEST_F(UPresetListValueTest, TheNumberingFollowsEveryChangeOfTheLists)
{
    expectNumberingOf(value, root, "at first");
    FPresetList* pads = root->findSubList("Pads");
    FPresetList* leads = root->findSubList("Leads");
    pads->addPreset(new UColor(0x660000u), "E", true, 0);
    expectNumberingOf(value, root, "a preset added to a sub-list");
    FPresetList* keys = root->newSubList("Keys");
    keys->addPreset(new UColor(0x770000u), "K", true, -1);
    expectNumberingOf(value, root, "a sub-list added");
    leads->removePreset(0);
    expectNumberingOf(value, root, "a preset removed");
    keys->newSubList("Organs")->addPreset(new UColor(0x880000u), "O", true, -1);
    FPresetList::mergeList(pads, keys);
    expectNumberingOf(value, root, "a sub-list merged away");
    root->addPreset(new UColor(0x990000u), "Factory", false, 0);
    expectNumberingOf(value, root, "a read-only preset added");
    leads->clear();
    expectNumberingOf(value, root, "a sub-list cleared");
    root->removeUnmodifiable();
    expectNumberingOf(value, root, "read-only presets removed");
    value->setValue(2);
    root->clear();
    EXPECT_EQ(-1, value->getMax());
    EXPECT_EQ("", textOf(value)) << "no preset is left at the index";
}

TEST_F(UPresetListValueTest, SettingAppliesThroughTheStorageAndAnnounces)
{
    value->setValue(2);
    deliver();
    EXPECT_EQ(0x330000u, edited.getRGB());
    EXPECT_EQ(1, storage.applied);
    EXPECT_EQ(1, changes.count);
    value->setValue(2);
    deliver();
    EXPECT_EQ(2, storage.applied) << "applied again";
    EXPECT_EQ(1, changes.count) << "without an announcement";
    value->setValue(99);
    EXPECT_EQ(4, value->getValue()) << "limited to the range";

    value->enableChanges(false);
    EXPECT_EQ(0, value->getMin());
    value->setValue(1);
    EXPECT_EQ(1, value->getValue());
    EXPECT_EQ(3, storage.applied) << "only the index moves";
    value->enableChanges(true);
}

TEST_F(UPresetListValueTest, MenuSelectSetsTheValue)
{
    FMessage select("MenuSelect");
    select.setIntAttr("Tag", 3);
    EXPECT_EQ(1, value->notify(&select));
    EXPECT_EQ(3, value->getValue());
    EXPECT_EQ(0x440000u, edited.getRGB());
}

TEST_F(UPresetListValueTest, TheMenuShowsSubListsFirst)
{
    value->setValue(1);
    UMenu* menu = value->createPresetMenu();
    ASSERT_EQ(4, menu->getItemCount());
    EXPECT_STREQ("Pads", menu->getItem(0)->getTitle());
    EXPECT_STREQ("Leads", menu->getItem(1)->getTitle());
    EXPECT_STREQ("A", menu->getItem(2)->getTitle());
    EXPECT_EQ(1, menu->getItem(3)->getTag());
    EXPECT_TRUE(menu->getItem(3)->isChecked());
    EXPECT_FALSE(menu->getItem(2)->isChecked());
    auto* leads = static_cast<UMenu*>(menu->getItem(1));
    ASSERT_EQ(2, leads->getItemCount());
    EXPECT_EQ(4, leads->getItem(1)->getTag());
    menu->release();
}

TEST_F(UPresetListValueTest, HookBlocksFollowThePresets)
{
    auto* hook = new UPresetControllerHook(value);
    value->addHook(static_cast<IPresetValueHook*>(hook));
    hook->release();
    EXPECT_EQ(4 + 4, value->getMax());
    value->enableChanges(false);
    const char* texts[] = {"~-~", "Store Preset", "Remove Preset", "Rename Preset"};
    for (int32 i = 0; i < 4; ++i)
    {
        value->setValue(5 + i);
        EXPECT_EQ(texts[i], textOf(value)) << i;
    }
    value->enableChanges(true);
    value->setValue(1);
    value->setValue(7);
    EXPECT_EQ(4, UPresetListValue::countAllPresets(root)) << "Remove Preset removed B";
    EXPECT_EQ(-1, value->getValue());
    // The block moved down with the presets: its separator is now 4.
    onDialogs({});
    value->setValue(4);
    EXPECT_EQ(-1, value->getValue()) << "the separator does nothing";
    EXPECT_EQ(0, begun);
}

TEST_F(UPresetListValueTest, StoringAsksForANameAndAppends)
{
    edited = UColor(0x778899u);
    onDialogs({[](UModalDialog* d) { typeName(d, "New"); }});
    EXPECT_TRUE(value->storePreset(nullptr));
    EXPECT_EQ(3, root->countPresets());
    EXPECT_EQ(2, value->getValue());
    EXPECT_EQ("New", textOf(value));
    EXPECT_EQ(0x778899u, static_cast<UColor*>(root->getPresetObject(2))->getRGB());

    onDialogs({[](UModalDialog* d) { d->key(UKeyCode(0, UModalDialog::kEscapeKey, 0)); }});
    EXPECT_FALSE(value->storePreset(nullptr)) << "cancelled";
    EXPECT_EQ(3, root->countPresets());
}

TEST_F(UPresetListValueTest, StoringUnderAnExistingNameAsksToOverwrite)
{
    value->setValue(0);
    edited = UColor(0x010101u);
    UAlert::scriptAnswer(1);
    onDialogs({[](UModalDialog* d) { typeName(d, "B"); }});
    EXPECT_TRUE(value->storePreset(nullptr));
    EXPECT_EQ(std::string("There already is a preset named\n\"B\"!\nDo you want to overwrite it?"),
              UAlert::getLastMessage());
    EXPECT_EQ(2, root->countPresets()) << "replaced in place";
    EXPECT_STREQ("B", root->getPresetName(1));
    EXPECT_EQ(0x010101u, static_cast<UColor*>(root->getPresetObject(1))->getRGB());
    EXPECT_EQ(1, value->getValue());

    UAlert::scriptAnswer(2);
    onDialogs({[](UModalDialog* d) { typeName(d, "A"); }});
    EXPECT_FALSE(value->storePreset(nullptr)) << "Cancel refuses";
}

TEST_F(UPresetListValueTest, AReadOnlyNameAsksAgain)
{
    root->addPreset(new UColor(0x999999u), "Factory", false, -1);
    UAlert::scriptAnswer(1);
    onDialogs({[](UModalDialog* d) { typeName(d, "Factory"); }, [](UModalDialog* d) { typeName(d, "Mine"); }});
    EXPECT_TRUE(value->storePreset(nullptr));
    EXPECT_EQ(std::string("There already is a preset named\n\"Factory\"!\nIt is read only. You can not overwrite it!"),
              UAlert::getLastMessage());
    EXPECT_EQ(2, begun);
    EXPECT_STREQ("Mine", root->getPresetName(3));
}

TEST_F(UPresetListValueTest, ANameCallbackNeverOverwrites)
{
    value->setNameCallback(&storage);
    storage.callbackName = "A";
    const int32 alerts = UAlert::countAlerts();
    EXPECT_FALSE(value->storePreset(nullptr));
    EXPECT_EQ(alerts, UAlert::countAlerts());
    storage.callbackName = "Fresh";
    EXPECT_TRUE(value->storePreset(nullptr));
    EXPECT_EQ(0, begun) << "no name was asked";
    EXPECT_EQ("Fresh", textOf(value));
}

TEST_F(UPresetListValueTest, RenameAndRemove)
{
    value->setValue(0);
    UAlert::scriptAnswer(2);
    onDialogs({[](UModalDialog* d) { typeName(d, "B"); }});
    EXPECT_FALSE(value->renamePreset()) << "a taken name, then Cancel";
    onDialogs({[](UModalDialog* d) { typeName(d, "Z"); }});
    EXPECT_TRUE(value->renamePreset());
    EXPECT_STREQ("Z", root->getPresetName(0));

    EXPECT_TRUE(value->removePreset());
    EXPECT_EQ(-1, value->getValue());
    EXPECT_EQ("-", textOf(value));
    EXPECT_EQ(1, root->countPresets());
    EXPECT_FALSE(value->removePreset());

    root->addPreset(new UColor(0u), "Locked", false, -1);
    value->setValue(1);
    EXPECT_FALSE(value->isPresetModifiable());
    EXPECT_FALSE(value->renamePreset()) << "read-only: no question";
}

TEST_F(UPresetListValueTest, AMissingObjectIsReportedAndClearsTheValue)
{
    root->addPreset(nullptr, "Empty", true, -1);
    value->setValue(2);
    EXPECT_EQ(-1, value->getValue());
    EXPECT_STREQ("Preset is invalid!", UAlert::getLastMessage());
}

TEST_F(UPresetListValueTest, AttributeModeFollowsTheEditedObject)
{
    FPresetList list("Colours");
    UColor target(0x102030u);
    auto* own = new UPresetListValue(&target, &list, UPresetListValue::kAttributesMode);
    own->setNameCallback(&storage);
    storage.callbackName = "Kept";
    EXPECT_TRUE(own->storePreset(nullptr));
    ASSERT_EQ(1, list.countPresets());
    EXPECT_TRUE(list.getPresetObject(0)->isKindOf("FAttributes"));
    target = UColor(0u);
    own->setValue(0);
    EXPECT_EQ(0x102030u, target.getRGB());
    own->release();
}

TEST_F(UPresetListValueTest, TheControllerOffersItsValuesByExactName)
{
    value->addRef();
    auto* controller = new UPresetController(value);
    EXPECT_EQ(value, controller->findValue("preset list"));
    EXPECT_EQ(nullptr, controller->findValue("Preset List"));
    UValue* store = controller->findValue("store preset");
    ASSERT_NE(nullptr, store);
    EXPECT_EQ(store, controller->findValue("store preset")) << "made once";
    EXPECT_NE(nullptr, controller->findValue("remove preset"));
    EXPECT_NE(nullptr, controller->findValue("rename preset"));

    value->setNameCallback(&storage);
    storage.callbackName = "Via Command";
    store->edit(1);
    EXPECT_STREQ("Via Command", root->getPresetName(2));

    FControlNode node("preset control", URect(0, 0, 120, 20));
    UView* view = controller->createView(&node, nullptr);
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(view->isKindOf("UPresetOptionMenu"));
    EXPECT_EQ(static_cast<UValue*>(value), static_cast<UControl*>(view)->getValue());
    view->release();
    FControlNode other("something else", URect(0, 0, 120, 20));
    EXPECT_EQ(nullptr, controller->createView(&other, nullptr));
    controller->release();
}
