// The preferences editor on the headless window system: pages of working
// copies that reach the live values only on Apply or OK, Defaults, Cancel,
// the kept page ("PreferenceEditor"/"FocusEntry"), the Store column and its
// marks, and PNG snapshots of the page controls and the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "commands/GAction.h"
#include "core/FMessage.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceEditor.h"
#include "frame/GPreferenceManager.h"
#include "frame/UController.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/layout/UFrame.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"
#include "archive/SettingsFolder.h"
#include "devices/IPresetNameCallback.h"
#include "gui/dialogs/UPresetListValue.h"
#include "platform/EnvironmentScope.h"
#include <filesystem>

namespace {

// The defaults group for the preferences made by add. It is removed before and after each test.
constexpr const char* kEditorGroup = "GPreferenceEditorTest";

// Gives each test its own GPreferenceManager and no stored settings. Tests fill the manager
// through add, then act on the editor inside its modal loop through runEditor and check the live
// values once it has returned.
class GPreferenceEditorTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // Both groups are removed before the manager exists, so neither stored preference values
        // nor a kept page from an earlier test can leak in.
        FDefaultPool::instance()->removeGroup(kEditorGroup, 0);
        FDefaultPool::instance()->removeGroup(GPreferenceEditor::kSettingsGroup, 0);
        manager = new GPreferenceManager;
    }
    void TearDown() override
    {
        manager->release();
        // The label width is static, and several tests set it to 120, so 80 is put back for the
        // next one.
        GPreferenceValue::setLabelWidth(80);
        FDefaultPool::instance()->removeGroup(kEditorGroup, 0);
        FDefaultPool::instance()->removeGroup(GPreferenceEditor::kSettingsGroup, 0);
        DialogFixture::TearDown();
    }

    // Adds a preference below the null-terminated category path and stores it under its own name
    // in kEditorGroup. The returned pointer is for use while the manager lives; tests do not
    // release it. A null value leaves the preference to provide one itself.
    GPreferenceValue* add(int32 kind, const char* name, UValue* value, const char* const* path)
    {
        auto* preference = new GPreferenceValue(kind, name, value);
        preference->setDefaultsKey(kEditorGroup, name);
        EXPECT_TRUE(manager->addValue(preference, path));
        return preference;
    }

    // Runs the editor at the page with the action inside its modal loop.
    void runEditor(const char* pathText, std::function<void(GPreferenceEditor*)> action)
    {
        // The script is registered first, because showEditor does not return until the dialog has
        // closed.
        onDialogs({[action](UModalDialog* dialog) {
            ASSERT_TRUE(dialog->isKindOf("GPreferenceEditor"));
            action(static_cast<GPreferenceEditor*>(dialog));
            // The action may already have closed the dialog with OK, Cancel or a command.
            // Otherwise it is closed here, or the modal loop would not end.
            if (!dialog->isClosed())
                dialog->close();
        }});
        manager->showEditor(pathText);
    }

    // Fails the test with the tag in the output if the control is missing or cannot be pressed.
    static void press(GPreferenceEditor* editor, int32 tag)
    {
        EXPECT_TRUE(UModalDialog::pressControl(editor->findControlWithTag(tag))) << tag;
    }

    static int32 focusEntry()
    {
        // getInt leaves the variable alone when the key is not stored, so -1 means that no page
        // was kept.
        int32 value = -1;
        FDefaultPool::instance()->getInt(GPreferenceEditor::kSettingsGroup, GPreferenceEditor::kFocusKey, &value);
        return value;
    }

    GPreferenceManager* manager = nullptr;
};

}  // namespace

