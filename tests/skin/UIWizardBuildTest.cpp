// The view elements built into views: the class each element makes, its
// frame with the scheme's default sizes, and the finishing steps (value,
// tip, focus, attach flags, the controller's say).
#include <gtest/gtest.h>

#include <string>

#include "commands/GAction.h"
#include "core/FDependencies.h"
#include "frame/UController.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/bitmaps/UDelegatedBitmap.h"
#include "gui/bitmaps/UAnimatedImage.h"
#include "gui/bitmaps/UAnimation.h"
#include "gui/bitmaps/UFilmStrip.h"
#include "gui/controls/UIconSwitch.h"
#include "gui/controls/UMatrixValue.h"
#include "gui/controls/UPlugMatrixDef.h"
#include "gui/controls/UScrollDisplay.h"
#include "gui/controls/USwitch.h"
#include "gui/controls/UTabView.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UCustomView.h"
#include "gui/layout/UExpandView.h"
#include "gui/layout/UMatrixView.h"
#include "gui/layout/UMultiPane.h"
#include "skin/FBitmapNode.h"
#include "skin/UIEventCollection.h"
#include "skin/UIEventHandler.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/layout/URowColumn.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/bitmaps/ULabel.h"
#include "frame/ULinkView.h"
#include "gui/views/UView.h"
#include "skin/FControlNode.h"
#include "skin/UIWizard.h"
#include "skin/WizardTestSupport.h"

using wizardtest::Builder;
using wizardtest::TestController;

namespace {

// The view takes its name from the node's "label" attribute, so a test that reads getName() back
// knows the factory was called with the right node. The frame is fixed at 7 by 7 and ignores the
// element's size.
UView* makeTestControl(FControlNode* node, IController*)
{
    return new UView(URect(0, 0, 7, 7), node->getAttribute("label"));
}

// Unlike the control factory, this one takes its frame from the node and gives a constant name. A
// view called "from class" can therefore only have come through the registered class, not from the
// plain fallback.
UView* makeTestView(FViewNode* node, IController*)
{
    return new UView(node->getRect(), "from class");
}

// One row of the table test: the markup to build, the exact class name expected from it, and the
// frame expected in the parent.
struct ElementCase
{
    const char* element;
    const char* className;
    // Left, top, right and bottom, whereas the element's size attribute holds x, y, width and
    // height: "1,2,50,20" becomes (1, 2, 51, 22). An empty rectangle means the row does not check
    // the frame.
    URect frame;
};

// Reads the default scheme at run time, so the expected frames follow the scheme's numbers instead
// of repeating them here.
int32 metric(int32 id)
{
    return UScheme::getDefaultMetric(id);
}

}  // namespace

