// The window an editor of two units builds, headless: its tool bar, the
// units' frames and viewers inside it, the tool box with one button per
// tool, and its picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/GActionProcessor.h"
#include "core/FDependencies.h"
#include "core/FMessenger.h"
#include "frame/GApplication.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "editing/GToolButton.h"
#include "gui/controls/URadioGroup.h"
#include "gui/values/UIntValue.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"

#include "EditorWindowScene.h"

#include "gui/X11TestSupport.h"

using namespace editortest;
namespace tp = tw::platform;

namespace {

// The content base view is where the tool bar is looked up and inserted, so the tests search from
// here and not from the window.
UView* rootOf(UWindow* window)
{
    return window->getContentBaseView();
}

}  // namespace

TEST(GEditControllerWindowTest, TheWindowHoldsTheToolBarOverBothUnits)
{
    // The reset comes before the scene, because the scene opens its window in the headless system
    // as it is built.
    tp::HeadlessWindowing::reset();
    EditorWindowScene scene;
    UDocWindow* window = scene.editorWindow;
    ASSERT_NE(window, nullptr);
    // The cast turns the editor into its IController part, so that both sides of the comparison
    // point to the same base.
    EXPECT_EQ(window->getController(), static_cast<IController*>(scene.editor));
    // The first unit is the current one after opening, and the window takes its title from it.
    EXPECT_STREQ(window->getName().text(), "first");
    EXPECT_STREQ(window->getStateKey().text(), "TestUnit");
    EXPECT_EQ(scene.editor->getWindow(), window);

    UView* root = rootOf(window);
    ASSERT_NE(root, nullptr);
    UView* toolbar = scene.editor->findToolbar(root);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_STREQ(toolbar->getName().text(), "__Toolbar__");
    EXPECT_EQ(toolbar->getFrame().top, 0);
    ASSERT_TRUE(toolbar->isKindOf("URadioGroup"));
    // One button per tool, the hidden one without size: three placed side
    // by side.
    EXPECT_EQ(toolbar->countSubViews(), 4);
    // Counts the buttons that have a size. It doubles as the position in the row: the expected
    // left edges are 0, width and 2 * width.
    int32 placed = 0;
    int32 width = 0;
    for (UView* view = toolbar->getFirstSubView(); view; view = toolbar->getNextSubView(view))
    {
        // A fatal check, since the static_cast on the next line would not notice a view of another
        // class.
        ASSERT_TRUE(view->isKindOf("GToolButton"));
        auto* button = static_cast<GToolButton*>(view);
        if (button->getTool()->isHidden())
        {
            // A hidden tool keeps its button as a subview, so four subviews give only three
            // places. The continue leaves `placed` alone, and the next visible button closes the
            // gap.
            EXPECT_EQ(button->getFrame().getWidth(), 0);
            continue;
        }
        // The width is worked out once, at the first visible button, from the same bitmap of the
        // skin that gives the buttons their size.
        if (placed == 0)
        {
            URect frame;
            getToolButtonFrame(scene.skin.wizard->getDescription()->getBitmap("bmToolButton"), frame);
            width = frame.getWidth();
        }
        EXPECT_EQ(button->getFrame().left, placed * width);
        ++placed;
    }
    EXPECT_EQ(placed, 3);
    // With a width of 0 the position check above would hold for buttons all lying at 0, so the
    // width itself has to be checked too.
    EXPECT_GT(width, 0);

    // Each unit's frame lies below the tool bar and its viewer joined it,
    // working on a copy of the first tool.
    for (TestUnit* unit : {scene.first, scene.second})
    {
        // Fatal, because the frame is dereferenced further down in this loop.
        ASSERT_NE(unit->getFrame(), nullptr);
        EXPECT_EQ(unit->countViewers(), 1);
        EXPECT_EQ(unit->getWindow(), window);
        ASSERT_NE(unit->viewer->getOwnTool(), nullptr);
        EXPECT_TRUE(unit->viewer->getOwnTool()->isA("ArrowTool"));
        // localToWindow rewrites the point in place: the frame's own corner goes in as (0, 0) and
        // comes out in window coordinates, comparable with the bar's bottom because the bar starts
        // at the window's top.
        UPoint origin(0, 0);
        unit->getFrame()->localToWindow(origin);
        EXPECT_EQ(origin.v, toolbar->getFrame().bottom);
    }

    // The size limits: 300 wide at least, the desktop's size and a half at most.
    URect limits;
    // The limits come back packed into a rectangle, whose left field carries the minimum width.
    window->getSizeLimits(limits);
    EXPECT_EQ(limits.left, 300);
}