TEST_F(GPreferenceEditorTest, EditsReachTheLiveValueOnlyOnApply)
{
    const char* path[] = {"General", nullptr};
    GPreferenceValue* number = add(GPreferenceValue::kNumber, "Count", new UIntValue(0, 100), path);
    number->getValue()->setValue(10);
    // Traces the two values: live 10 and copy 10, then the copy is edited to 20 while live stays
    // 10, Apply makes live 20, the copy is edited to 30, and Cancel drops that 30.
    runEditor("General", [number](GPreferenceEditor* editor) {
        ASSERT_NE(number->getEditValue(), nullptr);
        EXPECT_TRUE(number->isPending());
        EXPECT_EQ(number->getEditValue()->getValue(), 10);
        number->getEditValue()->edit(20);
        EXPECT_EQ(number->getValue()->getValue(), 10);
        // With an edit under way the preference reports -1 here.
        EXPECT_EQ(number->step(), -1);
        press(editor, GPreferenceEditor::kApplyTag);
        EXPECT_EQ(number->getValue()->getValue(), 20);
        number->getEditValue()->edit(30);
        press(editor, GPreferenceEditor::kCancelTag);
    });
    EXPECT_EQ(number->getValue()->getValue(), 20) << "Cancel keeps what Apply did and drops the rest";
    // The working copy exists only while the editor is open; afterwards the pointer is null again,
    // so code outside the editor must not rely on it.
    EXPECT_EQ(number->getEditValue(), nullptr);
    EXPECT_FALSE(number->isPending());
}

TEST_F(GPreferenceEditorTest, OkAppliesAndWritesTheSettings)
{
    const char* path[] = {"General", nullptr};
    GPreferenceValue* number = add(GPreferenceValue::kNumber, "Count", new UIntValue(0, 100), path);
    // A null path text opens the editor at its kept page, or at the first category if there is
    // none.
    runEditor(nullptr, [number](GPreferenceEditor* editor) {
        number->getEditValue()->edit(42);
        press(editor, GPreferenceEditor::kOkTag);
    });
    EXPECT_EQ(number->getValue()->getValue(), 42);
    // OK goes further than the live value: 42 must also be found in the defaults pool under the
    // preference's name.
    EXPECT_EQ(FDefaultPool::instance()->getGroup(kEditorGroup, 0, true)->getInt64("Count"), 42);
}

TEST_F(GPreferenceEditorTest, DefaultsResetOnlyTheWorkingCopies)
{
    const char* path[] = {"General", nullptr};
    GPreferenceValue* number = add(GPreferenceValue::kNumber, "Count", new UIntValue(0, 100), path);
    number->getValue()->setValue(50);  // after the default was taken (0)
    runEditor("General", [number](GPreferenceEditor* editor) {
        EXPECT_EQ(number->getEditValue()->getValue(), 50);
        // Defaults turns the copy from 50 back to 0 while the live value stays 50. As the editor
        // is then closed without Apply, 50 also survives the closing.
        press(editor, GPreferenceEditor::kDefaultsTag);
        EXPECT_EQ(number->getEditValue()->getValue(), 0);
        EXPECT_EQ(number->getValue()->getValue(), 50);
    });
    EXPECT_EQ(number->getValue()->getValue(), 50);
}

TEST_F(GPreferenceEditorTest, ActionPreferencesActAtOnce)
{
    const char* path[] = {"General", nullptr};
    GPreferenceValue* action = add(GPreferenceValue::kAction, "Rescan", nullptr, path);
    runEditor("General", [action](GPreferenceEditor*) {
        // An action has no delay: the edit of its working copy shows in the live value without
        // Apply, both for 1 and for the 0 that follows.
        action->getEditValue()->edit(1);
        EXPECT_EQ(action->getValue()->getValue(), 1);
        action->getEditValue()->edit(0);
    });
    EXPECT_EQ(action->getValue()->getValue(), 0);
}