TEST(UIWizardBuild, EachElementMakesItsViewAtItsFrame)
{
    // Registration has to come before the build, since the class names are looked up while the
    // elements are turned into views.
    UIWizard::registerControlClass("BuildTestControl", makeTestControl);
    UIWizard::registerViewClass("BuildTestView", makeTestView);
    // These stand in for a width or height given as 0. Each direction falls back separately:
    // "5,6,0,0" on a button gives (5, 6, 5 + bw, 6 + bh), while the push switch with "0,0,60,0"
    // keeps its 60 and takes only the button height. The up-down box uses the button height for
    // both sides.
    const int32 bw = metric(UScheme::kButtonWidth);
    const int32 bh = metric(UScheme::kButtonHeight);
    const int32 dw = metric(UScheme::kDataFieldWidth);
    const int32 dh = metric(UScheme::kDataFieldHeight);
    // The rows cover each element with the attributes that decide its class. The same element can
    // make different classes: a switch with a name and no title is a UTransparentButton, with name
    // and title a UTextSwitch, and with a title but no name a UTextButton. The last two rows show
    // that a registered view name calls its factory and an unknown one still gives a plain UView.
    const ElementCase cases[] = {
        {R"(<button title="OK" size="5,6,0,0"/>)", "UTextButton", URect(5, 6, 5 + bw, 6 + bh)},
        {R"(<text name="level" size="1,2,50,20"/>)", "UTextDisplay", URect(1, 2, 51, 22)},
        {R"(<text name="level" size="1,2,0,0"/>)", "UTextDisplay", URect(1, 2, 1 + dw, 2 + dh)},
        {R"(<edit name="level" size="0,0,40,20"/>)", "UTextEdit", URect(0, 0, 40, 20)},
        {R"(<valuebox name="level" size="0,0,40,20"/>)", "UValueBox", URect(0, 0, 40, 20)},
        {R"(<optmenu name="level" size="0,0,40,20"/>)", "UOptionMenu", URect(0, 0, 40, 20)},
        {R"(<opttoggle name="level" size="0,0,40,20"/>)", "UOptionToggle", URect(0, 0, 40, 20)},
        {R"(<label title="Hi" size="0,0,40,12"/>)", "ULabel", URect(0, 0, 40, 12)},
        {R"(<align size="0,0,30,30"/>)", "UAlignView", URect(0, 0, 30, 30)},
        {R"(<decor title="Group" size="0,0,50,50"/>)", "UFrame", URect(0, 0, 50, 50)},
        {R"(<rowcol style="vertical" size="0,0,50,50"/>)", "URowColumn", URect(0, 0, 50, 50)},
        // The cross box answers as its base class.
        {R"(<checkbox name="level" title="x" style="cross" size="0,0,20,20"/>)", "UCheckBoxBase", URect(0, 0, 20, 20)},
        // The scheme's check box fits its text itself.
        {R"(<checkbox name="level" title="x" size="0,0,20,20"/>)", "UCheckBox", URect()},
        {R"(<knob name="level" size="0,0,20,20"/>)", "UKnob", URect(0, 0, 20, 20)},
        {R"(<switch name="level" size="0,0,20,20"/>)", "UTransparentButton", URect(0, 0, 20, 20)},
        {R"(<switch name="level" title="Go" style="push" size="0,0,60,30"/>)", "UTextSwitch", URect(0, 0, 60, 30)},
        {R"(<switch title="Go" style="push" size="0,0,60,0"/>)", "UTextButton", URect(0, 0, 60, bh)},
        {R"(<updownbox name="level" size="0,0,0,0"/>)", "UUpDownBox", URect(0, 0, bh, bh)},
        {R"(<listbox name="level" size="0,0,80,60"/>)", "UListBox", URect(0, 0, 80, 60)},
        {R"(<progressbar name="level" size="0,0,80,10"/>)", "UNativeProgressBar", URect(0, 0, 80, 10)},
        {R"(<sizehandle size="0,0,8,8"/>)", "USizeHandle", URect(0, 0, 8, 8)},
        {R"(<a href="https://example.org/" size="0,0,50,12"/>)", "ULinkView", URect(0, 0, 50, 12)},
        {R"(<texteditor name="level" size="0,0,200,100"/>)", "UTextEditorView", URect(0, 0, 200, 100)},
        {R"(<pathselector name="level" title="Folder" size="0,0,200,20"/>)", "UPathSelectorView", URect(0, 0, 200, 20)},
        {R"(<view name="BuildTestView" size="3,4,10,10"/>)", "UView", URect(3, 4, 13, 14)},
        {R"(<view name="NoSuchThing" title="plain" size="3,4,10,10"/>)", "UView", URect(3, 4, 13, 14)},
    };
    for (const ElementCase& c : cases)
    {
        // Adds the markup to each failure message; without it a failure would not tell which row
        // it belongs to.
        SCOPED_TRACE(c.element);
        // Controller and builder are new for each row, so the first child of the root is the
        // element under test and nothing carries over from the row before.
        TestController controller;
        controller.addValue("level", new UIntValue(0, 10));
        Builder builder(c.element);
        UView* root = builder.build(&controller);
        // A failed ASSERT leaves the whole test function, so the rows after it are not run; the
        // EXPECT checks below let the loop go on.
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->countSubViews(), 1);
        UView* view = root->getFirstSubView();
        // Compares the exact class name, so a view of a derived or base class would fail here.
        EXPECT_STREQ(view->getClassName(), c.className);
        if (!c.frame.isEmpty())
        {
            EXPECT_EQ(view->getFrame(), c.frame);
        }
        // Only controls have a value to compare, and the isKindOf check is what makes the cast
        // below valid. Rows without name="level", such as the titled button, are passed over
        // because nothing binds them.
        if (view->isKindOf("UControl") && std::string(c.element).find("name=\"level\"") != std::string::npos)
        {
            // Compares pointers: the control must hold the controller's own value object, not
            // another one with the same number.
            EXPECT_EQ(static_cast<UControl*>(view)->getValue(), controller.findValue("level"));
        }
    }
}

