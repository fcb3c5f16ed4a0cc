/*
 * Sends keys and messages to UModalDialog and UStandardDialog and checks what closes them, which
 * button hears a key, and how they are laid out and titled. Three helpers record the outcome: a
 * control logs its shortcut, a dialog logs the tags of pressed buttons, and a controller gives
 * preset answers. Some tests call a dialog directly; others queue a lambda with onDialogs that
 * acts inside a modal run. Objects made with new are reference counted and released by the test,
 * and controllers on the stack are detached before their dialog is released. Schemes, templates
 * and the skin description are shared, so tests that replace them put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "core/FMessage.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextButton.h"
#include "gui/dialogs/UStandardDialog.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/IController.h"
#include "gui/values/UValue.h"
#include "gui/views/UDialog.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

// A control with a shortcut; its value reports each press (the value it
// was edited to) to a log.
class ShortcutControl : public UControl
{
public:
    ShortcutControl(const URect& frame, UKeyCode key, std::vector<int32>* log)
        : UControl(frame, 0, nullptr), shortcut(key)
    {
        listener.seen = log;
        // The value reports to the listener and not to the dialog, so a shortcut press goes into
        // the log passed in and stays apart from the dialog's own record.
        getValue()->setController(&listener, 5);
    }
    // This body runs before the listener member is destroyed and before the base class lets go of
    // the value, so the value is not left with a pointer to a dead listener.
    ~ShortcutControl() override { getValue()->setController(nullptr, 0); }
    // The result says whether the control has a shortcut at all; the key itself goes into out.
    bool getShortcut(UKeyCode& out) const override
    {
        out = shortcut;
        return true;
    }
    struct Listener : CmObject
    {
        void update(CmObject* object, int32) override
        {
            // Reads the value at the moment of the report. A push ends with the value back at 0,
            // yet the tests expect just {1} here, so letting go is not reported.
            if (seen)
                seen->push_back(static_cast<UValue*>(object)->getValue());
        }
        CmObject* clone() const override { return nullptr; }
        std::vector<int32>* seen = nullptr;
    } listener;
    UKeyCode shortcut;
};

// Records what the dialog's buttons report.
class ButtonDialog : public UModalDialog
{
public:
    // The default frame is 300 wide and 150 high: the rectangle holds left, top, right and bottom.
    explicit ButtonDialog(const URect& frame = URect(100, 100, 400, 250), uint32 style = 0)
        : UModalDialog(frame, style, "keys")
    {
    }
    // Logs the tag of a value that has become positive, 1 for OK and -1 for Cancel. A value that
    // falls back to 0 is skipped, so one press gives one entry. The call is not passed on to the
    // base class, and an OK leaves this dialog open.
    void update(CmObject* object, int32) override
    {
        if (object->isKindOf("UValue") && static_cast<UValue*>(object)->getValue() > 0)
            pressed.push_back(static_cast<UValue*>(object)->getTag());
    }
    std::vector<int32> pressed;
};

// A controller whose answers are set through its fields. okValue is offered only under the name
// "ok", and ownButtons makes the condition "hasOwnButtons" true. applyAnswer is the reply to
// "modal apply", where -1 refuses the OK and 0 lets it through.
class ConditionController : public IController
{
public:
    UValue* findValue(const char* name) override
    {
        return std::string(name) == "ok" ? okValue : nullptr;
    }
    bool checkCondition(const char* name) override { return ownButtons && std::string(name) == "hasOwnButtons"; }
    int32 notify(FMessage* message) override
    {
        // Logged before answering, so a refused "modal apply" counts as well.
        messages.push_back(message->getID());
        return message->is("modal apply") ? applyAnswer : 0;
    }
    UValue* okValue = nullptr;
    bool ownButtons = false;
    int32 applyAnswer = 0;
    std::vector<std::string> messages;
};

using UModalDialogTest = DialogFixture;

TEST_F(UModalDialogTest, DialogKeys)
{
    struct Case
    {
        const char* what;
        UKeyCode key;
        bool withDefault;
        bool closes;
        std::vector<int32> pressed;        // tags the dialog heard
        std::vector<int32> shortcutSteps;  // values the shortcut control went through
    };
    // The shortcut is Return itself and so competes with the default button. With a default button
    // the dialog logs tag 1 and the control hears nothing; without one the control gets the key
    // and steps through 1.
    const UKeyCode shortcut(0, UModalDialog::kReturnKey, 0);
    // Return and Enter ignore modifiers in these rows, and so does Escape. The Command keys are
    // strict: 'w' with Command alone closes, while an added Shift or a capital 'W' does not.
    const Case cases[] = {
        {"Return presses the default button", UKeyCode(0, 4, 0), true, false, {1}, {}},
        {"Enter with modifiers too", UKeyCode(0, 19, UKeyCode::kShift), true, false, {1}, {}},
        {"Return without default falls to the shortcut", UKeyCode(0, 4, 0), false, false, {}, {1}},
        {"Esc closes with any modifiers", UKeyCode(0, 6, UKeyCode::kOption), true, true, {}, {}},
        {"Command-W closes", UKeyCode('w', 0, UKeyCode::kCommand), true, true, {}, {}},
        {"Command-period closes", UKeyCode('.', 0, UKeyCode::kCommand), true, true, {}, {}},
        {"Shift-Command-W does not", UKeyCode('w', 0, UKeyCode::kCommand | UKeyCode::kShift), true, false, {}, {}},
        {"Command-W upper case does not", UKeyCode('W', 0, UKeyCode::kCommand), true, false, {}, {}},
    };
    for (const Case& c : cases) {
        // Each row gets a new dialog, as the closed state and the log of pressed tags would carry
        // over to the next.
        auto* dialog = new ButtonDialog;
        std::vector<int32> steps;
        auto* control = new ShortcutControl(URect(10, 10, 60, 30), shortcut, &steps);
        dialog->addSubView(control);
        if (c.withDefault)
            dialog->addStandardButtons(1, -1);
        dialog->key(c.key);
        EXPECT_EQ(dialog->isClosed(), c.closes) << c.what;
        EXPECT_EQ(dialog->pressed, c.pressed) << c.what;
        EXPECT_EQ(steps, c.shortcutSteps) << c.what;
        EXPECT_EQ(control->getValue()->getValue(), 0) << c.what;  // pushed and let go
        // Rows whose key leaves the dialog open close it here, so that each one is closed before
        // its release.
        if (!dialog->isClosed())
            dialog->close();
        dialog->release();
    }
}

TEST_F(UModalDialogTest, OnlyTheFirstMatchingShortcutIsPushed)
{
    auto* dialog = new ButtonDialog;
    std::vector<int32> first;
    std::vector<int32> second;
    const UKeyCode key('k', 0, 0);
    auto* a = new ShortcutControl(URect(10, 10, 60, 30), key, &first);
    auto* b = new ShortcutControl(URect(10, 40, 60, 60), key, &second);
    // The order of adding decides. Both controls carry the same key, so a, added first, takes it
    // and the log of b must stay empty.
    dialog->addSubView(a);
    dialog->addSubView(b);
    EXPECT_TRUE(dialog->key(UKeyCode('K', 0, 0)));  // characters match ignoring case
    EXPECT_EQ(first, std::vector<int32>{1});
    // The push is over when key() returns: the log holds the 1, and the value is already back at
    // 0.
    EXPECT_EQ(a->getValue()->getValue(), 0);
    EXPECT_TRUE(second.empty());
    dialog->release();
}

TEST_F(UModalDialogTest, StyleWords)
{
    auto* plain = new UModalDialog(URect(0, 0, 200, 100), UModalDialog::kPlainStyle, "plain");
    // The plain style is taken as a complete word: none of the default dialog bits that the last
    // case adds turn up here.
    EXPECT_EQ(plain->getStyle(), 0x40040u);
    plain->release();
    auto* frameless = new UModalDialog(URect(0, 0, 200, 100), UModalDialog::kNoFrame | 0x10, "bare");
    // The 0x10 asked for is dropped together with the defaults, so nothing is left under the mask
    // 0xF0 once kNoFrame is set.
    EXPECT_EQ(frameless->getStyle() & 0xF0u, 0u);
    EXPECT_NE(frameless->getStyle() & UModalDialog::kNoFrame, 0u);
    frameless->release();
    // Plain flags keep the dialog bits, the theme background among them.
    auto* flagged = new UModalDialog(URect(0, 0, 200, 100), 0x2000, "a");
    // The caller's flag is merged with the default bits: 0x2000 and 0x400F2 give 0x420F2. The test
    // is for equality, so an extra bit fails as well as a missing one.
    EXPECT_EQ(flagged->getStyle(), 0x2000u | 0x400F2u);
    flagged->release();
}

TEST_F(UModalDialogTest, NestedDialogsRestoreTheSchemeInAnyOrder)
{
    auto* before = new UScheme;
    auto* dialogScheme = new UScheme;
    // The scheme that is current when the outer dialog is built is the one that must return when
    // the last dialog has gone.
    UScheme::setCurrentScheme(before);
    UDialog::setDialogScheme(dialogScheme);
    // Both orders are needed. If each dialog simply put back the scheme it had found, releasing
    // the outer one first would bring back the old scheme while the inner one is still there.
    for (bool reverse : {true, false}) {
        auto* outer = new UModalDialog(URect(0, 0, 200, 100), 0, "outer");
        auto* inner = new UModalDialog(URect(0, 0, 100, 50), 0, "inner");
        EXPECT_EQ(UScheme::getCurrentScheme(), dialogScheme);
        if (reverse) {
            inner->release();
            EXPECT_EQ(UScheme::getCurrentScheme(), dialogScheme);
            outer->release();
        } else {
            outer->release();  // the outer dies first: the inner keeps the dialog scheme
            EXPECT_EQ(UScheme::getCurrentScheme(), dialogScheme);
            inner->release();
        }
        EXPECT_EQ(UScheme::getCurrentScheme(), before) << (reverse ? "reverse order" : "out of order");
    }
    // The fixture's schemes go back in place before the two made here are released, so the shared
    // pointers do not refer to freed objects.
    UDialog::setDialogScheme(scheme);
    UScheme::setCurrentScheme(savedCurrentScheme);
    before->release();
    dialogScheme->release();
}

TEST_F(UModalDialogTest, ButtonRowGeometry)
{
    // Sizes are read as metrics, so the checks follow from the layout rule and not from fixed
    // pixel numbers.
    const int32 m = metric("margin");
    const int32 bh = metric("buttonheight");
    // This frame is 400 wide and 200 high, which is where the 400 and 200 in the checks come from.
    auto* dialog = new ButtonDialog(URect(100, 100, 500, 300));
    // Receives the corner of the left-most button in the row, which is Cancel.
    UPoint first;
    dialog->addStandardButtons(1, -1, &first);
    UControl* ok = UModalDialog::findControl(dialog, 1);
    UControl* cancel = UModalDialog::findControl(dialog, -1);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(dialog->getDefaultButton(), ok);
    EXPECT_TRUE(ok->isDefaultButton());
    // OK is the right-most button, 2 margins from the right edge; the row
    // stands 2 margins above the bottom.
    UPoint okAt(0, 0);
    // The button's own corner (0, 0) is converted to window coordinates, so the check holds even
    // if the button sits inside another view.
    ok->localToWindow(okAt);
    UPoint cancelAt(0, 0);
    cancel->localToWindow(cancelAt);
    EXPECT_EQ(okAt.h + ok->getWidth(), 400 - 2 * m);
    EXPECT_EQ(okAt.v, 200 - bh - 2 * m);
    // The right edge of Cancel plus one margin is the left edge of OK.
    EXPECT_EQ(cancelAt.h + cancel->getWidth() + m, okAt.h);
    EXPECT_EQ(first, cancelAt);
    EXPECT_EQ(dialog->getWidth(), 400);  // wide enough already
    dialog->release();

    // Too narrow for 4 free margins beside the row: widened by the shortfall.
    auto* narrow = new ButtonDialog(URect(100, 100, 150, 200));
    narrow->addStandardButtons(1, -1);
    UControl* narrowOk = UModalDialog::findControl(narrow, 1);
    UControl* narrowCancel = UModalDialog::findControl(narrow, -1);
    // Cancel, one margin and OK. With a margin of 10 and buttons 80 wide this is 170, and the
    // width expected below is 170 + 40 + 40 = 250, although the frame started at 50.
    const int32 row = narrowOk->getWidth() + narrowCancel->getWidth() + m;
    EXPECT_EQ(narrow->getWidth(), row + 4 * m + 4 * m);
    narrow->release();
}

TEST_F(UModalDialogTest, ControllerButtons)
{
    ConditionController own;
    own.ownButtons = true;
    auto* dialog = new ButtonDialog;
    // The controller must be set before the buttons are added, because addStandardButtons asks it
    // for "hasOwnButtons". When that is true it adds no row and no default button.
    dialog->setController(&own);
    dialog->addStandardButtons(1, -1);
    EXPECT_EQ(dialog->getDefaultButton(), nullptr);
    EXPECT_EQ(UModalDialog::findControl(dialog, 1), nullptr);
    dialog->setController(nullptr);
    dialog->release();

    // The controller's "ok" value carries the OK button: the dialog hears nothing.
    ConditionController values;
    UValue ok;
    values.okValue = &ok;
    auto* bound = new ButtonDialog;
    bound->setController(&values);
    // Passing -2 where the other calls pass -1 gives a row without a Cancel button.
    bound->addStandardButtons(1, -2);
    ASSERT_NE(bound->getDefaultButton(), nullptr);
    // The button works on the controller's own value and not on a copy. Return therefore shows up
    // as 1 in the local ok, and the dialog's log stays empty.
    EXPECT_EQ(bound->getDefaultButton()->getValue(), &ok);
    bound->key(UKeyCode(0, UModalDialog::kReturnKey, 0));
    EXPECT_EQ(ok.getValue(), 1);
    EXPECT_TRUE(bound->pressed.empty());
    EXPECT_EQ(UModalDialog::findControl(bound, -1), nullptr);  // no Cancel button
    bound->setController(nullptr);
    bound->release();
}

// Makes a plain view 120 wide and 60 high. The caller holds its reference and must release it; a
// dialog built on the view keeps one of its own, so this can be done right after the dialog is
// made.
UView* makeContent(const char* name = "content")
{
    auto* view = new UView(URect(0, 0, 120, 60), name);
    return view;
}

TEST_F(UModalDialogTest, StandardDialogAnswers)
{
    struct Case
    {
        const char* what;
        bool hasCancel;
        UKeyCode key;
        bool answer;
    };
    // Without a Cancel button there is no way to say no, so even Escape answers true in the last
    // row.
    const Case cases[] = {
        {"OK accepted", true, UKeyCode(0, UModalDialog::kReturnKey, 0), true},
        {"Escape cancels", true, UKeyCode(0, UModalDialog::kEscapeKey, 0), false},
        {"without Cancel always true", false, UKeyCode(0, UModalDialog::kEscapeKey, 0), true},
    };
    for (const Case& c : cases) {
        // The lambda runs inside runView, within the same round, so capturing the row by reference
        // is enough.
        onDialogs({[&](UModalDialog* dialog) { dialog->key(c.key); }});
        UView* content = makeContent();
        EXPECT_EQ(UModalDialog::runView(content, 0, c.hasCancel, "Standard"), c.answer) << c.what;
        content->release();
    }
    // The Cancel button: runModal answers whatever, the dialog stays unconfirmed.
    onDialogs({[](UModalDialog* dialog) { UModalDialog::pressControl(UModalDialog::findControl(dialog, -1)); }});
    UView* content = makeContent();
    // Pressing the Cancel button gives the same false as Escape does in the second row above.
    EXPECT_FALSE(UModalDialog::runView(content, 0, true, nullptr));
    content->release();
}

TEST_F(UModalDialogTest, StandardDialogAsksTheControllerBeforeOK)
{
    ConditionController controller;
    // -1 makes the controller refuse the first OK.
    controller.applyAnswer = -1;
    UView* content = makeContent();
    auto* dialog = new UStandardDialog(content, 0, true, nullptr, nullptr, &controller);
    content->release();
    // No title was passed to the dialog, so it takes the name of its content view.
    FString title;
    dialog->getTitle(title);
    EXPECT_STREQ(title.text(), "content");
    dialog->key(UKeyCode(0, UModalDialog::kReturnKey, 0));
    EXPECT_FALSE(dialog->isClosed());  // refused: stays open and unconfirmed
    // A dialog counts as cancelled from the start, until an OK goes through; a refused OK does not
    // change that.
    EXPECT_TRUE(dialog->isCancelled());
    // A refusal is not remembered. The same key is sent again, the controller is asked a second
    // time, and now the dialog closes as confirmed.
    controller.applyAnswer = 0;
    dialog->key(UKeyCode(0, UModalDialog::kReturnKey, 0));
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(dialog->isCancelled());
    EXPECT_EQ(std::count(controller.messages.begin(), controller.messages.end(), "modal apply"), 2);
    dialog->setController(nullptr);
    dialog->release();
}

TEST_F(UModalDialogTest, ModalCancelLeavesTheDialogUnconfirmed)
{
    UView* content = makeContent();
    auto* dialog = new UStandardDialog(content, 0, true, "t", nullptr, nullptr);
    content->release();
    // The messages go straight to notify, with no button and no modal loop. The later one decides:
    // after "modal ok" the dialog no longer counts as cancelled.
    FMessage cancel("modal cancel");
    EXPECT_EQ(dialog->notify(&cancel), 1);
    EXPECT_TRUE(dialog->isCancelled());
    FMessage ok("modal ok");
    EXPECT_EQ(dialog->notify(&ok), 1);
    EXPECT_FALSE(dialog->isCancelled());
    dialog->release();
}

TEST_F(UModalDialogTest, StandardDialogLayout)
{
    const int32 m = metric("margin");
    const int32 bh = metric("buttonheight");
    const int32 bw = metric("buttonwidth");
    UView* content = makeContent();
    auto* dialog = new UStandardDialog(content, 0, true, "t", nullptr, nullptr);
    EXPECT_EQ(content->getFrame().left, m);
    EXPECT_EQ(content->getFrame().top, m);
    EXPECT_EQ(content->getFrame().getHeight(), 60);
    EXPECT_EQ(content->getSizeMode(), uint32(UView::kAttachAll));
    // One margin above the content, its height of 60, the button row and two margins below. With a
    // margin of 10 and buttons 20 high this is 10 + 60 + 20 + 20 = 110.
    EXPECT_EQ(dialog->getHeight(), m + 60 + bh + 2 * m);
    // The content is only 120 wide, so the width may be set by the buttons: there must be room for
    // two of them with three margins. A button with a long label can make it wider, hence the
    // lower bound.
    EXPECT_GE(dialog->getWidth(), 2 * bw + 3 * m);
    // The key is the class name of the content and not its name, which is "content" here.
    EXPECT_STREQ(dialog->getStateKey().text(), "UView");
    URect limits;
    dialog->getSizeLimits(limits);
    // left and top of the limits hold the smallest width and height, so the dialog cannot be made
    // smaller than it was laid out.
    EXPECT_EQ(limits.left, dialog->getWidth());
    EXPECT_EQ(limits.top, dialog->getHeight());
    content->release();
    dialog->release();
}

TEST_F(UModalDialogTest, RunTemplate)
{
    auto* before = UScheme::getCurrentScheme();
    // An unknown template answers false and leaves the current scheme as it was.
    EXPECT_FALSE(UModalDialog::runTemplate("NoSuchTemplate", nullptr));
    EXPECT_EQ(UScheme::getCurrentScheme(), before);

    // The factory builds the view afresh when the template is run, and the dialog takes what it
    // returns as its content.
    UIWizard::registerTemplate("TestTemplate", [](IController*) -> UView* {
        auto* root = new UView(URect(0, 0, 150, 80), "");
        auto* button = new UTextButton(URect(10, 10, 80, 30), 1, nullptr, "Go");
        button->setDefaultButton(true);
        root->addSubView(button);
        return root;
    });
    std::string title;
    onDialogs({[&](UModalDialog* dialog) {
        FString text;
        dialog->getTitle(text);
        title = text.text();
        EXPECT_STREQ(dialog->getStateKey().text(), "TestTemplate");
        dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
    }});
    // No template node: no Cancel button, so the answer is true.
    EXPECT_TRUE(UModalDialog::runTemplate("TestTemplate", nullptr));
    // With no title from the caller or from a template element, the template's name is shown. It
    // serves as the state key too.
    EXPECT_EQ(title, "TestTemplate");
    EXPECT_EQ(UScheme::getCurrentScheme(), before);
    // The wizard is shared and outlives this test, so the factory is taken out again.
    UIWizard::registerTemplate("TestTemplate", nullptr);
}

// With the template in the skin description, the dialog takes its Cancel
// button, title, help topic and size limits from the template element; the
// caller's own title still wins.
TEST_F(UModalDialogTest, RunTemplateFollowsTheTemplateElement)
{
    UIWizard* wizard = UIWizard::instance();
    UIDescription* kept = wizard->getDescription();
    // The extra reference keeps the present description alive while another takes its place, so
    // that it can be put back at the end.
    kept->addRef();
    auto* fresh = new UIDescription;
    wizard->setDescription(fresh);
    // The wizard holds the new description from here on, and parseDescription fills it.
    fresh->release();
    ASSERT_TRUE(wizard->parseDescription(
        "<skin><templates><template name=\"SkinTemplate\" title=\"Pick\" buttons=\"ok|cancel\" "
        "sizelimit=\"120,60,600,400\"/></templates></skin>"));
    // The element supplies only the attributes. The view still comes from the factory registered
    // under the same name, so both are needed.
    UIWizard::registerTemplate("SkinTemplate", [](IController*) -> UView* { return new UView(URect(0, 0, 200, 100), ""); });

    struct Case
    {
        const char* callerTitle;
        bool escape;
        const char* shownTitle;
        bool answer;
    };
    // Escape answers false only because the template asks for a Cancel button.
    for (const Case& c : {Case{nullptr, true, "Pick", false}, Case{"Mine", false, "Mine", true}}) {
        std::string title;
        URect limits;
        onDialogs({[&](UModalDialog* dialog) {
            FString text;
            dialog->getTitle(text);
            title = text.text();
            dialog->getSizeLimits(limits);
            dialog->key(UKeyCode(0, c.escape ? UModalDialog::kEscapeKey : UModalDialog::kReturnKey, 0));
        }});
        EXPECT_EQ(c.answer, UModalDialog::runTemplate("SkinTemplate", nullptr, 0, c.callerTitle));
        EXPECT_EQ(title, c.shownTitle);
        // The four numbers of sizelimit arrive in the same order: at least 120 by 60 and at most
        // 600 by 400.
        EXPECT_EQ(URect(120, 60, 600, 400), limits);
    }
    UIWizard::registerTemplate("SkinTemplate", nullptr);
    // The old description must be back in the wizard before the extra reference on it is dropped.
    wizard->setDescription(kept);
    kept->release();
}

TEST_F(UModalDialogTest, RunModalRunsTheNestedLoopAndEndsOnClose)
{
    auto* dialog = new ButtonDialog;
    dialog->addStandardButtons(1, -1);
    // These checks have to run inside the loop, as the dialog is the desktop's modal window only
    // during runModal. Escape then closes it, which ends the loop.
    onDialogs({[](UModalDialog* d) {
        EXPECT_TRUE(d->isModalRunning());
        EXPECT_EQ(UDesktop::getDesktop()->getModalWindow(), d);
        d->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
    }});
    dialog->runModal();
    EXPECT_EQ(begun, 1);
    // Nothing was modal before this run, so nothing may be left behind after it.
    EXPECT_EQ(desktop->getModalWindow(), nullptr);
    EXPECT_FALSE(dialog->isModalRunning());
    dialog->release();
}

// The creator's reference is the only one: closing leaves the dialog alive
// and shown, so that closing and then releasing frees it exactly once.
TEST_F(UModalDialogTest, CloseLeavesTheWindowToItsCreator)
{
    auto* dialog = new ButtonDialog;
    dialog->show();
    dialog->close();
    EXPECT_TRUE(dialog->isClosed());
    // close() only marks the dialog as closed: the window stays visible and its native reference
    // valid until the release.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->getWindowRef(), nullptr);
    EXPECT_EQ(dialog->getRefCount(), 1);
    dialog->close();  // a second close changes nothing
    EXPECT_EQ(dialog->getRefCount(), 1);
    dialog->release();
}

// OK and Cancel both answer 1; the answer lies in the dialog. A closed
// dialog runs again.
TEST_F(UModalDialogTest, RunModalAnswersOneAndRunsAgain)
{
    auto* dialog = new ButtonDialog;
    dialog->addStandardButtons(1, -1);
    const UKeyCode keys[] = {UKeyCode(0, UModalDialog::kEscapeKey, 0), UKeyCode(0, UModalDialog::kReturnKey, 0)};
    // One action for each run. The first ends its run with Escape; in the second, Return only logs
    // tag 1, so an Escape must follow to end the loop.
    onDialogs({[&](UModalDialog* d) { d->key(keys[0]); }, [&](UModalDialog* d) {
                   EXPECT_TRUE(d->isModalRunning());
                   d->key(keys[1]);  // OK: this dialog hears it and stays open
                   d->key(keys[0]);
               }});
    EXPECT_EQ(dialog->runModal(), 1);
    // Escape presses no button, so the log is still empty between the runs. The single 1 found at
    // the end therefore comes from the second run.
    EXPECT_TRUE(dialog->pressed.empty());
    EXPECT_EQ(dialog->runModal(), 1);
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(dialog->pressed, std::vector<int32>{1});
    // Two complete runs leave the count where it began, so the one release below is enough.
    EXPECT_EQ(dialog->getRefCount(), 1);
    dialog->release();
}

}  // namespace
