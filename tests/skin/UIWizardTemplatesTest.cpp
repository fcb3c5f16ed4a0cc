// Template views, dialogs and windows built from a description's templates:
// sizes, existing base views, scheme classes, default buttons and the
// current scheme around dialogs and windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>


#include "frame/UApplication.h"
#include "gui/controls/UTextButton.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UBaseView.h"
#include "gui/views/UDesktop.h"
#include "skin/FControlNode.h"
#include "skin/FSkinNode.h"
#include "skin/FTemplateNode.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"
#include "skin/WizardTestSupport.h"

using wizardtest::TestController;

namespace {

// Builds views, modal dialogs and windows from templates given as text and checks what the wizard
// makes of their attributes. The fixture adds to the headless dialog set-up a private wizard and a
// registered control class; load parses a text into the wizard's description, and the tests then
// build its templates by name. A view from createTemplateView belongs to the test, which releases
// it. Tests that change the current scheme set it back to none at their end, since it is shared.
UView* makeDefaultButton(FControlNode*, IController*)
{
    auto* button = new UTextButton(URect(10, 10, 80, 30), 1, nullptr, "Go");
    // Marks the button before any dialog exists; the dialog test relies on the dialog finding it
    // among its views.
    button->setDefaultButton(true);
    return button;
}

// Builds the "control" elements named "made"; notes every element it is
// asked for.
class ControlApplication : public UApplication
{
public:
    ControlApplication() : UApplication(1, "Controls", false) {}
    UView* createControl(FControlNode* node, IController*) override
    {
        // Noted before the decision, so the list also holds the names that are turned down.
        asked.emplace_back(node->getName());
        // A null result means that no view is added for the element; its frame is taken from the
        // node.
        return asked.back() == "made" ? new UView(node->getRect(), "from application") : nullptr;
    }
    std::vector<std::string> asked;
};

// Runs on the headless window system with a default scheme; the wizard is
// a private one over the text's templates.
class UIWizardTemplatesTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the wizard lives wholly within
        // its window system and scheme.
        DialogFixture::SetUp();
        wizard = new UIWizard;
        UIWizard::registerControlClass("TestDefaultButton", makeDefaultButton);
    }
    void TearDown() override
    {
        wizard->release();
        DialogFixture::TearDown();
    }
    // A failed assertion here leaves only this helper; the test itself goes on with its next line.
    void load(const char* text) { ASSERT_NE(wizard->addTemplateText(text), nullptr); }

    UIWizard* wizard = nullptr;
};

}  // namespace

TEST_F(UIWizardTemplatesTest, UnknownTemplatesBuildNothing)
{
    EXPECT_EQ(wizard->createTemplateView("Nowhere", nullptr, nullptr), nullptr);
    // A name without a template gives false at once and no dialog is run, which is why no dialog
    // handler is set up.
    EXPECT_FALSE(wizard->runTemplateDialog("Nowhere", nullptr, 0, nullptr, -1));
    EXPECT_FALSE(wizard->openTemplateWindow("Nowhere", nullptr, 0, "x", -1));
    EXPECT_EQ(wizard->addTemplateText("<skin><templates/></skin>"), nullptr);
    EXPECT_EQ(wizard->addTemplateText("<skin><view/></skin>"), nullptr);
}

TEST_F(UIWizardTemplatesTest, TemplateBecomesABaseViewWithItsAttributes)
{
    // A size is left, top, width and height, not four edges: "5,6,20,20" becomes the frame
    // 5,6,25,26. A size limit is the smallest width and height followed by the largest.
    load(R"(<skin><templates><template name="Panel" title="The Panel" size="0,0,200,100" attach="all"
            sizelimit="100,50,400,300" style="dialog"><view title="inner" size="5,6,20,20"/></template></templates></skin>)");
    TestController controller;
    UView* view = wizard->createTemplateView("Panel", &controller, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isKindOf("UBaseView"));
    auto* base = static_cast<UBaseView*>(view);
    EXPECT_EQ(base->getName(), FString("The Panel"));
    // The title becomes the view's name and the template's name its state key; these two are
    // easily taken for each other.
    EXPECT_EQ(base->getStateKey(), FString("Panel"));
    EXPECT_EQ(base->getFrame(), URect(0, 0, 200, 100));
    EXPECT_EQ(base->getSizeLimits(), URect(100, 50, 400, 300));
    EXPECT_EQ(base->getSizeMode(), uint32(UView::kAttachAll));
    EXPECT_EQ(base->getController(), &controller);
    // The controller is told of the finished view, and it is the same object that the caller gets.
    EXPECT_EQ(controller.finished, view);
    ASSERT_EQ(base->countSubViews(), 1);
    EXPECT_EQ(base->getFirstSubView()->getFrame(), URect(5, 6, 25, 26));
    EXPECT_TRUE(wizard->isTemplate(wizard->getDescription()->findTemplate("Panel")));
    // The node of a view inside the template is not a template itself.
    EXPECT_FALSE(wizard->isTemplate(wizard->getDescription()->findTemplate("Panel")->getChild(0)));
    view->release();
}