TEST_F(GPreferenceEditorTest, TheShownPageIsKept)
{
    const char* a[] = {"A", nullptr};
    const char* b[] = {"B", nullptr};
    const char* c[] = {"C", nullptr};
    // Each preference sits in a category of its own, so the shown entries are A at 0, B at 1 and C
    // at 2.
    add(GPreferenceValue::kNumber, "One", nullptr, a);
    add(GPreferenceValue::kNumber, "Two", nullptr, b);
    add(GPreferenceValue::kNumber, "Three", nullptr, c);
    ASSERT_EQ(focusEntry(), -1);
    runEditor(nullptr, [](GPreferenceEditor* editor) {
        EXPECT_EQ(editor->getViewer()->getCurrent(), editor->getShownEntry(0)) << "first opening: first category";
        FString header;
        editor->getHeader()->getText(header);
        EXPECT_STREQ(header.text(), "A");
        // Makes C the current entry as a selection by the user would, and pending work is run
        // before the editor closes.
        editor->getViewer()->scrollToEntry(editor->getShownEntry(2), false, true);
        UController::processPending();
    });
    // What is kept is the position among the shown entries, not the name of the category.
    EXPECT_EQ(focusEntry(), 2);
    runEditor(nullptr, [](GPreferenceEditor* editor) {
        EXPECT_EQ(editor->getViewer()->getCurrent(), editor->getShownEntry(2));
    });
    // Only three categories exist, so 40 stands for a kept position that no longer fits the tree.
    FDefaultPool::instance()->setInt(GPreferenceEditor::kSettingsGroup, GPreferenceEditor::kFocusKey,
                                                     40);
    runEditor(nullptr, [](GPreferenceEditor* editor) {
        EXPECT_EQ(editor->getViewer()->getCurrent(), editor->getShownEntry(0)) << "past the end: the first";
    });
    // B is at 1, which is neither the 40 stored above nor the first entry, so only the path text
    // can have led there.
    runEditor("B", [](GPreferenceEditor* editor) {
        EXPECT_EQ(editor->getViewer()->getCurrent(), editor->getShownEntry(1)) << "by path text";
    });
}

TEST_F(GPreferenceEditorTest, StoreColumnWidensAndMarksFolders)
{
    const char* general[] = {"General", nullptr};
    // Audio lies inside General, so the shown entries run General, Audio, MIDI. That gives the
    // marking below a subfolder and an unrelated folder to tell apart.
    const char* audio[] = {"General", "Audio", nullptr};
    const char* midi[] = {"MIDI", nullptr};
    add(GPreferenceValue::kNumber, "One", nullptr, general);
    add(GPreferenceValue::kNumber, "Two", nullptr, audio);
    add(GPreferenceValue::kNumber, "Three", nullptr, midi);
    // A lambda cannot capture a member by name, so the manager is copied into a local pointer.
    GPreferenceManager* theManager = manager;
    runEditor(nullptr, [theManager](GPreferenceEditor* editor) {
        UPoint before;
        editor->getSize(before);
        editor->setStoreColumn(true);
        UPoint wide;
        editor->getSize(wide);
        // The column is added to the dialog's width and not taken from the page, and turning it
        // off below must give back exactly the old width.
        EXPECT_EQ(wide.h, before.h + 35);
        EXPECT_TRUE(theManager->isStoreMarkedOnly());
        EXPECT_NE(editor->getTreeView()->getHeaderView(), nullptr);
        drawAll(editor);
        EXPECT_TRUE(writeWindowSnapshot(editor, "preferences-store-column"));

        auto* informer = static_cast<GTreePrefInformer*>(editor->getTreeView()->getInformer());
        GTreeEntry* generalEntry = editor->getShownEntry(0);
        GTreeEntry* audioEntry = editor->getShownEntry(1);
        GTreeEntry* midiEntry = editor->getShownEntry(2);
        // The viewer has a mark of its own in another flag. Its state is remembered here to show
        // that a click in the Store column does not touch it.
        const bool viewerMark = generalEntry->hasFlag(GTreeEntry::kMarked);
        EXPECT_FALSE(informer->clickCell(generalEntry, 0, nullptr)) << "only the Store column";
        // Column 1 is the Store column. A click on General also marks the Audio folder below it,
        // but neither MIDI nor the preference inside General.
        EXPECT_TRUE(informer->clickCell(generalEntry, 1, nullptr));
        EXPECT_TRUE(generalEntry->hasFlag(GTreeEntry::kStoreMark));
        EXPECT_TRUE(audioEntry->hasFlag(GTreeEntry::kStoreMark));
        EXPECT_FALSE(midiEntry->hasFlag(GTreeEntry::kStoreMark));
        EXPECT_EQ(generalEntry->hasFlag(GTreeEntry::kMarked), viewerMark) << "apart from the viewer's own mark";
        EXPECT_FALSE(generalEntry->getFirstSubEntry()->hasFlag(GTreeEntry::kStoreMark)) << "leaves are not folders";

        editor->setStoreColumn(false);
        UPoint narrow;
        editor->getSize(narrow);
        EXPECT_EQ(narrow.h, before.h);
        EXPECT_FALSE(theManager->isStoreMarkedOnly());
        // The mode is switched on again so that the check after the run shows that closing ends
        // it, not the call above.
        editor->setStoreColumn(true);
    });
    EXPECT_FALSE(manager->isStoreMarkedOnly()) << "closing always ends the mode";
    EXPECT_TRUE(manager->findEntry(general, false)->hasFlag(GTreeEntry::kStoreMark)) << "marks outlive the editor";
}