TEST(GEditControllerWindowTest, ANewToolBarReplacesTheOldOneAndMovesTheUnitsDown)
{
    tp::HeadlessWindowing::reset();
    EditorWindowScene scene;
    UView* root = rootOf(scene.editorWindow);
    ASSERT_NE(root, nullptr);
    UView* oldBar = scene.editor->findToolbar(root);
    ASSERT_NE(oldBar, nullptr);
    // Read before the insertion, since the old bar must not be used once it has been replaced. The
    // number serves just the failure message at the end.
    const int32 oldHeight = oldBar->getFrame().getHeight();
    // The height of 40 is kept by the insertion, while the width of 10 is not: the bar is
    // stretched to the root's width less one.
    auto* bar = new UView(URect(0, 0, 10, 40));
    EXPECT_TRUE(scene.editor->insertToolbar(bar, root));
    // The new bar was given no name here. It is found because insertToolbar names it as the tool
    // bar.
    EXPECT_EQ(scene.editor->findToolbar(root), bar);
    // Counting by name covers both halves of the replacement: 0 would mean the new bar was not
    // named, 2 that the old one was still there.
    int32 bars = 0;
    for (UView* view = root->getFirstSubView(); view; view = root->getNextSubView(view))
        bars += view->getName().compare("__Toolbar__") == 0 ? 1 : 0;
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(bar->getFrame().getHeight(), 40);
    EXPECT_EQ(bar->getFrame().getWidth(), root->getFrame().getWidth() - 1);
    UPoint origin(0, 0);
    scene.first->getFrame()->localToWindow(origin);
    // The bar starts at 0 and is 40 high, so the units begin at 40, whatever the height of the bar
    // before.
    EXPECT_EQ(origin.v, 40) << "the units were " << oldHeight << " down before";
}

TEST(GEditControllerWindowTest, ChoosingAButtonsToolHandsItToBothUnits)
{
    tp::HeadlessWindowing::reset();
    EditorWindowScene scene;
    // The cast relies on the bar being a URadioGroup, which the first test checks.
    auto* group = static_cast<URadioGroup*>(scene.editor->findToolbar(rootOf(scene.editorWindow)));
    ASSERT_NE(group, nullptr);
    // The same object, not an equal number: the group and the editor share one value, so an edit
    // through the group is at once the editor's choice.
    ASSERT_EQ(group->getValue(), scene.editor->getToolValue());
    // Delivers what building the scene left waiting, so that the second delivery below carries the
    // edit alone.
    FDependencies::instance()->deliverDeferredChanges();
    group->getValue()->edit(3);
    // Changes of a value reach their dependents deferred. Without this call the viewers would
    // still hold copies of the tool chosen before.
    FDependencies::instance()->deliverDeferredChanges();
    EXPECT_EQ(scene.editor->getToolValue()->getValue(), 3);
    // The class is compared and not the pointer, since a viewer works on its own copy of the tool.
    EXPECT_TRUE(scene.first->viewer->getOwnTool()->isA("LineTool"));
    EXPECT_TRUE(scene.second->viewer->getOwnTool()->isA("LineTool"));
}

TEST(GEditControllerWindowTest, PictureOfTheEditorWindow)
{
    // The text engine with fixed metrics is in place before the scene is built, and the scope
    // object holds it until the test ends.
    tw::test::TextEngineScope fixed{tp::TextEngineKind::FixedMetric};
    tp::HeadlessWindowing::reset();
    EditorWindowScene scene;
    // Both sizes are filled in by drawnPixels. The width is needed again below to find a pixel's
    // row in the flat array.
    int32 width = 0;
    int32 height = 0;
    const std::vector<uint8> pixels = tw::test::drawnPixels(scene.editorWindow, width, height);
    // Fatal, because the colour checks below read from this array.
    ASSERT_FALSE(pixels.empty());
    const std::filesystem::path folder = TW_DRAW_SNAPSHOT_DIR;
    // Does nothing when the folder is already there, and has to come before the PNG is written
    // into it.
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(tw::test::writePng(pixels, width, height, (folder / "editor-window.png").string()));
    for (TestUnit* unit : {scene.first, scene.second})
    {
        // Points are given in the viewer's coordinates and converted for each unit, so the same
        // two points test both viewers although they lie at different places in the window.
        UPoint inside(20, 20);  // in the rectangle "a"
        unit->viewer->localToWindow(inside);
        EXPECT_EQ(tw::test::rgbAt(pixels, width, inside.h, inside.v), kRectangleColor) << unit->name;
        // A point beside the rectangle must show the viewer's background. Together with the point
        // inside, this tells a drawn rectangle from a viewer filled with one colour.
        UPoint outside(70, 15);
        unit->viewer->localToWindow(outside);
        EXPECT_EQ(tw::test::rgbAt(pixels, width, outside.h, outside.v), kViewerColor) << unit->name;
    }
}

namespace {

class EditorsApplication : public GApplication
{
public:
    EditorsApplication() : GApplication(1, "Editors", false) {}
};

// Executes, undoes and redoes nothing, but lets the action be kept.
class KeepingTarget : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    // The action travels as the object attribute "Action" of the message "Execute". Marking it
    // executed is what makes the processor keep it for undo.
    int32 notify(FMessage* message) override
    {
        if (message->is("Execute"))
            static_cast<GAction*>(message->getObjectAttr("Action"))->setExecuted(true);
        return 1;
    }
};

