/*
 * Runs dialogs built from skin templates and checks their size, title, default button, size
 * limits, scheme and closing. The fixture swaps in a fresh skin description and registers one
 * content builder under five template names, so the tests share the same 200 x 100 content. A test
 * queues a handler with onDialogs before it calls runDialog, because the run does not return until
 * the dialog has ended. The handler inspects the open dialog and ends it, with Escape or through a
 * value, and the test then compares what was recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../dialogs/DialogTestSupport.h"
#include "gui/controls/UControl.h"
#include "gui/layout/UDialogController.h"
#include "gui/values/UValue.h"
#include "gui/views/UBaseView.h"
#include "skin/FTemplateNode.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

// A controller whose default tag the test chooses and whose "done" value
// closes the dialog from its handler.
class TestController : public UDialogController
{
public:
    // The value reports to this controller under tag 50, the same tag a test later uses to find
    // the control bound to it.
    explicit TestController(const char* name, int32 tag = kOkTag, UScheme* rootScheme = nullptr)
        : UDialogController(name, rootScheme), defaultTag(tag)
    {
        done->setController(this, 50);
    }
    ~TestController() override
    {
        // Detach before the release: if someone else still holds the value, it must not keep
        // pointing at a controller that is being destroyed.
        done->setController(nullptr, 0);
        done->release();
    }
    int32 getDefaultButtonTag() override { return defaultTag; }
    // Hands out the member without adding a reference; a name other than "done" gets a null
    // pointer.
    UValue* lookupValue(const char* name, int32) override { return std::string(name) == "done" ? done : nullptr; }
    void update(CmObject* subject, int32 message) override
    {
        // A change back to 0 does not close anything. The counter lets a test see that one press
        // led to exactly one close.
        if (subject == done && done->getValue() != 0) {
            ++closes;
            closeDialog();
        }
        UDialogController::update(subject, message);
    }

    UValue* done = new UValue;
    int32 defaultTag;
    int32 closes = 0;
};

// A description holding the test's templates; the global one comes back after.
class UDialogControllerTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        wizard = UIWizard::instance();
        kept = wizard->getDescription();
        // This extra reference keeps the old description alive while the wizard holds another one.
        // TearDown gives it back after the wizard has the old description again.
        kept->addRef();
        auto* fresh = new UIDescription;
        wizard->setDescription(fresh);
        fresh->release();
        ASSERT_TRUE(wizard->parseDescription(
            "<skin><templates>"
            "<template name=\"Full\" buttons=\"ok|cancel\" help=\"topic\"/>"
            "<template name=\"OkOnly\" buttons=\"ok\"/>"
            "<template name=\"Bare\"/>"
            "<template name=\"CancelOnly\" buttons=\"cancel\"/>"
            "</templates></skin>"));
        // "Unlisted" gets a builder here but has no entry in the description above, which covers
        // content that comes without a template node.
        for (const char* name : {"Full", "OkOnly", "Bare", "CancelOnly", "Unlisted"})
            UIWizard::registerTemplate(name, [](IController* controller) { return buildContent(controller); });
    }
    void TearDown() override
    {
        // The registry outlives the fixture, so a null function takes the place of each builder
        // before the next test starts.
        for (const char* name : {"Full", "OkOnly", "Bare", "CancelOnly", "Unlisted"})
            UIWizard::registerTemplate(name, nullptr);
        wizard->setDescription(kept);
        kept->release();
        DialogFixture::TearDown();
    }

    // 200 x 100 content: a container with controls of tags 7 and 1, then a
    // second control of tag 7 after the container, and a "done" control.
    static UView* buildContent(IController* controller)
    {
        auto* root = new UBaseView(URect(0, 0, 200, 100), 0, "");
        auto* box = new UView(URect(0, 0, 100, 50), "box");
        box->addSubView(new UControl(URect(0, 0, 40, 20), "inner7", 0, 0, 1));
        box->addSubView(new UControl(URect(50, 0, 90, 20), "inner1", 0, 0, 1));
        root->addSubView(box);
        root->addSubView(new UControl(URect(100, 60, 140, 80), "outer7", 0, 0, 1));
        // The tags are set by walking the tree, so these lines depend on the order of the
        // addSubView calls above. In pre-order the tags read 7, 1, 7.
        static_cast<UControl*>(box->getFirstSubView())->setTag(7);
        static_cast<UControl*>(box->getNextSubView(box->getFirstSubView()))->setTag(1);
        static_cast<UControl*>(root->getNextSubView(box))->setTag(7);
        // With a null controller, or one that has no "done" value, this control is left out and
        // the root keeps two sub views.
        if (UValue* done = controller ? controller->findValue("done") : nullptr)
            root->addSubView(new UControl(URect(150, 60, 190, 80), 0, done, "done"));
        return root;
    }

    // Runs the controller's dialog and records it as it begins.
    struct Seen
    {
        int32 width = -1;
        int32 height = -1;
        std::string title;
        std::string stateKey;
        std::string defaultName;
        // -99 stands for a dialog without a default button. It has to differ from -1, which a test
        // passes as a controller's default tag.
        int32 defaultTag = -99;
        URect limits;
        int32 subViews = 0;
        bool controllerSet = false;
    };
    // The handler fills a local by reference while runDialog is still on the stack. If no dialog
    // begins, the handler is not called and the result keeps its starting values, so a width of -1
    // means nothing ran.
    Seen run(UDialogController& controller, uint32 flags, const char* title = nullptr)
    {
        Seen seen;
        onDialogs({[&](UModalDialog* dialog) {
            seen.width = dialog->getWidth();
            seen.height = dialog->getHeight();
            FString text;
            dialog->getTitle(text);
            seen.title = text.text();
            seen.stateKey = dialog->getStateKey().text();
            if (UControl* button = dialog->getDefaultButton()) {
                seen.defaultName = button->getName().text();
                seen.defaultTag = button->getTag();
            }
            dialog->getSizeLimits(seen.limits);
            for (UView* sub = dialog->getFirstSubView(); sub; sub = dialog->getNextSubView(sub))
                ++seen.subViews;
            seen.controllerSet = dialog->getController() == &controller && controller.getDialog() == dialog;
            // Escape ends the modal run; without it runDialog would not come back to the test.
            dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
        }});
        controller.runDialog(flags, title);
        return seen;
    }

    UIWizard* wizard = nullptr;
    UIDescription* kept = nullptr;
};

TEST_F(UDialogControllerTest, WithoutATemplateNameNothingRuns)
{
    UDialogController controller(nullptr);
    run(controller, 0);
    EXPECT_EQ(begun, 0);
    EXPECT_EQ(controller.getDialog(), nullptr);
}

// The dialog still begins and takes the given title, but it is 0 x 0 and has no sub views. The
// current scheme is compared before and after, so a run must not leave its own scheme selected.
TEST_F(UDialogControllerTest, AnUnknownTemplateRunsAnEmptyDialog)
{
    UDialogController controller("NoSuchTemplate");
    UScheme* before = UScheme::getCurrentScheme();
    const Seen seen = run(controller, 0, "Title");
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(seen.title, "Title");
    EXPECT_EQ(seen.subViews, 0);
    EXPECT_EQ(seen.width, 0);
    EXPECT_EQ(seen.height, 0);
    EXPECT_EQ(seen.defaultTag, -99);
    EXPECT_EQ(controller.getDialog(), nullptr);
    EXPECT_EQ(UScheme::getCurrentScheme(), before);
}

TEST_F(UDialogControllerTest, SizesTheDialogAroundItsContentAndButtons)
{
    // The sizes come from the skin's metrics at run time, so the expected values follow the skin
    // and are not fixed numbers.
    const int32 m = metric("margin");
    const int32 bw = metric("buttonwidth");
    const int32 bh = metric("buttonheight");
    struct Case
    {
        const char* name;
        // "Full" counts 3: OK, Cancel and the room for Help. "CancelOnly" takes room for one
        // button but adds no standard row, hence 1 and 0.
        int32 buttons;  // counted for the room they take
        int32 extraSubViews;  // the standard row
    };
    for (const Case& c : {Case{"Bare", 0, 0}, Case{"Unlisted", 0, 0}, Case{"OkOnly", 1, 1}, Case{"Full", 3, 1},
                          Case{"CancelOnly", 1, 0}}) {
        SCOPED_TRACE(c.name);
        UDialogController controller(c.name);
        const Seen seen = run(controller, 0);
        EXPECT_TRUE(seen.controllerSet);
        EXPECT_EQ(seen.title, c.name);
        EXPECT_EQ(seen.stateKey, c.name);
        // "Bare" gives 100 + m. "Full" gives 100 + m + bh + 2 * m, one button row with a margin
        // above and below it.
        EXPECT_EQ(seen.height, 100 + m + (c.buttons ? bh + 2 * m : 0));
        // The wider of content and buttons sets the lower bound: "Full" needs at least 3 * bw + 4
        // * m, or 200 + m if that is more.
        EXPECT_GE(seen.width, std::max(200 + m, c.buttons * bw + (c.buttons + 1) * m));
        if (c.buttons == 0) {
            EXPECT_EQ(seen.width, 200 + m);
        }
        // The content, the button row when OK is asked for; a Help button
        // only where online help exists.
        EXPECT_GE(seen.subViews, 1 + c.extraSubViews);
        // One sub view of slack is allowed, so "Full" may have 2 or 3 and "Bare" 1 or 2.
        EXPECT_LE(seen.subViews, 2 + c.extraSubViews);
        EXPECT_EQ(controller.getDialog(), nullptr);
    }
}

// A tag of -1 asks for no particular control: "OkOnly" then falls back to the OK button with tag
// 1, while "Bare" has none and keeps -99. Tag 9 matches nothing in "Bare" and ends the same way.
TEST_F(UDialogControllerTest, ChoosesTheDefaultButton)
{
    struct Case
    {
        const char* templateName;
        int32 tag;
        const char* expected;  // the default control's name; "" for none
        int32 expectedTag;
    };
    // OK's own button is unnamed; the first match in pre-order wins.
    for (const Case& c : {Case{"OkOnly", 1, "", 1}, Case{"OkOnly", 7, "inner7", 7}, Case{"OkOnly", -1, "", 1},
                          Case{"Bare", 1, "inner1", 1}, Case{"Bare", 7, "inner7", 7}, Case{"Bare", 9, "", -99},
                          Case{"Bare", -1, "", -99}}) {
        SCOPED_TRACE(std::string(c.templateName) + " " + std::to_string(c.tag));
        TestController controller(c.templateName, c.tag);
        const Seen seen = run(controller, 0);
        EXPECT_EQ(seen.defaultTag, c.expectedTag);
        // An empty expected name skips this check, so those rows compare the tag alone.
        if (*c.expected) {
            EXPECT_EQ(seen.defaultName, c.expected);
        }
    }
}

// The left and top of the limits hold the smallest size, here the content's 200 x 100 without
// margins or buttons. The right and bottom must stay what they are in the run that is not
// resizable.
TEST_F(UDialogControllerTest, AResizableDialogKeepsItsContentAsMinimum)
{
    UDialogController controller("OkOnly");
    const Seen plain = run(controller, 0x2000);
    const Seen resizable = run(controller, 0x3001);
    EXPECT_EQ(resizable.limits.left, 200);
    EXPECT_EQ(resizable.limits.top, 100);
    EXPECT_EQ(resizable.limits.right, plain.limits.right);
    EXPECT_EQ(resizable.limits.bottom, plain.limits.bottom);

    // Made smaller by the user, the dialog stops at its content's size.
    onDialogs({[](UModalDialog* dialog) {
        dialog->setSize(UPoint(20, 10));
        EXPECT_EQ(dialog->getWidth(), 200);
        EXPECT_EQ(dialog->getHeight(), 100);
        dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
    }});
    controller.runDialog(0x3001, nullptr);
}

TEST_F(UDialogControllerTest, AValueHandlerClosesTheDialogAndTheRunEnds)
{
    // Created on the heap because the test ends its life with release(), after the run is over.
    auto* controller = new TestController("Bare");
    onDialogs({[&](UModalDialog* dialog) {
        UControl* done = UDialogController::findControlByTag(dialog, 50);
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->getValue(), controller->done);
        // Pressing changes the value, the value calls update(), and update() closes the dialog. No
        // Escape is sent, so runDialog returning at all shows that the chain works.
        UModalDialog::pressControl(done);
    }});
    controller->runDialog(0, nullptr);
    EXPECT_EQ(controller->closes, 1);
    EXPECT_EQ(controller->getDialog(), nullptr);
    // Outside a run there is nothing to close.
    controller->closeDialog();
    // Released after its run: the dialog went with the run, nothing twice.
    controller->release();
}

TEST_F(UDialogControllerTest, TheRootViewTakesTheControllersScheme)
{
    auto* own = new UScheme;
    own->loadDefaults();
    UDialogController controller("Bare", own);
    // Called outside a run, buildView returns a view without a parent, so the test has to release
    // it itself.
    UView* view = controller.buildView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), nullptr);
    view->release();

    UScheme* rootScheme = nullptr;
    onDialogs({[&](UModalDialog* dialog) {
        // The cast relies on buildContent making its root a UBaseView and on that root being the
        // dialog's first sub view. The scheme is read here because the view is gone once the run
        // ends.
        rootScheme = static_cast<UBaseView*>(dialog->getFirstSubView())->getScheme();
        dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
    }});
    controller.runDialog(0, nullptr);
    EXPECT_EQ(rootScheme, own);
    own->release();
}

TEST_F(UDialogControllerTest, FindsControlsDepthFirst)
{
    UView* root = buildContent(nullptr);
    // The search goes into the container before it reaches the container's siblings, so "inner7"
    // is met before "outer7", which carries the same tag.
    UControl* seven = UDialogController::findControlByTag(root, 7);
    ASSERT_NE(seven, nullptr);
    EXPECT_STREQ(seven->getName().text(), "inner7");
    EXPECT_EQ(UDialogController::findControlByTag(root, 42), nullptr);
    root->release();

    UDialogController controller("Full");
    ASSERT_NE(controller.getTemplate(), nullptr);
    // "Full" also names a help topic, yet the button mask holds just the OK and Cancel bits.
    EXPECT_EQ(controller.getTemplate()->getButtons(), FTemplateNode::kOkButton | FTemplateNode::kCancelButton);
    EXPECT_EQ(UDialogController("Missing").getTemplate(), nullptr);
    EXPECT_TRUE(controller.isKindOf("UDialogController"));
    EXPECT_TRUE(controller.isKindOf("CmObject"));
    EXPECT_EQ(static_cast<IController&>(controller).getObject(), &controller);
}

}  // namespace
