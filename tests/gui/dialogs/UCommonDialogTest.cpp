/*
 * Runs the prompts of UCommonDialog from the call to the answer. Callbacks are handed to onDialogs
 * before a prompt is called; each receives an opened dialog, reads or fills its views and ends it
 * with a key, and the prompt then returns what the test checks. Whatever a test wants to know
 * about the dialog must be copied out inside the callback, as the dialog belongs to the prompt.
 * Registered skin templates and the login script outlast a single test, so the tests that touch
 * them put them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogTestSupport.h"
#include "skin/SkinTemplateScope.h"
#include "containers/CmArray.h"
#include "gui/controls/UPasswordDisplay.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UValueBox.h"
#include "gui/dialogs/UCommonDialog.h"
#include "gui/values/UValue.h"
#include "gui/values/UValueProxy.h"
#include "skin/UIWizard.h"

namespace {

using UCommonDialogTest = DialogFixture;

// Views of derived classes are found as well: asking for "UTextEdit" also yields a
// UPasswordDisplay. The callers rely on the order, name field before password field. The pointers
// hold no reference and are good only while the dialog is.
std::vector<UView*> viewsOf(UView* root, const char* className)
{
    CmArray found(10);
    root->findSubViewsOfClass(className, found, true);
    std::vector<UView*> views;
    for (int32 i = 0; i < found.getCount(); ++i)
        views.push_back(static_cast<UView*>(found.at(i)));
    return views;
}

// Goes through the dialog's own key handling, so confirming and collecting the answer take the
// same path as a real key press.
void pressOK(UModalDialog* dialog)
{
    dialog->key(UKeyCode(0, UModalDialog::kReturnKey, 0));
}

void cancel(UModalDialog* dialog)
{
    dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
}

// The value named "type" tells which kind of prompt was built: 2 for plain text, 4 for a password.
// The cast is unchecked and holds only for a UCommonDialog.
int32 typeOf(UModalDialog* dialog)
{
    return static_cast<UCommonDialog*>(dialog)->findValue("type")->getValue();
}

TEST_F(UCommonDialogTest, AskStringLaysItselfOutAndAnswers)
{
    for (bool password : {false, true}) {
        std::string shown;
        int32 type = -1;
        bool hidden = false;
        URect limits;
        onDialogs({[&](UModalDialog* dialog) {
            type = typeOf(dialog);
            // The rectangle carries limits, not a position: left and right are the least and
            // greatest width, top and bottom the least and greatest height. Equal heights mean the
            // height cannot change.
            dialog->getSizeLimits(limits);
            auto fields = viewsOf(dialog, "UTextEdit");
            ASSERT_EQ(fields.size(), 1u);
            hidden = fields[0]->isKindOf("UPasswordDisplay");
            FString text;
            static_cast<UTextEdit*>(fields[0])->getText(text);
            shown = text.text();
            // Set only after the initial text was read, so "initial" and "typed" show the two
            // directions separately.
            static_cast<UTextEdit*>(fields[0])->setText("typed");
            pressOK(dialog);
        }});
        FString result("old");
        EXPECT_TRUE(UCommonDialog::askString("Rename", "Name", "initial", result, password));
        EXPECT_STREQ(result.text(), "typed");
        EXPECT_EQ(shown, "initial");
        EXPECT_EQ(type, password ? 4 : 2);
        EXPECT_EQ(hidden, password);
        // Only widened: between 300 and 1000 pixels, the height fixed.
        EXPECT_EQ(limits.left, 300);
        EXPECT_EQ(limits.right, 1000);
        EXPECT_EQ(limits.top, limits.bottom);
    }
}

TEST_F(UCommonDialogTest, CancelLeavesTheResults)
{
    // One callback for each of the three prompts below, used in order.
    onDialogs({cancel, cancel, cancel});
    FString result("kept");
    EXPECT_FALSE(UCommonDialog::askString("t", "p", "x", result));
    EXPECT_STREQ(result.text(), "kept");
    FString name("n");
    FString password("p");
    EXPECT_FALSE(UCommonDialog::askNameAndPassword("t", nullptr, "a", "b", name, password));
    EXPECT_STREQ(name.text(), "n");
    EXPECT_STREQ(password.text(), "p");
    // Starts as true, so the check below proves that a cancelled prompt writes false and does not
    // merely leave the flag alone.
    bool confirmed = true;
    // A cancelled prompt returns 0, not the 5 it was opened with. The flag is the only way to tell
    // this from an entered 0.
    EXPECT_EQ(UCommonDialog::askInteger("t", "p", 5, 0, 10, &confirmed), 0);
    EXPECT_FALSE(confirmed);
}

TEST_F(UCommonDialogTest, NumbersTellCancelFromZero)
{
    onDialogs({pressOK, pressOK});
    bool confirmed = false;
    // The same 0 as after a cancel, but this time confirmed: the box is left at its initial value
    // and accepted.
    EXPECT_EQ(UCommonDialog::askInteger("t", "p", 0, -5, 5, &confirmed), 0);
    EXPECT_TRUE(confirmed);
    confirmed = false;
    EXPECT_FLOAT_EQ(UCommonDialog::askFloat("t", "p", 2.5f, 0.0f, 10.0f, &confirmed), 2.5f);
    EXPECT_TRUE(confirmed);
}

TEST_F(UCommonDialogTest, IntegerPromptAnswersTheBox)
{
    onDialogs({[](UModalDialog* dialog) {
        auto boxes = viewsOf(dialog, "UValueBox");
        ASSERT_EQ(boxes.size(), 1u);
        // 7 lies within the range 0 to 10 and differs from the initial 3, so the answer can only
        // come from the box's value.
        static_cast<UControl*>(boxes[0])->getValue()->setValue(7);
        pressOK(dialog);
    }});
    EXPECT_EQ(UCommonDialog::askInteger("t", "p", 3, 0, 10), 7);
}

TEST_F(UCommonDialogTest, NameAndPasswordRows)
{
    const int32 m = metric("margin");
    const int32 fh = metric("datafieldheight");
    // The cast gives both items of the list the same type; a bare nullptr beside a text would not
    // compile here.
    for (const char* message : {static_cast<const char*>(nullptr), "Log in to the server"}) {
        int32 nameTop = -1;
        int32 passwordTop = -1;
        onDialogs({[&](UModalDialog* dialog) {
            auto fields = viewsOf(dialog, "UTextEdit");
            ASSERT_EQ(fields.size(), 2u);
            nameTop = fields[0]->getFrame().top;
            passwordTop = fields[1]->getFrame().top;
            EXPECT_TRUE(fields[1]->isKindOf("UPasswordDisplay"));
            static_cast<UTextEdit*>(fields[0])->setText("user");
            static_cast<UTextEdit*>(fields[1])->setText("secret");
            pressOK(dialog);
        }});
        FString name;
        FString password;
        EXPECT_TRUE(UCommonDialog::askNameAndPassword("Authentication needed", message, nullptr, nullptr, name,
                                                      password));
        EXPECT_STREQ(name.text(), "user");
        EXPECT_STREQ(password.text(), "secret");
        // Each row is one margin plus one field height. With a margin of 10 and fields of 20 the
        // tops would be 30 and 60. The same numbers must hold with and without a message, so a
        // message does not push the fields down.
        EXPECT_EQ(nameTop, m + fh);
        EXPECT_EQ(passwordTop, 2 * (m + fh));
    }
}

TEST_F(UCommonDialogTest, TheTypedPasswordIsWipedFromTheDialog)
{
    UValue* passwordValue = nullptr;
    onDialogs({[&](UModalDialog* dialog) {
        auto fields = viewsOf(dialog, "UPasswordDisplay");
        ASSERT_EQ(fields.size(), 1u);
        static_cast<UTextEdit*>(fields[0])->setText("hunter2");
        passwordValue = static_cast<UControl*>(fields[0])->getValue();
        // The extra reference keeps the value alive after the dialog is gone, so its text can
        // still be examined. The release at the end of the test balances it.
        passwordValue->addRef();
        pressOK(dialog);
    }});
    FString name;
    FString password;
    EXPECT_TRUE(UCommonDialog::askNameAndPassword("t", nullptr, nullptr, nullptr, name, password));
    // The caller's string keeps the password although the dialog's value is emptied, so the result
    // has to be taken before the wipe.
    EXPECT_STREQ(password.text(), "hunter2");
    ASSERT_NE(passwordValue, nullptr);
    FString left;
    passwordValue->getText(left);
    EXPECT_STREQ(left.text(), "");
    passwordValue->release();
}

TEST_F(UCommonDialogTest, TheSkinTemplateShowsTheInitialText)
{
    UIWizard::instance();
    // Stands in for a skin's layout. The field is tied to the value that the controller calls
    // "userinput", which is how the prompt's text reaches a view the dialog did not make itself.
    UIWizard::registerTemplate("CommonDialog", [](IController* controller) -> UView* {
        auto* root = new UView(URect(0, 0, 300, 60), "");
        auto* field = new UTextEdit(URect(10, 10, 290, 30), 1, controller->findValue("userinput"), "", 0);
        root->addSubView(field);
        return root;
    });
    std::string shown;
    onDialogs({[&](UModalDialog* dialog) {
        auto fields = viewsOf(dialog, "UTextEdit");
        // Exactly one field: the template replaces the built-in layout and is not added to it.
        ASSERT_EQ(fields.size(), 1u);
        FString text;
        // Read from the value behind the field, which shows that the initial text is stored there
        // and not just displayed.
        static_cast<UControl*>(fields[0])->getValue()->getText(text);
        shown = text.text();
        static_cast<UControl*>(fields[0])->getValue()->setText("from skin");
        pressOK(dialog);
    }});
    FString result;
    EXPECT_TRUE(UCommonDialog::askString("t", "p", "start", result));
    EXPECT_EQ(shown, "start");
    EXPECT_STREQ(result.text(), "from skin");
    // The registration would otherwise stay for the tests that follow, which count on the built-in
    // layout.
    UIWizard::registerTemplate("CommonDialog", nullptr);
}

TEST_F(UCommonDialogTest, TheSkinTemplateGivesTheWindowStyle)
{
    const uint32 asked = 0x1;
    {
        auto* plain = new UCommonDialog(URect(0, 0, 350, 90), "t", asked, 2, "p");
        // Without a template the dialog brings its own style bits. The mask ignores any others
        // that may be set.
        EXPECT_EQ(plain->getStyle() & 0x800420F3u, 0x800420F3u);
        plain->release();
    }
    // The template is in force while this object lives, so it must come before the dialog is
    // built.
    SkinTemplateScope skin(R"(<skin><templates><template name="CommonDialog" style="remembersize" size="0,0,300,60">
                              <edit name="userinput" size="10,10,280,20"/></template></templates></skin>)");
    auto* dialog = new UCommonDialog(URect(0, 0, 350, 90), "t", asked, 2, "p");
    // The template's style alone: neither the asked bit nor "rememberpos".
    EXPECT_EQ(dialog->getStyle() & (0x80000000u | 0x1000u), 0x80000000u | 0x1000u);
    // Both bits are part of the plain dialog's style above: 0xF3 includes 0x1, and 0x20F3 includes
    // 0x2000. Their absence here proves that the template's style replaces the other and is not
    // merged with it.
    EXPECT_EQ(dialog->getStyle() & (asked | 0x2000u), 0u);
    // The template's views do not keep their dialog alive: it goes here.
    dialog->release();
}

TEST_F(UCommonDialogTest, AnyTagOneChangeConfirms)
{
    auto* dialog = new UCommonDialog(URect(0, 0, 200, 100), "t", 0, 0, nullptr);
    UValue value;
    // Makes the dialog the value's controller under tag 1, so that an edit of the value is
    // reported to it.
    value.setController(dialog, 1);
    value.edit(0);  // set back to its minimum: still a confirmation
    EXPECT_TRUE(dialog->isConfirmed());
    EXPECT_TRUE(dialog->isClosed());
    // The value lives on the stack and outlasts the dialog, so it is detached first and keeps no
    // pointer to a released controller.
    value.setController(nullptr, 0);
    dialog->release();
}

TEST_F(UCommonDialogTest, LoginAsksThroughTheDialogWhenNothingIsScripted)
{
    // A scripted answer left from elsewhere would be used in place of the dialog, and the login
    // count checked below has to start afresh.
    UCommonDialog::clearScript();
    std::string title;
    onDialogs({[&](UModalDialog* dialog) {
        FString text;
        dialog->getTitle(text);
        title = text.text();
        auto fields = viewsOf(dialog, "UTextEdit");
        ASSERT_EQ(fields.size(), 2u);
        static_cast<UTextEdit*>(fields[0])->setText("worker");
        static_cast<UTextEdit*>(fields[1])->setText("pw");
        pressOK(dialog);
    }});
    FString name;
    FString password;
    EXPECT_TRUE(UCommonDialog::askLogin("Authentication needed", "", "", "", name, password));
    EXPECT_EQ(title, "Authentication needed");
    EXPECT_STREQ(name.text(), "worker");
    EXPECT_STREQ(password.text(), "pw");
    // A login answered by hand in the dialog is counted too.
    EXPECT_EQ(UCommonDialog::getLoginCount(), 1);
    UCommonDialog::clearScript();
}

}  // namespace