// Goes through the menus in order and returns the first item with the tag. An empty menu place is
// skipped, and nullptr means that no menu has the tag.
UMenuItem* itemOfBar(UMenuBar* bar, int32 tag)
{
    for (int32 m = 0; m < bar->getMenuCount(); ++m)
        if (UMenuItem* item = bar->getMenu(m) ? bar->getMenu(m)->findItemByTag(tag) : nullptr)
            return item;
    return nullptr;
}

}  // namespace

TEST(GEditControllerWindowTest, TheEditorWindowsOwnMenuBarShowsTheEditorsUndo)
{
    tp::HeadlessWindowing::reset();
    EditorWindowScene scene;
    // Declared after the scene and therefore destroyed before it, while the scene still needs the
    // view builder they share.
    EditorsApplication application;
    // The application lets go of the global view builder when it ends: the
    // skin's is kept for the scene.
    scene.skin.wizard->addRef();
    UMenuBar* bar = application.createMenuBar();
    ASSERT_NE(bar, nullptr);
    // The bar must not be the controller's shared one, or the checks below would not show that the
    // update reaches a window's own bar.
    ASSERT_NE(bar, UController::getMenuBar());
    scene.editorWindow->setMenuBar(bar);
    UMenuItem* undo = itemOfBar(bar, 8);
    ASSERT_NE(undo, nullptr);

    auto* processor = new GActionProcessor;
    // With both notifications off, the test brings the menus up to date itself by calling
    // updateEditMenus.
    processor->setEditMenuNotification(false, false);
    scene.editor->setActionProcessor(processor);
    // Lives on the stack and goes before the scene does, so the action pointing to it must be
    // dropped first. The clear() below does that.
    KeepingTarget target;
    auto* action = new GAction("Edit", "Move");
    action->setDescription("Move Note");
    action->setTarget(&target);
    processor->perform(action);
    // Gives up the test's own reference. The processor still holds the action, as the menu title
    // below shows.
    action->release();

    // The title is put together from "Undo" and the description of the last action. After clear()
    // there is none, and the bare word is left.
    application.updateEditMenus();
    EXPECT_STREQ(undo->getTitle(), "Undo Move Note");
    EXPECT_TRUE(undo->isEnabled());
    processor->clear();
    application.updateEditMenus();
    EXPECT_STREQ(undo->getTitle(), "Undo");
    // The messenger outlives this stack object, so messages still waiting for the application are
    // removed before it is destroyed.
    FMessenger::instance()->removePending(&application);
}

TEST(GEditControllerWindowTest, AnActiveEditorWindowMakesItsProcessorTheApplications)
{
    tp::HeadlessWindowing::reset();
    EditorWindowScene scene;
    EditorsApplication application;
    scene.skin.wizard->addRef();  // see above
    auto* processor = new GActionProcessor;
    processor->setEditMenuNotification(false, false);
    scene.editor->setActionProcessor(processor);
    // The messages are handed straight to the editor, without a real change of activation. State 1
    // stands for activated, 0 for deactivated.
    FMessage on("MsgWindowOnActivate");
    on.setIntAttr("State", 1);
    EXPECT_EQ(scene.editor->notify(&on), 1);
    EXPECT_EQ(application.getActionProcessor(), processor);
    FMessage off("MsgWindowOnActivate");
    off.setIntAttr("State", 0);
    EXPECT_EQ(scene.editor->notify(&off), 1);
    EXPECT_NE(application.getActionProcessor(), processor) << "back to the application's default";

    // A processor replaced while the application uses it is not left there.
    scene.editor->notify(&on);
    // The editor is active again at this point, so the application is using the first processor
    // when the second takes its place.
    auto* other = new GActionProcessor;
    other->setEditMenuNotification(false, false);
    scene.editor->setActionProcessor(other);
    EXPECT_EQ(application.getActionProcessor(), other);
    // Deactivating once more takes the editor's processor out of the application before both are
    // destroyed.
    scene.editor->notify(&off);
    FMessenger::instance()->removePending(&application);
}

TEST(GEditControllerWindowTest, TheTitleFollowsTheCurrentUnit)
{
    tp::HeadlessWindowing::reset();
    EditorWindowScene scene;
    EXPECT_STREQ(scene.editorWindow->getName().text(), "first");
    // The new title is there at once, with no delivery of deferred changes in between.
    scene.editor->setCurrentUnit(scene.second);
    EXPECT_STREQ(scene.editorWindow->getName().text(), "second");
    // A name set on the window directly does not last: updateWindowTitle writes the current unit's
    // name over it.
    scene.editorWindow->setName("renamed");
    scene.editor->updateWindowTitle();
    EXPECT_STREQ(scene.editorWindow->getName().text(), "second");
}
