// Extensible views: the four sides with and without "resize", the
// separator with "remember-ext" and "reset-sep", the stored state, and a
// view growing inside a row/column.
#include <gtest/gtest.h>

#include "archive/FAttributes.h"
#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "gui/controls/USeparatorView.h"
#include "gui/layout/LayoutTestSupport.h"
#include "gui/layout/URowColumn.h"
#include "gui/layout/UExtensibleView.h"
#include "gui/values/IController.h"
#include "gui/values/UIntValue.h"
#include "skin/UIWizard.h"

using namespace layouttest;

namespace {

// The fixture holds this controller as a plain member, so release() only counts down and never
// deletes. The count starts at 1 for the fixture's own hold; a view that returns what it took
// leaves it at 1 again. The ids of received messages are kept in order, so a test can look at the
// last one.
class ExtensionController : public IController
{
public:
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }
    int32 notify(FMessage* message) override
    {
        heard.emplace_back(message->getID());
        return 1;
    }
    // Supplies no values by name, so a view under test can only depend on a value handed to it
    // directly.
    UValue* findValue(const char*) override { return nullptr; }
    int32 references = 1;
    std::vector<std::string> heard;
};

// Value changes reach their dependents through a deferred queue. Running it here makes a view
// react to setValue() before the next check reads the view.
void deliverExtensionChanges()
{
    FDependencies::instance()->deliverDeferredChanges();
}

// Searches the direct sub-views only and returns the first separator, or null if there is none.
// The class test comes before the cast, which makes the static_cast valid.
USeparatorView* separatorOf(UExtensibleView& view)
{
    for (UView* sub = view.getFirstSubView(); sub; sub = view.getNextSubView(sub))
        if (sub->isKindOf("USeparatorView"))
            return static_cast<USeparatorView*>(sub);
    return nullptr;
}

}  // namespace

class UExtensibleViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda reads the two size members when it is called, not when it is registered. A
        // test can therefore change them at any point before extend() and get an extension of that
        // size.
        UIWizard::registerTemplate("extension", [this](IController*) {
            ++built;
            return static_cast<UView*>(new UView(URect(0, 0, extensionWidth, extensionHeight)));
        });
    }
    // The registered lambda captures this fixture, so it has to be replaced before the fixture
    // goes away, or a later lookup would call into a dead object.
    void TearDown() override { UIWizard::registerTemplate("extension", nullptr); }
    // The base is passed in as 1 by 1. Any other base size in the expectations was therefore set
    // by the view, not by the test.
    UExtensibleView* make(int32 options, UIntValue* value = nullptr, const URect& frame = URect(0, 0, 300, 200))
    {
        return new UExtensibleView(frame, value, options, new UView(URect(0, 0, 1, 1)), &controller, "extension");
    }
    ExtensionController controller;
    int32 extensionWidth = 100;
    int32 extensionHeight = 250;
    int built = 0;
};

// The extension is 100 by 250 and the view 300 by 200. On the right the width becomes 300 + 100 =
// 400 and the height rises to the larger 250. At the bottom the height becomes 200 + 250 = 450,
// and the width stays 300 because 100 is smaller.
TEST_F(UExtensibleViewTest, ResizeGrowsTheViewAndClosingBringsItBack)
{
    struct Case
    {
        int32 side;
        const char* grown;
        const char* base;
        const char* extension;
    };
    const Case cases[] = {
        {UExtensibleView::kRight, "0,0,400,250", "0,0,300,250", "300,0,400,250"},
        {UExtensibleView::kLeft, "0,0,400,250", "100,0,400,250", "0,0,100,250"},
        {UExtensibleView::kBottom, "0,0,300,450", "0,0,300,200", "0,200,300,450"},
        {UExtensibleView::kTop, "0,0,300,450", "0,250,300,450", "0,0,300,250"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.side);
        UExtensibleView* view = make(c.side | UExtensibleView::kResize);
        view->extend();
        EXPECT_EQ(rectText(view->getFrame()), c.grown);
        EXPECT_EQ(rectText(view->getBaseView()->getFrame()), c.base);
        ASSERT_NE(view->findExtension(), nullptr);
        EXPECT_EQ(rectText(view->findExtension()->getFrame()), c.extension);
        EXPECT_EQ(controller.heard.back(), "View Added");
        view->retract();
        // The height had grown from 200 to 250 for the left and right sides, so closing must undo
        // the size across the extension as well as the size along it.
        EXPECT_EQ(rectText(view->getFrame()), "0,0,300,200") << "the across size from baseDefSize";
        EXPECT_EQ(view->countSubViews(), 1);
        EXPECT_EQ(controller.heard.back(), "Reset State");
        view->release();
    }
    // Four views have come and gone by now, so a reference one of them failed to give back would
    // show here.
    EXPECT_EQ(controller.references, 1);
}