TEST_F(GPreferenceEditorTest, CategoryWithoutControlsShowsTheHint)
{
    const char* path[] = {"Odd", nullptr};
    // No control is made for kind 99, so the page has nothing to show but the hint, which is read
    // here from the page view's name.
    add(99, "Unknown kind", nullptr, path);
    runEditor("Odd", [](GPreferenceEditor* editor) {
        UView* page = editor->getCurrentPage();
        ASSERT_NE(page, nullptr);
        EXPECT_STREQ(page->getName().text(), "Select an entry...");
    });
}

TEST_F(GPreferenceEditorTest, SnapshotsOfEveryControlKind)
{
    // Everything is built anew for each label width, with the width set before any control is
    // made.
    for (int32 width : {80, 120})
    {
        GPreferenceValue::setLabelWidth(width);
        GPreferenceManager* fresh = new GPreferenceManager;
        const char* path[] = {"Controls", nullptr};
        struct Made
        {
            int32 kind;
            const char* name;
            UValue* value;
        };
        // Only the choice gets a value from the test, since it needs entries to choose from. The
        // other kinds are given null.
        auto* list = new UStringListValue;
        for (const char* text : {"Small", "Medium", "Large"})
            list->addString(text);
        const Made made[] = {
            {GPreferenceValue::kOnOff, "Snap to grid", nullptr},
            {GPreferenceValue::kText, "Author", nullptr},
            {GPreferenceValue::kChoice, "Size", list},
            {GPreferenceValue::kNumber, "Autosave", nullptr},
            {GPreferenceValue::kRange, "Zoom", nullptr},
            {GPreferenceValue::kFramedSlider, "Level", nullptr},
            {GPreferenceValue::kAction, "Rescan", nullptr},
            {GPreferenceValue::kPassword, "Password", nullptr},
        };
        for (const Made& m : made)
        {
            auto* preference = new GPreferenceValue(m.kind, m.name, m.value);
            if (m.kind == GPreferenceValue::kNumber)
                preference->setUnit("min");
            fresh->addValue(preference, path);
        }
        FNPath* folder = new FNPath("/tmp", FNPath::kFolder);
        fresh->addValue(new GPathPreference("Folder", folder), path);
        // The path is released as soon as the preference has been added, unlike the list value,
        // which is handed over without a release.
        folder->release();
        // The global manager stays the fixture's; this tree is shown directly.
        onDialogs({[width](UModalDialog* dialog) {
            // Pending work is run before drawing, so that the picture shows the settled dialog.
            UController::processPending();
            drawAll(dialog);
            EXPECT_TRUE(writeWindowSnapshot(dialog, "preferences-controls-" + std::to_string(width)));
            dialog->close();
        }});
        // The editor is built directly on the tree of the fresh manager, without showEditor, so
        // its script may be registered before and its size checked before runModal.
        auto* editor = new GPreferenceEditor(fresh->getTree(), 0);
        UPoint size;
        editor->getSize(size);
        EXPECT_GT(size.v, 350) << "a page taller than the page area grows the dialog";
        // The page area must be at least as high as the page, or controls at the bottom would be
        // cut off.
        EXPECT_GE(editor->getPageArea()->getFrame().getHeight(), editor->getCurrentPage()->getFrame().getHeight());
        editor->runModal();
        // The editor goes before the manager whose tree it shows.
        editor->release();
        fresh->release();
    }
}