TEST(UIWizardBuild, RegisteredClassesBuildViewAndControlElements)
{
    // Registered again here rather than relying on the test above, so that this test also passes
    // when run alone or in another order.
    UIWizard::registerControlClass("BuildTestControl", makeTestControl);
    UIWizard::registerViewClass("BuildTestView", makeTestView);
    // The third element names a class nobody registered. A control element then builds nothing,
    // which leaves two children, whereas a view element with an unknown name still gives a plain
    // view.
    Builder builder(R"(<control class="BuildTestControl" label="made" attach="left top"/>
                       <view name="BuildTestView" size="0,0,10,10" attach="right"/>
                       <control class="NoSuchControlClass"/>)");
    UView* root = builder.build();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->countSubViews(), 2);
    UView* control = root->getFirstSubView();
    EXPECT_EQ(control->getName(), FString("made"));
    // The words in the attach attribute are combined as flags: "left top" gives both bits and no
    // others, since the whole mode is compared.
    EXPECT_EQ(control->getSizeMode(), uint32(UView::kAttachLeft | UView::kAttachTop));
    UView* view = root->getLastSubView();
    EXPECT_EQ(view->getName(), FString("from class"));
    EXPECT_EQ(view->getSizeMode(), uint32(UView::kAttachRight));
}

TEST(UIWizardBuild, FinishingAppliesTipFocusAndTheControllersSay)
{
    // The loop element is built once for each number in its range, with $i replaced inside the
    // attributes, so it gives two edit fields. With the field that refuses focus, the text and the
    // image, that makes five views asked for.
    const char body[] = R"(<for variable="$i" range="1,2"><edit name="level" tip="Level $i" size="0,0,10,10"/></for>
                           <edit name="level" focus="no" size="0,0,10,10"/>
                           <text name="gone" size="0,0,10,10"/>
                           <image bitmap="missing" size="0,0,10,10"/>)";
    TestController controller;
    controller.addValue("level", new UIntValue(0, 10));
    // Set before the build, because the controller is asked about each view while it is being
    // made.
    controller.dropped = "gone";
    Builder builder(body);
    UView* root = builder.build(&controller);
    ASSERT_NE(root, nullptr);
    // The dropped view and the image without bitmap are not there.
    ASSERT_EQ(root->countSubViews(), 3);
    // The same string is filled twice; the second comparison expects exactly "Level 2", so the
    // call must replace the old text and not add to it.
    FString tip;
    root->getFirstSubView()->getToolTip(tip);
    EXPECT_EQ(tip, FString("Level 1"));
    root->getNextSubView(root->getFirstSubView())->getToolTip(tip);
    EXPECT_EQ(tip, FString("Level 2"));
    // The first field has no focus attribute and shows the default; only focus="no" on the last
    // one turns it off.
    EXPECT_TRUE(root->getFirstSubView()->isFocusable());
    EXPECT_FALSE(root->getLastSubView()->isFocusable());
    // The controller heard of every view built, the dropped one too.
    EXPECT_EQ(controller.created.size(), 4u);
}

TEST(UIWizardBuild, ViewsWithoutSizeFitTheirChildren)
{
    // The outer view's size is 0 by 0, so it grows to the far edges of its children. They end at x
    // = 30 and 10 + 10 = 20, and at y = 10 and 20 + 15 = 35. The result is 30 by 35, which placed
    // at (4, 4) gives (4, 4, 34, 39).
    Builder builder(R"(<view title="box" size="4,4,0,0"><view title="a" size="0,0,30,10"/><view title="b" size="10,20,10,15"/></view>)");
    UView* root = builder.build();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->countSubViews(), 1);
    EXPECT_EQ(root->getFirstSubView()->getFrame(), URect(4, 4, 34, 39));
}

TEST(UIWizardBuild, LinksShowTheirTitleAndOpenTheirAddress)
{
    TestController controller;
    controller.addValue("where", new UStringValue("https://example.org/bound"));
    // The first link is not bound, so its address is the href, and %url in the title is replaced
    // by that address. The second has both a name and an href; the text of the value it names
    // wins.
    Builder builder(R"(<a href="https://example.org/" title="Go to %url" size="0,0,300,12"/>
                       <a name="where" href="https://example.org/" size="0,0,50,12"/>)");
    UView* root = builder.build(&controller);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->countSubViews(), 2);
    auto* titled = static_cast<ULinkView*>(root->getFirstSubView());
    EXPECT_STREQ(titled->getAddress(), "https://example.org/");
    // An ASSERT, because the next line calls through the label and would crash on null.
    ASSERT_NE(titled->getLabel(), nullptr);
    EXPECT_EQ(titled->getLabel()->getName(), FString("Go to https://example.org/"));
    auto* bound = static_cast<ULinkView*>(root->getLastSubView());
    EXPECT_STREQ(bound->getAddress(), "https://example.org/bound");
}