// The frame stays 300 wide, so an extension of 100 leaves the base 200. One of 350 does not fit:
// the base keeps 10 pixels and the extension is cut to the remaining 290.
TEST_F(UExtensibleViewTest, WithoutResizeTheExtensionTakesRoomFromTheBase)
{
    struct Case
    {
        int32 options;
        int32 width;
        const char* base;
        const char* extension;
    };
    const Case cases[] = {
        {UExtensibleView::kRight, 100, "0,0,200,200", "200,0,300,200"},
        {UExtensibleView::kRight, 350, "0,0,10,200", "10,0,300,200"},
        {UExtensibleView::kLeft, 350, "290,0,300,200", "0,0,290,200"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        extensionWidth = c.width;
        UExtensibleView* view = make(c.options);
        view->extend();
        EXPECT_EQ(rectText(view->getFrame()), "0,0,300,200");
        EXPECT_EQ(rectText(view->getBaseView()->getFrame()), c.base);
        EXPECT_EQ(rectText(view->findExtension()->getFrame()), c.extension);
        view->release();
    }
}

TEST_F(UExtensibleViewTest, InvLetsTheExtensionStretch)
{
    // Must be set before extend(), which is when the template builds the extension.
    extensionHeight = 50;
    UExtensibleView* view = make(UExtensibleView::kBottom | UExtensibleView::kInv);
    view->extend();
    // The size modes are compared as whole words, so one flag too many fails as surely as one
    // missing.
    EXPECT_EQ(view->getBaseView()->getSizeMode(), 0x700u);
    EXPECT_EQ(view->findExtension()->getSizeMode(), 0xf00u);
    view->release();
}

TEST_F(UExtensibleViewTest, TheValueDrivesItAndExtendsOnlyOnce)
{
    auto* value = new UIntValue(0, 1);
    UExtensibleView* view = make(UExtensibleView::kRight, value);
    EXPECT_EQ(view->countSubViews(), 1);
    value->setValue(1);
    deliverExtensionChanges();
    // A second update while the value is still on must not build another extension; the build
    // count of 1 and the two sub-views prove it.
    view->update(value, 1);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(view->countSubViews(), 2);
    value->setValue(0);
    deliverExtensionChanges();
    EXPECT_EQ(view->countSubViews(), 1);
    view->release();
    // Only the test's own reference is left, so the view has let go of the value.
    EXPECT_EQ(value->getRefCount(), 1);
    value->release();

    // The value is already on when the view is constructed, yet without a controller only the base
    // appears.
    auto* on = new UIntValue(0, 1);
    on->setValue(1);
    auto* noController = new UExtensibleView(URect(0, 0, 300, 200), on, UExtensibleView::kRight,
                                             new UView(URect(0, 0, 1, 1)), nullptr, "extension");
    EXPECT_EQ(noController->countSubViews(), 1) << "nothing to build with";
    // This view plays the part of an extension, to show that turning the value off clears whatever
    // stands beside the base, whoever added it.
    noController->addSubView(new UView(URect(0, 0, 5, 5)));
    on->setValue(0);
    deliverExtensionChanges();
    EXPECT_EQ(noController->countSubViews(), 1) << "turning off still removes what is beside the base";
    noController->release();
    on->release();
}

TEST_F(UExtensibleViewTest, RemembersTheExtensionsSizeAndResetsItOnRequest)
{
    UExtensibleView* view = make(UExtensibleView::kRight | UExtensibleView::kSeparator |
                                 UExtensibleView::kRememberExt | UExtensibleView::kResetSep);
    view->extend();
    USeparatorView* separator = separatorOf(*view);
    ASSERT_NE(separator, nullptr);
    EXPECT_NE(separator->getStyle() & USeparatorView::kResetDoubleClick, 0);
    // The width is read back instead of assumed to be 100, because the separator shares the room.
    // The later checks compare against this measured value.
    const int32 first = view->findExtension()->getFrame().getWidth();
    int32 defSize = 0;
    ASSERT_TRUE(view->getAttributes().getInt("defSize", defSize));
    EXPECT_EQ(defSize, first);

    // Stands in for a drag by the user. The test requires only that the width changes, not by how
    // much.
    separator->moveBy(-60, true);
    const int32 dragged = view->findExtension()->getFrame().getWidth();
    ASSERT_NE(dragged, first);
    // Closing saves the current width as "lastExtendedSize" and drops "defSize". The next extend()
    // uses the saved width up and removes it, so the two attributes describe different phases of
    // the view.
    view->retract();
    int32 last = 0;
    EXPECT_TRUE(view->getAttributes().getInt("lastExtendedSize", last));
    EXPECT_EQ(last, dragged);
    EXPECT_FALSE(view->getAttributes().contains("defSize"));
    view->extend();
    EXPECT_EQ(view->findExtension()->getFrame().getWidth(), dragged) << "back to the remembered size";
    EXPECT_FALSE(view->getAttributes().contains("lastExtendedSize"));

    FMessage reset("Reset Position");
    // The separator is looked up again because the one found earlier belonged to the extension
    // that retract() closed.
    reset.setObjectAttr("Separator", separatorOf(*view), 0);
    EXPECT_EQ(view->notify(&reset), 1);
    EXPECT_EQ(view->findExtension()->getFrame().getWidth(), first) << "back to the default size";
    view->release();
}

TEST_F(UExtensibleViewTest, StoresTheFramesWithoutASeparator)
{
    extensionWidth = 100;
    UExtensibleView* view = make(UExtensibleView::kRight);
    view->extend();
    FAttributes stored;
    EXPECT_TRUE(view->storeAttributes(stored));
    EXPECT_TRUE(stored.contains("BaseViewRect"));
    EXPECT_TRUE(stored.contains("ExtendedViewRect"));
    // Moves the base away from its stored place, so the restore has something to correct. The
    // expected width of 200 is the 300 of the view less the 100 of the extension.
    view->getBaseView()->setFrame(URect(0, 0, 50, 200), false);
    EXPECT_TRUE(view->restoreAttributes(stored));
    EXPECT_EQ(rectText(view->getBaseView()->getFrame()), "0,0,200,200");
    view->release();
}

TEST_F(UExtensibleViewTest, GrowingInsideARowColumnKeepsItsPlace)
{
    auto* column = new URowColumn(URect(0, 0, 500, 600), 0);
    auto* above = new UView(URect(0, 0, 300, 20));
    UExtensibleView* view = make(UExtensibleView::kBottom | UExtensibleView::kResize);
    auto* below = new UView(URect(0, 0, 300, 20));
    column->addSubView(above);
    column->addSubView(view);
    column->addSubView(below);
    // Setting the height after make() still counts, since the extension is built in extend(). The
    // view then grows to 200 + 50 = 250.
    extensionHeight = 50;
    view->extend();
    // The view must keep its index between its two neighbours while it grows, or the column would
    // lay it out in another order.
    EXPECT_EQ(column->indexOfSubView(view), 1);
    EXPECT_EQ(view->getFrame().getHeight(), 250);
    EXPECT_GE(below->getFrame().top, view->getFrame().bottom) << "the column laid out below the grown view";
    // Releasing the column is enough, as it owns the three views added to it.
    column->release();
}

TEST_F(UExtensibleViewTest, OptionWordsAndAMissingTemplate)
{
    // Both the bar and the space separate option words, and they can be mixed in one string.
    EXPECT_EQ(UExtensibleView::parseOptions("right|resize remember-ext reset-sep"),
              UExtensibleView::kRight | UExtensibleView::kResize | UExtensibleView::kRememberExt |
                  UExtensibleView::kResetSep);
    auto* view = new UExtensibleView(URect(0, 0, 300, 200), nullptr, UExtensibleView::kRight,
                                     new UView(URect(0, 0, 1, 1)), &controller, "no such template");
    // The controller exists but the name is unknown, so the view is left with its base alone.
    view->extend();
    EXPECT_EQ(view->countSubViews(), 1);
    EXPECT_NE(view->getFlags() & UView::kPersistent, 0u);
    view->release();
    auto* empty = new UExtensibleView(URect(0, 0, 0, 0), nullptr, UExtensibleView::kLeft | UExtensibleView::kResize,
                                      nullptr, &controller, "extension");
    // With a null base both calls must return without touching anything, even though the template
    // could be built.
    empty->extend();
    empty->retract();
    EXPECT_EQ(empty->countSubViews(), 0) << "no base: nothing happens";
    empty->release();
}
