/*
 * Tests a view made of an optional label, a path field and an optional browse button: its layout,
 * the choice between files and folders, typed and browsed paths, and a value bound from outside.
 * The option bits given to the constructor decide placement, kind and whether a path must exist.
 * Browsing goes through a scripted file selector, so the answer is set before the button is
 * pressed. Text and path are then compared, since the view has to keep them in step.
 */
#include <gtest/gtest.h>

#include <string>

#include "PathTestSupport.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UPathSelectorView.h"
#include "gui/controls/UTextEdit.h"
#include "gui/values/UStringValue.h"
#include "io/FNPath.h"

namespace {


// Turns a rectangle into text so that a failed comparison prints its coordinates.
std::string rectText(const URect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::string textOf(UValue* value)
{
    FString text;
    value->getText(text);
    return text.text();
}

std::string pathText(FPath* path)
{
    FString text;
    path->getFullPath(text);
    return text.text();
}

using UPathSelectorViewTest = PathFixture;

TEST_F(UPathSelectorViewTest, LaysOutLabelFieldAndButton)
{
    const int32 m = UScheme::getScheme()->getMetric(UScheme::kMargin);
    const int32 fh = UScheme::getScheme()->getMetric(UScheme::kDataFieldHeight);
    const int32 bh = UScheme::getScheme()->getMetric(UScheme::kButtonHeight);
    // Centres the field on a taller button. With a button of 20 and a field of 16, for instance,
    // it moves down by 2; when the button is not taller it stays level.
    const int32 lift = bh > fh ? (bh - fh) / 2 : 0;
    struct Case
    {
        const char* what;
        int32 options;
        const char* label;
        const char* button;
    };
    for (const Case& c : {Case{"beside", 0, "Path:", "Browse..."}, Case{"above", 0x21, "Path:", "Browse..."},
                          Case{"no button", 0, "Path:", nullptr}, Case{"empty label", 0, "", nullptr},
                          Case{"nothing", 0, nullptr, nullptr}}) {
        SCOPED_TRACE(c.what);
        auto* view = new UPathSelectorView(URect(0, 0, 400, 60), c.options, nullptr, c.label, c.button, nullptr);
        UView* label = nullptr;
        for (UView* sub = view->getFirstSubView(); sub; sub = view->getNextSubView(sub))
            if (sub->isKindOf("ULabel"))
                label = sub;
        EXPECT_EQ(label != nullptr, c.label != nullptr);
        const URect field = view->getTextField()->getFrame();
        // Works out where the field should start. A label on top moves it down to half a margin
        // below the label, a label beside it moves it right to one margin past the label, and
        // without a label it starts at 0, 0.
        int32 x = 0;
        int32 y = 0;
        if (label && (c.options & UPathSelectorView::kLabelTop))
            y = m / 2 + label->getFrame().bottom;
        else if (label)
            x = m + label->getFrame().right;
        // An empty label is still created, with no width, so the field starts at exactly one
        // margin. A null label creates none and leaves no gap.
        if (c.label && !*c.label) {
            EXPECT_EQ(x, m);
        }
        UControl* button = view->getBrowseButton();
        EXPECT_EQ(button != nullptr, c.button != nullptr);
        if (button) {
            // The button ends at the view's right edge, and the field stops one margin before it.
            // Without a button the field runs to 400 and is not lowered.
            EXPECT_EQ(button->getFrame().right, 400);
            EXPECT_EQ(button->getFrame().top, y);
            EXPECT_EQ(button->getSizeMode(), uint32(UView::kAttachRight));
            EXPECT_EQ(rectText(field), rectText(URect(x, y + lift, button->getFrame().left - m, y + lift + fh)));
        } else {
            EXPECT_EQ(rectText(field), rectText(URect(x, y, 400, y + fh)));
        }
        EXPECT_EQ(view->getTextField()->getStyle() & 0xFF, 0x81);
        view->release();
    }
}

TEST_F(UPathSelectorViewTest, TheKindFollowsTheFileAndFolderWords)
{
    struct Case
    {
        int32 options;
        bool folders;
    };
    // Bit 0x10 alone selects files. Folders win when 0x20 is set as well, and they are also the
    // default when neither bit is given; 0x4 has no say in the kind.
    for (const Case& c : {Case{0, true}, Case{0x10, false}, Case{0x20, true}, Case{0x30, true}, Case{0x14, false}}) {
        SCOPED_TRACE(c.options);
        auto* view = new UPathSelectorView(URect(0, 0, 300, 30), c.options, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(view->selectsFolders(), c.folders);
        EXPECT_EQ(view->getPath()->isFolder(), c.folders);
        view->release();
    }
}

TEST_F(UPathSelectorViewTest, ATypedPathThatMustExistIsPutBackWhenItDoesNot)
{
    auto* start = new FNPath(FPath::kFolder);
    start->setFullPath(at("existing").c_str(), FPath::kFolder);
    auto* view = new UPathSelectorView(URect(0, 0, 300, 30), UPathSelectorView::kPathMustExist, start, nullptr,
                                       nullptr, nullptr);
    start->release();
    // Taken from the view and not from the input, so the comparison holds even if the path is
    // written out in another form.
    const std::string before = textOf(view->getValue());
    ASSERT_TRUE(view->hasPath());

    view->getValue()->setText(at("missing").c_str());
    deliver();
    // Both sides must be restored: the text in the field and the path behind it.
    EXPECT_EQ(textOf(view->getValue()), before);
    EXPECT_EQ(pathText(view->getPath()), before);

    // Without the word the typed path is taken as it stands.
    auto* loose = new UPathSelectorView(URect(0, 0, 300, 30), 0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(loose->hasPath());
    loose->getValue()->setText(at("missing").c_str());
    deliver();
    EXPECT_TRUE(loose->hasPath());
    // Each view has a path object of its own, so typing in one cannot change the other.
    EXPECT_TRUE(view->getPath() != loose->getPath());
    FNPath missing(FPath::kFolder);
    missing.setFullPath(at("missing").c_str(), FPath::kFolder);
    EXPECT_TRUE(loose->getPath()->isEqual(&missing));
    loose->release();
    view->release();
}

TEST_F(UPathSelectorViewTest, BrowseOpensTheDialogOfTheKind)
{
    struct Case
    {
        int32 options;
        int32 mode;
    };
    // Bit 0x4 asks for something that exists: for folders it turns kChooseFolder into
    // kChooseExistingFolder, for files kSave into kOpen.
    for (const Case& c : {Case{0x21, UFileSelector::kChooseFolder}, Case{0x24, UFileSelector::kChooseExistingFolder},
                          Case{0x10, UFileSelector::kSave}, Case{0x14, UFileSelector::kOpen}}) {
        SCOPED_TRACE(c.options);
        auto* view = new UPathSelectorView(URect(0, 0, 300, 30), c.options, nullptr, "Folder", "Browse...", nullptr);
        // The answer has to fit the kind: a file when 0x10 is set, otherwise a folder.
        const std::string chosen = at(c.options & 0x10 ? "file.txt" : "existing");
        UFileSelector::scriptAnswer({chosen.c_str()});
        ASSERT_TRUE(UModalDialog::pressControl(view->getBrowseButton()));
        EXPECT_EQ(UFileSelector::getLastMode(), c.mode);
        FNPath expected(chosen.c_str(), c.options & 0x10 ? FPath::kFile : FPath::kFolder);
        EXPECT_TRUE(view->getPath()->isEqual(&expected)) << pathText(view->getPath());
        EXPECT_EQ(textOf(view->getValue()), pathText(view->getPath()));
        view->release();
    }
}

TEST_F(UPathSelectorViewTest, ABoundValueCarriesThePathAndTheEnabledState)
{
    // No start path is passed, so the view has to take its path from the text already in the bound
    // value.
    auto* bound = new UStringValue(at("existing").c_str());
    auto* view = new UPathSelectorView(URect(0, 0, 300, 30), 0x20, nullptr, nullptr, "Browse...", bound);
    FNPath expected(FPath::kFolder);
    expected.setFullPath(at("existing").c_str(), FPath::kFolder);
    EXPECT_TRUE(view->getPath()->isEqual(&expected));
    // Disabling the view reaches both the bound value and the browse button, so other users of
    // that value see it disabled too.
    view->setEnabled(false);
    EXPECT_FALSE(bound->isEnabled());
    EXPECT_FALSE(view->isEnabled());
    EXPECT_FALSE(view->getBrowseButton()->isEnabled());

    auto* copy = static_cast<UPathSelectorView*>(view->clone());
    // The clone shares the bound value itself, not a copy of it, but it comes with a browse
    // button.
    EXPECT_EQ(copy->getValue(), bound);
    EXPECT_NE(copy->getBrowseButton(), nullptr);
    copy->release();
    view->release();
    // Drops the test's own reference, after both views have let go of theirs.
    bound->release();
}

}  // namespace