namespace {

// A skin picture of the size in one colour, set on the skin's bitmap entry
// of that name in place of a file.
UDIBitmap* setPicture(UIWizard* wizard, const char* name, int32 width, int32 height)
{
    auto* node = static_cast<FBitmapNode*>(wizard->getDescription()->findBitmapNode(name));
    // An EXPECT and not an ASSERT: the ASSERT macros return without a value and so cannot be used
    // in a function that returns a pointer. The test goes on after a failure, which is why the
    // node is checked again below.
    EXPECT_NE(node, nullptr) << name;
    auto* picture = new UDIBitmap(UPoint(width, height), 32);
    if (node)
        node->setBitmap(picture);
    // Gives up the reference from new, after the node has been handed the picture. The returned
    // pointer is borrowed: callers compare against it but must not release it, and it is good only
    // while the skin keeps the picture.
    picture->release();
    return picture;
}

// Finds a child by its position, counting from 0. Index 0 returns the first child without a step,
// index 2 takes two steps, and an index past the last child gives null.
UView* subView(UView* root, int32 index)
{
    UView* view = root->getFirstSubView();
    while (view && index-- > 0)
        view = root->getNextSubView(view);
    return view;
}

}  // namespace

TEST(UIWizardBuild, AnimatedSwitchesPlayTheirEventTextsWhenClicked)
{
    UController application;
    TestController controller;
    auto* power = new UIntValue(0, 1);
    controller.addValue("power", power);
    // Four cases on one value: event texts alone, event texts with an icon, no event texts, and an
    // event text on a switch with a title. "blend" and "rotate" are found without this test
    // registering them; the mouse-up text matches no animation.
    Builder builder(R"(<switch name="power" bitmap="strip" style="onoff immediate" onSwitchon="blend"
                               onSwitchoff="rotate" onMouseup="no such animation" size="0,0,20,20"/>
                       <switch name="power" bitmap="strip" icon="icon" onSwitchon="blend" size="30,0,20,20"/>
                       <switch name="power" bitmap="strip" style="onoff immediate" size="60,0,20,20"/>
                       <switch name="power" title="Go" bitmap="strip" onSwitchon="blend" size="90,0,40,20"/>)",
                    "size=\"0,0,400,300\"", R"(<bitmap name="strip" path="strip.png"/><bitmap name="icon" path="i.png"/>)");
    // The pictures go in between making the builder, which creates the wizard and its bitmap
    // entries, and build(), where the switches pick up their bitmaps.
    UDIBitmap* strip = setPicture(builder.wizard, "strip", 20, 40);
    UDIBitmap* icon = setPicture(builder.wizard, "icon", 8, 8);
    UView* root = builder.build(&controller);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->countSubViews(), 4);
    UIEventCollection* events = UIEventCollection::getGlobal();
    ASSERT_NE(events, nullptr);

    // The animated switch draws its bitmap through a wrapper; the text that
    // names nothing attaches nothing.
    auto* animatedSwitch = static_cast<USwitch*>(subView(root, 0));
    ASSERT_TRUE(animatedSwitch->isA("USwitch"));
    // The wrapper class is checked first because the cast on the next line checks nothing itself.
    ASSERT_TRUE(animatedSwitch->getImage()->isA("UAnimatedBitmap"));
    auto* animated = static_cast<UAnimatedBitmap*>(animatedSwitch->getImage());
    EXPECT_EQ(animated->getSource(), strip);
    UIEventEntry* entry = events->getEntry(animatedSwitch);
    ASSERT_NE(entry, nullptr);
    // Goes through every event and not just the two expected ones, so a handler stored under the
    // wrong event, or one made for the unknown mouse-up text, fails the test.
    for (int32 event = 0; event < UIEventEntry::kEventCount; ++event)
    {
        const bool attached = event == UIEventCollection::kOnSwitchOn || event == UIEventCollection::kOnSwitchOff;
        EXPECT_EQ(entry->getHandler(event) != nullptr, attached) << event;
    }
    auto* on = static_cast<UAnimationExecutor*>(entry->getHandler(UIEventCollection::kOnSwitchOn));
    auto* off = static_cast<UAnimationExecutor*>(entry->getHandler(UIEventCollection::kOnSwitchOff));
    // The handler must drive the same wrapper the switch draws, or the animation would run without
    // being seen.
    EXPECT_EQ(on->getBitmap(), animated);

    // A click on starts "onSwitchon"; the click off stops it at once.
    animatedSwitch->onMouseDown(UPoint(5, 5));
    EXPECT_EQ(power->getValue(), 1);
    EXPECT_EQ(entry->getRunning(), on);
    EXPECT_TRUE(on->getAnimation()->isRunning());
    EXPECT_EQ(animated->getAnimation(), on->getAnimation());
    animatedSwitch->onMouseDown(UPoint(5, 5));
    EXPECT_EQ(power->getValue(), 0);
    // The order matters to the user: the "on" animation must have ended by the time the "off" one
    // takes over the wrapper, as both draw through the same bitmap.
    EXPECT_FALSE(on->getAnimation()->isRunning());
    EXPECT_EQ(entry->getRunning(), off);
    EXPECT_EQ(animated->getAnimation(), off->getAnimation());
    // The second click left this animation running; it is stopped here, before the views it draws
    // in are released further down.
    off->stop(true);

    // With an icon the icon is wrapped, the switch keeps its bitmap.
    auto* iconSwitch = static_cast<UIconSwitch*>(subView(root, 1));
    ASSERT_TRUE(iconSwitch->isA("UIconSwitch"));
    EXPECT_EQ(iconSwitch->getImage(), strip);
    ASSERT_NE(events->getEntry(iconSwitch), nullptr);
    auto* iconHandler = static_cast<UAnimationExecutor*>(events->getEntry(iconSwitch)->getHandler(4));
    EXPECT_EQ(iconHandler->getBitmap()->getSource(), icon);

    // Without event texts, or with a title, the switch takes no handlers.
    EXPECT_EQ(static_cast<USwitch*>(subView(root, 2))->getImage(), strip);
    EXPECT_EQ(events->getEntry(subView(root, 2)), nullptr);
    EXPECT_EQ(events->getEntry(subView(root, 3)), nullptr);

    // The entries go with their views.
    builder.root->release();
    builder.root = nullptr;
    // The switch is gone by now; its old address serves only as the key for the lookup and is not
    // called through.
    EXPECT_EQ(events->getEntry(animatedSwitch), nullptr);
}

