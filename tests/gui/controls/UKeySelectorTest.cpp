/*
 * Checks selecting list items by typing their first letters. The selector asks its owner for the
 * current item, steps through the others in a ring and reports the result with selectItem. While a
 * search is open it sits among the controller's idle handlers, which is where it notices that
 * typing has paused. The tests therefore move the clock and run the idle handlers by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UKeySelector.h"
#include "gui/views/UKeyCode.h"

using namespace controltest;
namespace tp = tw::platform;

namespace {

// Items in a ring with a current one; logs every call of the walk.
class Items : public IKeySelector
{
public:
    explicit Items(std::vector<std::string> texts) : texts(std::move(texts)) {}
    // The walk starts at the current item, not at index 0, so where a search ends depends on the
    // selection before it.
    const char* getFirstItem(int32& index, void*& context) override
    {
        log.push_back("first");
        context = nullptr;
        if (noText)
            return nullptr;
        index = current;
        return texts[size_t(index)].c_str();
    }
    const char* getNextItem(int32& index, void*) override
    {
        // Wraps from the last item to the first, so this never reports an end; the walk has to
        // notice by itself that it has come round.
        index = (index + 1) % int32(texts.size());
        return texts[size_t(index)].c_str();
    }
    void selectItem(int32 index, void*) override
    {
        log.push_back("select " + std::to_string(index));
        // A result of -1 is logged but leaves the selection where it was.
        if (index >= 0)
            current = index;
    }
    std::string currentText() const { return texts[size_t(current)]; }

    std::vector<std::string> texts;
    std::vector<std::string> log;
    int32 current = 0;
    bool noText = false;
};

class KeySelectorTest : public ControlFixture
{
protected:
    static UKeyCode letter(char c, uint8 modifiers = 0) { return UKeyCode(c, 0, modifiers); }
    // Moving the clock is not enough: the search is closed from the idle call, so both steps are
    // needed.
    void pause(double seconds)
    {
        tp::HeadlessWindowing::advanceClock(seconds);
        controller->onIdle();
    }
};

TEST_F(KeySelectorTest, RepeatedLettersStepAndPausesStartAnew)
{
    Items items({"apple", "Banana", "blue", "cherry"});
    UKeySelector selector(&items);
    EXPECT_TRUE(selector.onKey(letter('b')));
    EXPECT_EQ("Banana", items.currentText());
    EXPECT_EQ(1, controller->countIdleHandlers());
    // "bb" matches nothing: the selection stays, the typed text too.
    EXPECT_FALSE(selector.onKey(letter('b')));
    EXPECT_EQ("Banana", items.currentText());
    EXPECT_EQ("select -1", items.log.back());
    EXPECT_EQ(1u, selector.getTyped().getFillSize());
    // Half a second leaves the search open, while 1.1 seconds in total closes it.
    pause(0.5);
    EXPECT_TRUE(selector.isSearching());
    pause(0.6);
    EXPECT_FALSE(selector.isSearching());
    EXPECT_EQ(0, controller->countIdleHandlers());
    // A new search looks past the current item first, so the same letter moves from "Banana" to
    // "blue". The upper-case letter finds the lower-case text.
    EXPECT_TRUE(selector.onKey(letter('B')));
    EXPECT_EQ("blue", items.currentText());
    pause(1.1);
    // From "blue" the ring runs through "cherry" and "apple" back to "Banana".
    EXPECT_TRUE(selector.onKey(letter('b')));
    EXPECT_EQ("Banana", items.currentText());
}

TEST_F(KeySelectorTest, FurtherLettersNarrowFromTheCurrentItem)
{
    Items items({"apple", "Banana", "blue", "cherry"});
    UKeySelector selector(&items);
    ASSERT_TRUE(selector.onKey(letter('b')));
    // Typed text is now "bl", which "Banana" no longer matches, so the walk goes on to "blue".
    EXPECT_TRUE(selector.onKey(letter('l')));
    EXPECT_EQ("blue", items.currentText());
    // "blu" still matches the current item: reported as -1, still handled.
    EXPECT_TRUE(selector.onKey(letter('u')));
    EXPECT_EQ("select -1", items.log.back());
    EXPECT_EQ("blue", items.currentText());
}

TEST_F(KeySelectorTest, KeysThatTakeNoPartEndTheSearch)
{
    struct Case
    {
        const char* what;
        UKeyCode key;
    };
    const Case cases[] = {
        {"command", UKeyCode('b', 0, UKeyCode::kCommand)},
        {"arrow", UKeyCode(0, 61, 0)},
        {"tab", UKeyCode('\t', 0, 0)},
        {"high bit", UKeyCode(char(0xE9), 0, 0)},
    };
    for (const Case& c : cases) {
        Items items({"apple", "Banana", "blue"});
        UKeySelector selector(&items);
        ASSERT_TRUE(selector.onKey(letter('b')));
        // A false answer leaves the key to others, and the open search is dropped along with its
        // idle handler.
        EXPECT_FALSE(selector.onKey(c.key)) << c.what;
        EXPECT_FALSE(selector.isSearching()) << c.what;
        EXPECT_EQ(0, controller->countIdleHandlers()) << c.what;
    }
}

TEST_F(KeySelectorTest, AnOwnerWithoutTextEndsTheWalkAtOnce)
{
    Items items({"apple"});
    items.noText = true;
    UKeySelector selector(&items);
    EXPECT_FALSE(selector.onKey(letter('a')));
    // Without a first text there is no selectItem call either, not even with -1.
    EXPECT_EQ((std::vector<std::string>{"first"}), items.log);
    // A selector without an owner must refuse the key as well.
    UKeySelector orphan(nullptr);
    EXPECT_FALSE(orphan.onKey(letter('a')));
}

TEST_F(KeySelectorTest, ASearchingSelectorLeavesTheIdleHandlersWhenItGoes)
{
    Items items({"apple", "Banana"});
    {
        UKeySelector selector(&items);
        ASSERT_TRUE(selector.onKey(letter('b')));
        // The clone takes over the typed text but not the place among the idle handlers, so the
        // count stays at one.
        auto* copy = static_cast<UKeySelector*>(selector.clone());
        EXPECT_EQ(1u, copy->getTyped().getFillSize());
        EXPECT_EQ(1, controller->countIdleHandlers());  // the copy is not registered
        copy->release();
    }
    // The selector was destroyed in the middle of a search; a handler left behind would be called
    // on a dead object.
    EXPECT_EQ(0, controller->countIdleHandlers());
}

}  // namespace
