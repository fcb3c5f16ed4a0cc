/*
 * Checks how a textual name such as "ctrl:int:0:10:5" becomes a value with a range and a start,
 * and how such values are shared. Names starting with "ctrl" belong to one controller and last as
 * long as someone holds them. Names starting with "glob" are common to all controllers and stay in
 * the registry. Each successful look-up is paired with a release, which the lifetime checks depend
 * on.
 */
#include <gtest/gtest.h>

#include <climits>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UGuiValues.h"
#include "gui/values/IController.h"
#include "gui/values/UValue.h"

using namespace controltest;

namespace {

class NamedController : public IController
{
public:
    // Finds nothing, so this controller offers no value of its own for a name.
    UValue* findValue(const char*) override { return nullptr; }
};

}  // namespace

class UGuiValuesTest : public ControlFixture
{
};

TEST_F(UGuiValuesTest, NamesDescribeTheirValues)
{
    struct Case
    {
        const char* name;
        bool described;
        int32 min, max, value;
    };
    // Numbers that overflow stop at the int limits, text after the digits is dropped and a part
    // without digits counts as 0. In the row with "x" the minimum becomes INT_MAX, which then
    // lifts the maximum of 0 and the start up to itself.
    const Case cases[] = {
        {"ctrl:int:0:10:5", true, 0, 10, 5},
        {"ctrl:bool", true, 0, 1, 0},
        {"glob:bool:true", true, 0, 1, 1},
        {"ctrl:bool:yes", true, 0, 1, 0},
        {"ctrl: int : 1 : 9", true, 1, 9, 1},
        {"ctrl:int:-5:10", true, -5, 10, 0},  // 0 lies inside: the start
        {"ctrl:int:-8:-2", true, -8, -2, -2},  // 0 lies beyond: the nearer end
        {"ctrl:int", true, 0, 0, 0},
        {"ctrl:int::7:3", true, 0, 7, 3},
        {"ctrl:int:10:2:5", true, 10, 10, 10},  // a maximum below the minimum
        {"ctrl:int:-5:5:99", true, -5, 5, 5},    // an initial value beyond it
        {"ctrl:int:99999999999:x:-99999999999", true, INT_MAX, INT_MAX, INT_MAX},
        {"ctrl:int:-99999999999:12junk:4x", true, INT_MIN, 12, 4},
        {"ctrl:INT:1:2", false, 0, 0, 0},        // the default case mode is exact
        {"ctrl:float:1", false, 0, 0, 0},
        {"ctrl", false, 0, 0, 0},
        {"CTRL:bool", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"local:int:1:2", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        UValue* value = GuiValueDescription::createValue(c.name);
        ASSERT_EQ(value != nullptr, c.described) << c.name;
        // Names that describe nothing have passed the check above and have no value to look into.
        if (!value)
            continue;
        EXPECT_EQ(value->getMin(), c.min) << c.name;
        EXPECT_EQ(value->getMax(), c.max) << c.name;
        EXPECT_EQ(value->getValue(), c.value) << c.name;
        value->release();
    }
    EXPECT_EQ(GuiValueDescription::createValue(nullptr), nullptr);
}

TEST_F(UGuiValuesTest, ControllerValuesArePrivateAndLiveWithTheirControls)
{
    NamedController one, two;
    UValue* a = UGuiValues::lookup("ctrl:int:0:10:5", &one);
    UValue* b = UGuiValues::lookup("ctrl:int:0:10:5", &one);
    UValue* c = UGuiValues::lookup("ctrl:int:0:10:5", &two);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b) << "the same name for the same controller";
    EXPECT_NE(a, c) << "another controller has its own";
    // The spaces do not change the range or the start, but the name is compared as written, so
    // this is a separate value.
    UValue* other = UGuiValues::lookup("ctrl: int : 0 : 10 : 5", &one);
    EXPECT_NE(other, a) << "the same description, another identity";
    // Moves away from the start of 5, so that a surviving old value would show up in the last
    // comparison.
    a->setValue(8);
    a->release();
    b->release();
    c->release();
    other->release();
    deliver();
    UValue* fresh = UGuiValues::lookup("ctrl:int:0:10:5", &one);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getValue(), 5) << "once the last holder is gone it starts again";
    fresh->release();
    EXPECT_EQ(UGuiValues::lookup("ctrl:float:1", &one), nullptr);
}

TEST_F(UGuiValuesTest, GlobalValuesAreSharedAndKept)
{
    NamedController one, two;
    // The extra last part leaves the description alone and makes the name distinct, so the value
    // starts at its own initial state.
    UValue* a = UGuiValues::lookup("glob:bool:true:kept", &one);
    UValue* b = UGuiValues::lookup("glob:bool:true:kept", &two);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->getValue(), 1);
    a->setValue(0);
    a->release();
    b->release();
    deliver();
    // Found without a controller, as a global value is not tied to one.
    UValue* again = UGuiValues::lookup("glob:bool:true:kept", nullptr);
    EXPECT_EQ(again, a) << "kept after its controls are gone";
    EXPECT_EQ(again->getValue(), 0) << "with its state";
    again->release();
}

TEST_F(UGuiValuesTest, TheRegistryForgetsADyingControllerValue)
{
    // A registry of its own, so the counts start at zero whatever the static look-ups above have
    // left behind.
    UGuiValues registry;
    NamedController one;
    UValue* value = registry.getValue("ctrl:bool:true", &one);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(registry.countControllerValues(), 1);
    value->release();
    deliver();
    EXPECT_EQ(registry.countControllerValues(), 0);
    UValue* global = registry.getValue("glob:int:1:3:2", &one);
    EXPECT_EQ(registry.countGlobalValues(), 1);
    global->release();
}