TEST(UIWizardBuild, TickersTablesPanesAndCustomViewsTakeWhatTheirElementsSay)
{
    UController application;
    TestController controller;
    auto* level = new UIntValue(0, 3);
    auto* mode = new UIntValue(0, 1);
    auto* table = new UMatrixValue;
    controller.addValue("level", level);
    controller.addValue("tickmode", mode);
    controller.addValue("news", new UStringValue("breaking"));
    controller.addValue("table", table);
    // Nine elements, of which seven become views. The graphics element and the second matrix drop
    // out, so the positions used below are: tickers 0 and 1, the table 2, the custom view 3, the
    // expandable 4 and the panes 5 and 6.
    Builder builder(R"(<scrolldisplay name="news" bitmapfont="digits" modeval="tickmode" step="3" distance="25"
                                      rate="40" size="0,0,100,12"/>
                       <scrolldisplay name="news" step="2" size="0,20,100,12"/>
                       <graphics script="no such script" size="0,40,50,50"/>
                       <matrix name="table" size="0,100,200,100">
                         <columns name="level" style="move sort">
                           <column name="name" title="Name" width="80" style="text edit"/>
                           <column name="level" title="Level" width="40" minwidth="20" style="counter"/>
                           <column name="icon" width="16" style="bitmap" bitmap="strip"/>
                         </columns>
                       </matrix>
                       <matrix name="level" size="0,0,20,20"/>
                       <customview name="Plain" spacing="4,5,6,7" size="200,0,100,100"/>
                       <expandable id="side" title="More" size="200,100,100,20"/>
                       <multipane name="level" size="200,150,100,100"><view title="a" size="0,0,10,10"/>
                         <view title="b" size="0,0,10,10"/></multipane>
                       <multipane name="level" style="hideFrame" size="200,150,100,100"><view title="a" size="0,0,10,10"/>
                         <view title="b" size="0,0,10,10"/></multipane>)",
                    "size=\"0,0,400,300\"",
                    R"(<bitmap name="strip" path="strip.png"/><bitmap name="font" path="font.png"/>
                       <bitmapfont name="digits" bitmap="font" chars="0123456789" columns="10"/>
                       <customsettings name="Plain"><customitem name="B"/></customsettings>)");
    UDIBitmap* strip = setPicture(builder.wizard, "strip", 16, 16);
    // The font has ten characters in ten columns, so a picture of 40 by 4 leaves 4 by 4 for each
    // digit.
    setPicture(builder.wizard, "font", 40, 4);
    UView* root = builder.build(&controller);
    ASSERT_NE(root, nullptr);
    // The graphics view without its script and the matrix without a matrix
    // value build nothing.
    ASSERT_EQ(root->countSubViews(), 7);

    // Tickers: the skin's step, distance and rate, the timer at that rate,
    // the bound mode value, the bitmap font only where named.
    auto* bitmapTicker = static_cast<UScrollDisplay*>(subView(root, 0));
    ASSERT_TRUE(bitmapTicker->isA("UScrollDisplay"));
    EXPECT_TRUE(bitmapTicker->getDefinition()->isA("UBitmapScrollDisplayDef"));
    EXPECT_EQ(bitmapTicker->getStep(), 3);
    EXPECT_EQ(bitmapTicker->getGap(), 25);
    EXPECT_EQ(bitmapTicker->getRate(), 40);
    EXPECT_TRUE(bitmapTicker->isRunning());
    EXPECT_EQ(bitmapTicker->getValue(), controller.findValue("news"));
    // The ticker shows the new mode straight away, without the delivery of deferred changes that
    // the panes below need.
    mode->setValue(1);
    EXPECT_EQ(bitmapTicker->getMode(), 1);
    auto* plainTicker = static_cast<UScrollDisplay*>(subView(root, 1));
    ASSERT_TRUE(plainTicker->isA("UScrollDisplay"));
    EXPECT_FALSE(plainTicker->getDefinition()->isA("UBitmapScrollDisplayDef"));
    EXPECT_EQ(plainTicker->getStep(), 2);
    // No rate attribute was given, so the rate stays 0, in contrast to the 40 of the first ticker.
    EXPECT_EQ(plainTicker->getRate(), 0);

    // The table: one column per "column" in both the list and the value's
    // data source, sorted by the column the "columns" element names.
    auto* matrix = static_cast<UMatrixView*>(subView(root, 2));
    ASSERT_TRUE(matrix->isA("UMatrixView"));
    EXPECT_EQ(matrix->getFrame(), URect(0, 100, 200, 200));
    // The view must work on the value's own definition. The cells checked through the table value
    // further down are then the ones the view shows.
    EXPECT_EQ(matrix->getMatrixDef(), table->getDefinition());
    UColumnList* columns = matrix->getColumnList();
    ASSERT_EQ(columns->getCount(), 3);
    // Masks the flags first, so other bits the list may set do not matter; only "move" and "sort"
    // from the style are checked.
    EXPECT_EQ(columns->getFlags() & (UColumnList::kMove | UColumnList::kSort), UColumnList::kMove | UColumnList::kSort);
    EXPECT_EQ(columns->getColumn(0)->width, 80);
    EXPECT_EQ(columns->getColumn(1)->minWidth, 20);
    // The sorting column is given as a column's number, not as its position, so the expected one
    // is read from the "level" column at position 1.
    EXPECT_EQ(columns->getSortingColumn(), columns->getColumn(1)->number);
    UPlugMatrixDef* cells = table->getDefinition();
    ASSERT_EQ(cells->getColumnCount(), 3);
    EXPECT_EQ(cells->getColumn(0)->getName(), FString("name"));
    EXPECT_EQ(cells->getColumn(0)->getFlags(), UPlugColDef::kText | UPlugColDef::kEdit);
    EXPECT_EQ(cells->getColumn(1)->getKind(), UPlugColDef::kCounter);
    EXPECT_EQ(cells->getColumn(2)->getBitmap(), strip);

    auto* custom = static_cast<UCustomView*>(subView(root, 3));
    ASSERT_TRUE(custom->isA("UCustomView"));
    // The four numbers of spacing="4,5,6,7" are the horizontal and vertical margin, then the
    // horizontal and vertical spacing. They all differ, so a mix-up of two would show.
    EXPECT_EQ(custom->hMargin, 4);
    EXPECT_EQ(custom->vMargin, 5);
    EXPECT_EQ(custom->hSpacing, 6);
    EXPECT_EQ(custom->vSpacing, 7);

    auto* expand = static_cast<UExpandView*>(subView(root, 4));
    ASSERT_TRUE(expand->isA("UExpandView"));
    EXPECT_EQ(expand->getId(), FString("side"));

    // Both kinds of panes follow the bound value.
    for (int32 index : {5, 6})
    {
        SCOPED_TRACE(index);
        // The two views are of different classes but are both handled through UTabRowView, which
        // has the pane count and the active pane.
        auto* panes = static_cast<UTabRowView*>(subView(root, index));
        ASSERT_EQ(panes->getPaneCount(), 2);
        level->setValue(1);
        // The panes learn of the new value through a deferred change, so it is delivered before
        // the active pane is read.
        FDependencies::instance()->deliverDeferredChanges();
        EXPECT_EQ(panes->getActivePane(), 1);
        // Both pane views follow the same value. Going back to 0 checks the way back and also lets
        // the second round start from pane 0, where setting 1 is a real change again.
        level->setValue(0);
        FDependencies::instance()->deliverDeferredChanges();
        EXPECT_EQ(panes->getActivePane(), 0);
    }
    // The style picks the class: without one the element makes a UMultiPane, with "hideFrame" a
    // UTabView.
    EXPECT_TRUE(subView(root, 5)->isA("UMultiPane"));
    EXPECT_TRUE(subView(root, 6)->isA("UTabView"));
}