TEST_F(UIWizardTemplatesTest, EmptyTemplateTakesTheSizeOfItsContent)
{
    // The template has a place but no extent, so it is measured by its content. View a ends at
    // 65,30 and b at 30,100; the farthest edges are 65 and 100, and from 30,40 that gives 95,140.
    load(R"(<skin><templates><template name="Fit" size="30,40,0,0"><view title="a" size="5,5,60,25"/>
            <view title="b" size="10,30,20,70"/></template></templates></skin>)");
    UView* view = wizard->createTemplateView("Fit", nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrame(), URect(30, 40, 95, 140));
    view->release();
}

TEST_F(UIWizardTemplatesTest, AnExistingBaseViewIsFilledAfresh)
{
    load(R"(<skin><templates><template name="Fill" title="Filled" size="0,0,50,50"><view title="new" size="0,0,5,5"/>
            </template></templates></skin>)");
    auto* base = new UBaseView(URect(0, 0, 10, 10), 0, "old");
    // Must be gone afterwards: a base view that is passed in is emptied before it is filled.
    base->addSubView(new UView(URect(0, 0, 1, 1), "stale"));
    UView* view = wizard->createTemplateView("Fill", nullptr, base);
    EXPECT_EQ(view, base);
    EXPECT_EQ(base->getName(), FString("Filled"));
    EXPECT_EQ(base->getFrame(), URect(0, 0, 50, 50));
    ASSERT_EQ(base->countSubViews(), 1);
    EXPECT_EQ(base->getFirstSubView()->getName(), FString("new"));
    // View and base are one object with two references, one from the call and one from new, so
    // both are released.
    view->release();
    base->release();
}

TEST_F(UIWizardTemplatesTest, ViewElementsEmbedTemplatesWithTheirSubController)
{
    load(R"(<skin><templates><template name="Inner" size="0,0,40,30"><variant condition="inner">
            <view title="seen" size="0,0,5,5"/></variant></template>
            <template name="Outer" size="0,0,200,100"><view name="Inner" data="sub" size="10,20,0,0"/></template>
            </templates></skin>)");
    TestController sub;
    // Only the sub-controller knows this condition. The view "seen" is built just if the inner
    // template is given the controller named by "data", not the outer one.
    sub.addCondition("inner");
    TestController controller;
    controller.addController("sub", &sub);
    UView* view = wizard->createTemplateView("Outer", &controller, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->countSubViews(), 1);
    UView* inner = view->getFirstSubView();
    EXPECT_TRUE(inner->isKindOf("UBaseView"));
    // A node without size takes the template's extent at its own place.
    EXPECT_EQ(inner->getFrame(), URect(10, 20, 50, 50));
    ASSERT_EQ(inner->countSubViews(), 1);
    EXPECT_EQ(inner->getFirstSubView()->getName(), FString("seen"));
    view->release();
}

TEST_F(UIWizardTemplatesTest, AZeroExtentOfAnEmbeddingNodeTakesTheTemplatesForThatExtentOnly)
{
    // Inner is 30 by 20. A node of 50 by 0 takes the height alone and ends at 55,26; one of 0 by
    // 10 takes the width alone and ends at 35,16; one of 50 by 40 keeps its own size.
    load(R"(<skin><templates><template name="Inner" size="0,0,30,20"/>
            <template name="Outer" size="0,0,200,100">
            <view name="Inner" size="5,6,50,0"/><view name="Inner" size="5,6,0,10"/><view name="Inner" size="5,6,50,40"/>
            </template></templates></skin>)");
    UView* view = wizard->createTemplateView("Outer", nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->countSubViews(), 3);
    const URect expected[] = {URect(5, 6, 55, 26), URect(5, 6, 35, 16), URect(5, 6, 55, 46)};
    UView* inner = view->getFirstSubView();
    for (const URect& frame : expected) {
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->getFrame(), frame);
        inner = view->getNextSubView(inner);
    }
    view->release();
}