TEST_F(GPreferenceEditorTest, SnapshotOfEachControlKind)
{
    // Pairs a kind with the word used in its picture's file name. A kind of -1 marks the path
    // preference, which is a class of its own and not a kind of GPreferenceValue.
    struct Kind
    {
        int32 kind;
        const char* name;
    };
    const Kind kinds[] = {
        {GPreferenceValue::kOnOff, "on-off"},  {GPreferenceValue::kText, "text"},
        {GPreferenceValue::kChoice, "choice"}, {GPreferenceValue::kNumber, "number"},
        {GPreferenceValue::kRange, "range"},   {GPreferenceValue::kFramedSlider, "framed-slider"},
        {GPreferenceValue::kAction, "action"}, {GPreferenceValue::kPassword, "password"},
        {-1, "path"},
    };
    for (int32 width : {80, 120})
    {
        GPreferenceValue::setLabelWidth(width);
        for (const Kind& k : kinds)
        {
            // Names the kind in any failure, as all of them run through the same lines.
            SCOPED_TRACE(k.name);
            auto* fresh = new GPreferenceManager;
            const char* path[] = {"Kind", nullptr};
            if (k.kind < 0)
            {
                auto* folder = new FNPath("/tmp", FNPath::kFolder);
                fresh->addValue(new GPathPreference("Folder", folder), path);
                folder->release();
            }
            else
            {
                UValue* value = nullptr;
                if (k.kind == GPreferenceValue::kChoice)
                {
                    // Without entries a choice would have nothing to offer, so this kind alone
                    // gets a list.
                    auto* list = new UStringListValue;
                    for (const char* text : {"Small", "Medium", "Large"})
                        list->addString(text);
                    value = list;
                }
                auto* preference = new GPreferenceValue(k.kind, "Setting", value);
                // The unit is set on every kind here, not just on the number, so the others must
                // cope with it too.
                preference->setUnit("min");
                fresh->addValue(preference, path);
            }
            auto* editor = new GPreferenceEditor(fresh->getTree(), 0);
            UView* page = editor->getCurrentPage();
            ASSERT_NE(page, nullptr);
            // Catches a kind that fell through to an empty page, which would still give a picture.
            ASSERT_NE(page->getFirstSubView(), nullptr) << "the kind made a control";
            // Kind and width together keep the file names apart, for example
            // "preference-on-off-80" and "preference-on-off-120".
            const std::string name = std::string("preference-") + k.name + "-" + std::to_string(width);
            onDialogs({[name](UModalDialog* dialog) {
                UController::processPending();
                drawAll(dialog);
                EXPECT_TRUE(writeWindowSnapshot(dialog, name));
                dialog->close();
            }});
            editor->runModal();
            editor->release();
            fresh->release();
        }
    }
}

TEST_F(GPreferenceEditorTest, DoubleByteWidthsOfTheFields)
{
    GPreferenceValue::setLabelWidth(120);
    struct Case
    {
        int32 kind;
        int32 displayWidth;
    };
    const Case cases[] = {
        {GPreferenceValue::kText, 240},
        {GPreferenceValue::kNumber, 120},
        {GPreferenceValue::kPassword, 240},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        auto* preference = new GPreferenceValue(c.kind, "Field", nullptr);
        // The control is made without an editor or a window. The caller owns it and has to release
        // it.
        UView* control = preference->createView(URect(8, 8, 400, 26));
        ASSERT_NE(control, nullptr);
        // The cast holds only for kinds whose control is a UTextDisplay, so a new case in the
        // table must be one as well.
        EXPECT_EQ(static_cast<UTextDisplay*>(control)->getDisplayWidth(), c.displayWidth);
        // The preference lets go of its view first; then the control and the preference are
        // released.
        preference->closeView();
        control->release();
        preference->release();
    }
}