TEST(UIWizardBuild, TextFieldsAndRowsTakeTheirExtraAttributes)
{
    // The factory does not read bgcolor, so a colour found on such a field later was applied by
    // the wizard after the factory returned. The written return type is needed because the lambda
    // returns a UTextDisplay pointer while a factory returns UView.
    UIWizard::registerControlClass("BuildTestField", [](FControlNode* node, IController*) -> UView* {
        return new UTextDisplay(node->getRect(), 0, nullptr, "field", 0);
    });
    TestController controller;
    controller.addValue("level", new UIntValue(0, 10));
    // $u stands for the mutable element's setting inside its body, so units="$u" reaches the text
    // field as "dB".
    Builder builder(R"(<mutable variable="$u" setting="dB">
                         <text name="level" units="$u" bgcolor="#102030" size="0,0,60,20"/></mutable>
                       <optmenu name="level" popup-size="0,0,120,200" size="0,30,60,20"/>
                       <rowcol style="vertical" rowheight="24" size="0,60,50,100"/>
                       <control class="BuildTestField" bgcolor="#405060" size="100,0,60,20"/>
                       <control class="BuildTestField" bgcolor="no colour" size="100,30,60,20"/>)");
    UView* root = builder.build(&controller);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->countSubViews(), 5);
    auto* text = static_cast<UTextDisplay*>(subView(root, 0));
    EXPECT_EQ(text->getDisplayString(), FString("dB"));
    EXPECT_EQ(text->getBackgroundBrush()->getColor().getRGB(), 0x102030u);
    EXPECT_EQ(static_cast<UOptionMenu*>(subView(root, 1))->getPopupSize(), URect(0, 0, 120, 200));
    // The rowheight attribute ends up as the cell size of the vertical list.
    EXPECT_EQ(static_cast<URowColumn*>(subView(root, 2))->cellSize, 24);
    EXPECT_EQ(static_cast<UTextDisplay*>(subView(root, 3))->getBackgroundBrush()->getColor().getRGB(), 0x405060u);
    // A text that is no colour leaves the scheme's background.
    EXPECT_EQ(static_cast<UTextDisplay*>(subView(root, 4))->getBackgroundBrush(),
              &UScheme::getDefaultScheme()->getBrush(UScheme::kDataFieldBack));
}