TEST_F(UIWizardTemplatesTest, ControlElementsWithoutAClassAreTheApplications)
{
    load(R"(<skin><templates><template name="Controls" size="0,0,200,100">
            <control class="" name="made" size="1,2,30,20" attach="right"/><control class="" name="refused" size="0,0,5,5"/>
            <control class="NoSuchControlClass" name="made" size="0,0,5,5"/></template></templates></skin>)");
    // Never handed to the wizard: constructing the application is enough for it to be asked. It
    // must therefore exist before the view is built.
    auto* application = new ControlApplication;
    UView* view = wizard->createTemplateView("Controls", nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    // An empty class names none; a class that names nothing registered does
    // not reach the application.
    EXPECT_EQ(application->asked, (std::vector<std::string>{"made", "refused"}));
    // One view from three elements: the second was refused by the application and the third has an
    // unknown class.
    ASSERT_EQ(view->countSubViews(), 1);
    UView* made = view->getFirstSubView();
    EXPECT_EQ(made->getName(), FString("from application"));
    EXPECT_EQ(made->getFrame(), URect(1, 2, 31, 22));
    // The application makes the view without a size mode, so this comes from the "attach"
    // attribute, put on afterwards.
    EXPECT_EQ(made->getSizeMode(), uint32(UView::kAttachRight));
    view->release();
    // The application takes the global wizard down with it: this one is the test's.
    UIWizard* global = UIWizard::exchangeGlobal(nullptr);
    application->release();
    // Out of reach while the application was released, the global wizard is put back here for the
    // tests that follow.
    UIWizard::exchangeGlobal(global);
}

TEST_F(UIWizardTemplatesTest, SchemeClassOfTheTemplateBecomesCurrentAndTheViews)
{
    // Static because the registry keeps the scheme under its name beyond this test; a scheme that
    // ended with the test would leave a dangling entry.
    static UScheme* named = new UScheme;
    UIWizard::registerSchemeClass("TemplateTestScheme", named);
    load(R"(<skin><templates><template name="Schemed" scheme="TemplateTestScheme" size="0,0,10,10"/></templates></skin>)");
    UView* view = wizard->createTemplateView("Schemed", nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    // Building a view leaves the template's scheme current, unlike running a dialog, which puts
    // the former one back.
    EXPECT_EQ(UScheme::getCurrentScheme(), named);
    EXPECT_EQ(view->getScheme(), named);
    UScheme::setCurrentScheme(nullptr);
    view->release();
}

TEST_F(UIWizardTemplatesTest, DialogTakesTheDefaultButtonAndRestoresTheScheme)
{
    load(R"(<skin><templates><template name="Ask" title="Asked" size="0,0,150,80">
            <control class="TestDefaultButton" size="10,10,70,20"/></template></templates></skin>)");
    UScheme* before = UScheme::getCurrentScheme();
    bool hadDefault = false;
    FString title;
    FString stateKey;
    URect limits;
    int32 width = 0;
    // Runs while runTemplateDialog is waiting. What is needed is copied out before the dialog
    // closes, and it has to close itself here, or the call below would not come back.
    onDialogs({[&](UModalDialog* dialog) {
        hadDefault = dialog->getDefaultButton() && dialog->getDefaultButton()->isDefaultButton();
        dialog->getTitle(title);
        stateKey = dialog->getStateKey();
        dialog->getSizeLimits(limits);
        width = dialog->getWidth();
        dialog->close();
    }});
    // The last argument is the margin around the view, 7 on each side: 150 + 14 = 164.
    EXPECT_TRUE(wizard->runTemplateDialog("Ask", nullptr, 0, nullptr, 7));
    EXPECT_TRUE(hadDefault);
    EXPECT_EQ(title, FString("Asked"));
    EXPECT_EQ(stateKey, FString("Ask"));
    // The view at the margin, the window around it with the margin.
    EXPECT_EQ(width, 150 + 2 * 7);
    EXPECT_EQ(limits.left, width);
    // The largest 32-bit value stands for no upper limit, while the width at opening is also the
    // smallest one allowed.
    EXPECT_EQ(limits.right, 2147483647);
    EXPECT_EQ(UScheme::getCurrentScheme(), before);
}

TEST_F(UIWizardTemplatesTest, WindowOpensWithTheDefaultSchemeCurrent)
{
    load(R"(<skin><templates><template name="Win" size="0,0,120,60"/></templates></skin>)");
    UScheme* other = new UScheme;
    // A scheme different from the default, so that the check after opening shows a real change.
    UScheme::setCurrentScheme(other);
    ASSERT_TRUE(wizard->openTemplateWindow("Win", nullptr, 0x10, "Window", 0));
    // The former scheme does not come back here, as it does after a dialog: the window stays open
    // and the default scheme stays current.
    EXPECT_EQ(UScheme::getCurrentScheme(), UScheme::getDefaultScheme());
    // The window goes by the title given in the call, not by the name of its template.
    UWindow* window = UDesktop::getDesktop()->findWindowByName(FString("Window"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getWidth(), 120);
    EXPECT_TRUE(window->isShown());
    window->close();
    UScheme::setCurrentScheme(nullptr);
    other->release();
}

TEST_F(UIWizardTemplatesTest, TemplatesThatEmbedThemselvesStop)
{
    // Each template embeds the other. Building Loop makes Other, and Other's node for Loop finds
    // that template already being built; without a stop there the two would call each other
    // without end.
    load(R"(<skin><templates><template name="Loop" size="0,0,50,50"><view name="Other" size="0,0,10,10"/></template>
            <template name="Other" size="0,0,40,40"><view name="Loop" size="1,1,10,10"/></template></templates></skin>)");
    UView* view = wizard->createTemplateView("Loop", nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    // Loop holds Other, whose own Loop is a plain view.
    ASSERT_EQ(view->countSubViews(), 1);
    UView* other = view->getFirstSubView();
    EXPECT_TRUE(other->isKindOf("UBaseView"));
    ASSERT_EQ(other->countSubViews(), 1);
    EXPECT_FALSE(other->getFirstSubView()->isKindOf("UBaseView"));
    // The plain view has the size of its own node, 10 by 10 from 1,1, and not the 50 by 50 of the
    // template it names.
    EXPECT_EQ(other->getFirstSubView()->getFrame(), URect(1, 1, 11, 11));
    view->release();
}
