// The registries of the view, control and scheme classes skins name.
#include <gtest/gtest.h>

#include "gui/graphics/UScheme.h"
#include "gui/views/UView.h"
#include "skin/FControlNode.h"
#include "skin/UIWizard.h"

namespace {

// Registers classes by name in UIWizard's static registries, then checks what lookup and creation
// by name give back. The three factories make views that differ in name and size, so a test can
// tell from a view which factory made it. No test here takes a registration back, so each one uses
// names of its own.
UView* makeFirst(FControlNode*, IController*)
{
    return new UView(URect(0, 0, 1, 1), "first");
}

UView* makeSecond(FControlNode*, IController*)
{
    return new UView(URect(0, 0, 2, 2), "second");
}

UView* makeView(FViewNode*, IController*)
{
    return new UView(URect(0, 0, 3, 3), "registered");
}

}  // namespace

TEST(UViewClass, TheFirstRegistrationOfANameWins)
{
    EXPECT_TRUE(UIWizard::registerControlClass("TestTwice", makeFirst));
    // A taken name still answers true, but the first function stays in place: the view created
    // below is called "first", not "second".
    EXPECT_TRUE(UIWizard::registerControlClass("TestTwice", makeSecond));
    EXPECT_TRUE(UIWizard::isControlClass("TestTwice"));
    FControlNode node;
    UView* view = UIWizard::createControl("TestTwice", &node, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getName(), FString("first"));
    // The created view comes with a reference that the caller must release.
    view->release();
    EXPECT_EQ(UIWizard::createControl("NoSuchClassHere", &node, nullptr), nullptr);
}

TEST(UViewClass, EachRegistryAnswersOnlyItsOwnNames)
{
    // The registry keeps the scheme to the end of the program.
    static UScheme* scheme = new UScheme;
    EXPECT_TRUE(UIWizard::registerViewClass("TestViewClass", makeView));
    EXPECT_TRUE(UIWizard::registerSchemeClass("TestScheme", scheme));
    EXPECT_TRUE(UIWizard::isViewClass("TestViewClass"));
    EXPECT_FALSE(UIWizard::isControlClass("TestViewClass"));
    EXPECT_FALSE(UIWizard::isSchemeClass("TestViewClass"));
    EXPECT_EQ(UIWizard::findSchemeClass("TestScheme"), scheme);
    EXPECT_EQ(UIWizard::findSchemeClass(""), nullptr);
    EXPECT_EQ(UIWizard::findSchemeClass(nullptr), nullptr);
    // An empty name or a null function is refused with false.
    EXPECT_FALSE(UIWizard::registerViewClass("", makeView));
    EXPECT_FALSE(UIWizard::registerControlClass("NoFunction", nullptr));
}

TEST(UViewClass, EntriesAreRuntimeClassesOfTheirOwnNames)
{
    UViewClass entry("name", makeView);
    EXPECT_STREQ(entry.getClassName(), "UViewClass");
    EXPECT_TRUE(entry.isKindOf("CmILink"));
    CmObject* copy = entry.clone();
    auto* cloned = static_cast<UViewClass*>(copy);
    EXPECT_STREQ(cloned->getName(), "name");
    EXPECT_EQ(cloned->getCreateFunction(), &makeView);
    // The clone has its own reference, apart from the entry on the stack.
    copy->release();
}