TEST(UIWizardBuild, ATitleNamingAStringValueShowsThatValuesText)
{
    TestController controller;
    controller.addValue("level", new UIntValue(0, 1));
    controller.addValue("caption", new UStringValue("Hello"));
    // The titles cover three cases: the name of a string value, a text that names nothing, and the
    // name of a value that exists but holds a number.
    Builder builder(R"(<switch name="level" title="caption" size="0,0,60,30"/>
                       <switch name="level" title="Go" size="70,0,60,30"/>
                       <switch name="level" title="level" size="140,0,60,30"/>)");
    UView* root = builder.build(&controller);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->countSubViews(), 3);
    // Only a string value gives the text; any other title is shown as it stands.
    const char* shown[] = {"Hello", "Go", "level"};
    for (int32 i = 0; i < 3; ++i) {
        UView* view = subView(root, i);
        ASSERT_TRUE(view->isA("UTextSwitch")) << i;
        EXPECT_EQ(view->getName(), FString(shown[i]));
        // The title only affects the text. Even the switch showing "Hello" stays bound to the
        // value in its name attribute.
        EXPECT_EQ(static_cast<UControl*>(view)->getValue(), controller.findValue("level"));
    }
}

TEST(UIWizardBuild, SwitchesWithTheActionFlagCarryTheirCommand)
{
    TestController controller;
    controller.addValue("power", new UIntValue(0, 1));
    // The action text is split at the bar into category and name. Without a bar the whole text is
    // the category and the name is empty, as "Panic" shows.
    Builder builder(R"(<switch name="power" style="push action" action="Transport|Start" size="0,0,20,20"/>
                       <switch name="power" style="push action" action="Panic" size="30,0,20,20"/>
                       <switch name="power" style="push" action="Transport|Stop" size="60,0,20,20"/>)");
    UView* root = builder.build(&controller);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->countSubViews(), 3);
    GAction* start = static_cast<USwitchBase*>(subView(root, 0))->getCommand();
    ASSERT_NE(start, nullptr);
    EXPECT_STREQ(start->getCategory(), "Transport");
    EXPECT_STREQ(start->getName(), "Start");
    GAction* panic = static_cast<USwitchBase*>(subView(root, 1))->getCommand();
    ASSERT_NE(panic, nullptr);
    EXPECT_STREQ(panic->getCategory(), "Panic");
    // EXPECT_STREQ tells an empty string from null, so the name must be a real empty string.
    EXPECT_STREQ(panic->getName(), "");
    // Without the flag the text is not a command.
    EXPECT_EQ(static_cast<USwitchBase*>(subView(root, 2))->getCommand(), nullptr);
}