TEST_F(GPreferenceEditorTest, PresetsAreaOnlyWhenEnabled)
{
    const char* path[] = {"General", nullptr};
    add(GPreferenceValue::kNumber, "Count", nullptr, path);
    // Presets were not enabled on the manager, so the editor has neither the preset value nor the
    // Store button. It is never run modally here.
    auto* editor = new GPreferenceEditor(manager->getTree(), 0);
    EXPECT_EQ(editor->getPresetValue(), nullptr);
    EXPECT_EQ(editor->findControlWithTag(GPreferenceEditor::kStoreTag), nullptr);
    UPoint size;
    editor->getSize(size);
    EXPECT_EQ(size.v, 350) << "the page fits: the initial height";
    editor->close();  // leaves the dialog to its creator
    editor->release();
}

TEST_F(GPreferenceEditorTest, ThePreferencesCommandClosesTheEditor)
{
    const char* path[] = {"General", nullptr};
    add(GPreferenceValue::kNumber, "Count", nullptr, path);
    runEditor(nullptr, [](GPreferenceEditor* editor) {
        // The action is on the stack and must outlive the message that refers to it, so the
        // message is released within the same scope.
        GAction action("File", "Preferences");
        auto* message = new FMessage("Interpret");
        message->setObjectAttr("Action", &action, 0);
        // A result of 1 means handled. The editor is closed by the command itself, and runEditor
        // then skips its own close.
        EXPECT_EQ(editor->notify(message), 1);
        message->release();
        EXPECT_TRUE(editor->isClosed());
    });
}

namespace {

// Answers the question for a preset name without showing a dialog. It lives on the test's stack,
// so addRef and release count nothing and return a constant.
class FixedPresetName : public IPresetNameCallback
{
public:
    virtual ~FixedPresetName() = default;
    int32 queryInterface(const uint8*, void**) override { return -1; }
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    bool getPresetName(CmObject*, FString& out) override
    {
        // The name also becomes the file name, which is why the test looks for Studio.xml.
        out = "Studio";
        return true;
    }
};

}  // namespace

TEST_F(GPreferenceEditorTest, PresetsStoreAndRecallTheWorkingCopies)
{
    FileTestFolder folder;
    EnvironmentScope environment;
    std::filesystem::path settings;
    // Must come before the presets are used, so that the files go into the test folder and not
    // into the user's settings. It also fills in settings, which is used below to find the stored
    // file.
    SettingsFolderTest::pointSettingsInto(folder, environment, settings);
    // Has to be set before the editor opens, as the editor has a presets area only if the manager
    // allows it.
    manager->setPresetsEnabled(true);
    const char* path[] = {"General", nullptr};
    GPreferenceValue* number = add(GPreferenceValue::kNumber, "Count", new UIntValue(0, 100), path);
    number->getValue()->setValue(12);
    FixedPresetName naming;
    runEditor(nullptr, [&](GPreferenceEditor* editor) {
        UPresetListValue* presets = editor->getPresetValue();
        ASSERT_NE(presets, nullptr);
        EXPECT_NE(editor->findControlWithTag(GPreferenceEditor::kStoreTag), nullptr);
        EXPECT_NE(editor->findControlWithTag(GPreferenceEditor::kStoreMarkedTag), nullptr);
        // Set before Store is pressed, so the name comes from the callback.
        presets->setNameCallback(&naming);
        // Traces the copy: 34 is stored in the preset, 56 replaces it, and choosing the preset
        // brings back 34. The live value stays 12 all along.
        number->getEditValue()->edit(34);
        press(editor, GPreferenceEditor::kStoreTag);
        EXPECT_TRUE(std::filesystem::exists(settings / "Presets" / "Configurations" / "Studio.xml"));
        number->getEditValue()->edit(56);
        // Studio is the only preset in the fresh folder, so it is at index 0, and setting the
        // value is enough to recall it.
        presets->setValue(0);
        EXPECT_EQ(number->getEditValue()->getValue(), 34) << "the preset went into the working copy";
        EXPECT_EQ(number->getValue()->getValue(), 12) << "not yet into the live value";
        drawAll(editor);
        EXPECT_TRUE(writeWindowSnapshot(editor, "preferences-presets"));
    });
    EXPECT_EQ(number->getValue()->getValue(), 12) << "closed without Apply";
}