TEST(UIWizardBuild, PlayingImagesFollowTheirValueAndAnimationMode)
{
    TestController controller;
    controller.addValue("playing", new UIntValue(0, 1));
    // Both images use the same film strip; the first adds a value and an animation mode, the
    // second has neither and shows the defaults.
    Builder builder(R"(<image name="playing" bitmap="frames" style="animate" size="0,0,10,10">
                         <property name="animation-mode" value="once backward"/></image>
                       <image bitmap="frames" style="animate" size="20,0,10,10"/>)",
                    "size=\"0,0,400,300\"", R"(<bitmap name="frames" path="frames.png"/>)");
    auto* node = static_cast<FBitmapNode*>(builder.wizard->getDescription()->findBitmapNode("frames"));
    ASSERT_NE(node, nullptr);
    auto* source = new UDIBitmap(UPoint(10, 40), 32);
    auto* strip = new UFilmStrip(source, 4, 0, 50, 0);
    // The strip was made from the source and must keep it alive by itself from here on, as this
    // gives up the test's reference. The same goes for the strip once the node has it.
    source->release();
    node->setBitmap(strip);
    strip->release();
    // The build comes after the strip is set on the node, since the images take their frames from
    // the bitmap entry as they are made.
    UView* root = builder.build(&controller);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->countSubViews(), 2);
    auto* bound = static_cast<UAnimatedImage*>(subView(root, 0));
    ASSERT_TRUE(bound->isA("UAnimatedImage"));
    EXPECT_EQ(bound->getCondition(), controller.findValue("playing"));
    ASSERT_NE(bound->getAnimation(), nullptr);
    // Only the low byte is compared, and it must equal the backward flag exactly. "once" therefore
    // adds no bit there; it shows in the default flag of the second image being absent.
    EXPECT_EQ(bound->getAnimation()->getFlags() & 0xFF, UAnimation::kBackward);
    // Without the property the image keeps its looping default.
    auto* plain = static_cast<UAnimatedImage*>(subView(root, 1));
    ASSERT_NE(plain->getAnimation(), nullptr);
    // Without a name there is no value to follow, so the condition is null though the animation
    // itself exists.
    EXPECT_EQ(plain->getCondition(), nullptr);
    EXPECT_EQ(plain->getAnimation()->getFlags() & 0xFF, 0x1);
}
