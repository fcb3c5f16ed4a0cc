/*
 * Checks how text values, string lists and recent lists behave under edits, storage and damaged
 * input. Owners and dependents are Recorders: an owner hears an edit at once, while a dependent
 * hears of a change after deliver() has run, so the place of that call matters. For streams,
 * stringForm builds the expected bytes by hand and the same bytes are fed to the reading side,
 * which holds writing and reading to one layout. Lists are compared as whole vectors through
 * entries(), so order and duplicates are part of the comparison.
 */
#include "gui/values/UStringValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "containers/CmArray.h"
#include "core/CmString.h"
#include "gui/GraphicsArchive.h"
#include "gui/values/ValueTestSupport.h"

using namespace valuetest;
using graphicstest::be32;
using graphicstest::Bytes;
using graphicstest::operator+;
using graphicstest::fieldsOf;
using graphicstest::readFields;

namespace {

using UStringValueTest = ValueTest;

// The loop has to stay below countStrings(), because getStringAt answers nullptr past the end and
// a std::string cannot be built from null.
std::vector<std::string> entries(const UStringListValue& list)
{
    std::vector<std::string> texts;
    for (int32 i = 0; i < list.countStrings(); ++i)
        texts.emplace_back(list.getStringAt(i));
    return texts;
}

// The text pointer is checked because building a std::string from null is undefined. Null and
// empty both come back as "", which is what an empty list is expected to show.
std::string selected(const UValue& value)
{
    FString text;
    value.getText(text);
    return text.text() ? text.text() : "";
}

// The string stream form: a length counting the NUL, then the characters.
Bytes stringForm(const std::string& text)
{
    // An empty text is the length 0 alone, with no NUL behind it. For "a" the length is 2 and the
    // bytes 'a' and 0 follow, six bytes in all.
    if (text.empty())
        return be32({0});
    Bytes bytes = be32({static_cast<int32>(text.size() + 1)});
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// The closing nullptr marks the end, since no count is passed along with the array.
const char* kABC[] = {"a", "b", "c", nullptr};

TEST_F(UStringValueTest, TextValueEditsTellTheOwnerEvenWithoutAChange)
{
    Recorder owner;
    Recorder dependent;
    UStringValue value;
    EXPECT_EQ(value.getValue(), 0);
    EXPECT_EQ(value.getFlags(), 0x201u);
    value.addDependent(&dependent);
    value.setController(&owner, 1);
    value.setText("name");
    EXPECT_EQ(value.getValue(), 1);
    // The same text again is still an edit to the owner, which makes two calls, while the
    // dependent gets one notice from the delivery that follows.
    value.setText("name");
    EXPECT_EQ(owner.count(1), 2);
    deliver();
    EXPECT_EQ(dependent.count(1), 1);
    value.setString("other");
    EXPECT_EQ(owner.count(1), 2) << "setString is the program's";
    value = "third";
    EXPECT_STREQ(value.getString().text(), "third");
    // Number and text are separate state: setText raised the value from 0 to 1, but putting it
    // back to 0 does not clear the text.
    value.setValue(0);
    EXPECT_STREQ(value.getString().text(), "third") << "the switch state leaves the text";

    UStringValue source("from");
    value.editFrom(&source);
    EXPECT_STREQ(value.getString().text(), "from");
    // editFrom takes the text over from another UStringValue; with a UIntValue as the source the
    // text stays as it was.
    UIntValue number(0, 10);
    value.editFrom(&number);
    EXPECT_STREQ(value.getString().text(), "from");
    value.removeDependent(&dependent);
}

TEST_F(UStringValueTest, TextValuePersistence)
{
    Recorder owner;
    UStringValue value("hello");
    EXPECT_EQ(fieldsOf(value), stringForm("hello"));
    UStringValue read("before");
    // The owner is attached before reading because a successful read is reported to it, once.
    read.setController(&owner, 1);
    EXPECT_TRUE(readFields(read, stringForm("after")));
    EXPECT_STREQ(read.getString().text(), "after");
    EXPECT_EQ(owner.count(1), 1);
    // A failed read must leave both the text and the owner alone, so the length has to be checked
    // before the old text is given up. For example, 20 is promised where two characters follow,
    // and 0x7FFFFFFF has nothing behind it.
    const Bytes damaged[] = {
        {},                                        // nothing at all
        {0, 0, 0},                                 // a short length
        be32({20}) + Bytes{'a', 'b'},              // a text that ends early
        be32({-5}),                                // a negative length
        be32({0x7FFFFFFF}),                        // an absurd length
    };
    for (const Bytes& bytes : damaged) {
        EXPECT_FALSE(readFields(read, bytes));
        EXPECT_STREQ(read.getString().text(), "after");
    }
    EXPECT_EQ(owner.count(1), 1);

    FAttributes attributes;
    value.storeAttributes(attributes);
    EXPECT_STREQ(attributes.getString("String"), "hello");
    EXPECT_TRUE(read.restoreAttributes(attributes));
    EXPECT_STREQ(read.getString().text(), "hello");
    // Attributes without a "String" entry make the restore fail, and the earlier text stays.
    FAttributes empty;
    EXPECT_FALSE(read.restoreAttributes(empty));
    EXPECT_STREQ(read.getString().text(), "hello");
}

TEST_F(UStringValueTest, ListSelectionAndEdits)
{
    Recorder owner;
    UStringListValue list(kABC);
    EXPECT_EQ(list.getFlags(), 0x203u);
    // A list's value is the index of its selected entry. It runs from 0 to the count less one, so
    // three entries give a maximum of 2.
    EXPECT_EQ(list.getValue(), 0);
    EXPECT_EQ(list.getMin(), 0);
    EXPECT_EQ(list.getMax(), 2);
    EXPECT_EQ(selected(list), "a");
    list.setController(&owner, 1);
    list.setText("b");
    EXPECT_EQ(list.getValue(), 1);
    EXPECT_EQ(owner.count(1), 1);
    // A text that matches no entry neither moves the selection nor reaches the owner.
    list.setText("x");
    EXPECT_EQ(list.getValue(), 1);
    EXPECT_EQ(owner.count(1), 1);
    list.selectString("b");
    EXPECT_EQ(owner.count(1), 1) << "already selected";
    list.selectString("c");
    EXPECT_EQ(owner.count(1), 2);

    // With no entries the maximum is 0 - 1 = -1, and the minimum and the value go to -1 with it,
    // so no index is valid.
    list.removeAllStrings();
    EXPECT_EQ(list.getValue(), -1);
    EXPECT_EQ(list.getMin(), -1);
    EXPECT_EQ(list.getMax(), -1);
    EXPECT_EQ(selected(list), "");
    list.setText("a");
    EXPECT_EQ(owner.count(1), 2) << "an empty list takes no text";
    // The first entry lifts the index from -1 to 0 and is thereby selected without a further call.
    list.addString("a");
    EXPECT_EQ(list.getValue(), 0);
    EXPECT_EQ(selected(list), "a");
}

TEST_F(UStringValueTest, ListEditing)
{
    UStringListValue list;
    const char* bd[] = {"b", "d", nullptr};
    list.addStrings(bd);
    list.addStringSorted("c");
    EXPECT_EQ(entries(list), (std::vector<std::string>{"b", "c", "d"}));
    // A plain list keeps duplicates, in contrast to the recent list further down.
    list.addStringSorted("b");
    EXPECT_EQ(entries(list), (std::vector<std::string>{"b", "b", "c", "d"}));
    list.addStringSorted("z");
    EXPECT_EQ(entries(list).back(), "z");

    UStringListValue ab;
    const char* texts[] = {"a", "b", nullptr};
    ab.addStrings(texts);
    // Prepending moves the entries up by one, so the index has to go from 1 to 2 to stay on "b".
    // In the empty list below it goes from -1 to 0, the one valid position.
    ab.setValue(1);
    ab.prependString("z");
    EXPECT_EQ(entries(ab), (std::vector<std::string>{"z", "a", "b"}));
    EXPECT_EQ(ab.getValue(), 2) << "b stays selected";
    UStringListValue empty;
    empty.prependString("only");
    EXPECT_EQ(empty.getValue(), 0) << "the index stays within the list";
    EXPECT_EQ(selected(empty), "only");

    UStringListValue three(kABC);
    // Replacing needs an existing index, 0 to 2 here. Inserting also accepts the count itself, so
    // 3 appends; with four entries then present, 5 lies past the end and is refused.
    EXPECT_FALSE(three.setStringAt(3, "x"));
    EXPECT_FALSE(three.setStringAt(-1, "x"));
    EXPECT_TRUE(three.setStringAt(1, "B"));
    EXPECT_TRUE(three.insertString(3, "d"));
    EXPECT_FALSE(three.insertString(5, "e"));
    EXPECT_FALSE(three.insertString(-1, "e"));
    EXPECT_EQ(entries(three), (std::vector<std::string>{"a", "B", "c", "d"}));
    EXPECT_TRUE(three.removeString(0));
    EXPECT_FALSE(three.removeString(7));
    // "B", "c" and "d" are left and have moved down by one, so "c" is now at 1 and index 3 is past
    // the end.
    EXPECT_EQ(three.getMax(), 2);
    EXPECT_EQ(three.indexOfString("c"), 1);
    EXPECT_TRUE(three.containsString("d"));
    EXPECT_FALSE(three.containsString("a"));
    EXPECT_EQ(three.getStringAt(3), nullptr);
    CmArray copies;
    // The array is set to own its entries before it is filled, so that what getStrings puts in
    // goes away with it.
    copies.setOwnership(CmContainer::kOwned);
    three.getStrings(copies);
    EXPECT_EQ(copies.getCount(), 3);
    EXPECT_NE(copies.at(0), nullptr);
}

TEST_F(UStringValueTest, RecentListsKeepTheNewestFirstAndOnce)
{
    URecentStringListValue recent;
    recent.setMaxRecent(3);
    for (const char* text : {"a", "b", "c"})
        recent.addString(text);
    EXPECT_EQ(entries(recent), (std::vector<std::string>{"c", "b", "a"}));
    // The limit is 3, so adding "d" drops "a", the oldest.
    recent.addString("d");
    EXPECT_EQ(entries(recent), (std::vector<std::string>{"d", "c", "b"}));
    // An entry already present is moved, not added: "b" goes from the last place to the front and
    // nothing is dropped.
    recent.addString("b");
    EXPECT_EQ(entries(recent), (std::vector<std::string>{"b", "d", "c"}));
    // A lower limit trims the list at once from the old end, and a negative one empties it.
    recent.setMaxRecent(1);
    EXPECT_EQ(entries(recent), (std::vector<std::string>{"b"}));
    recent.setMaxRecent(-4);
    EXPECT_EQ(recent.countStrings(), 0);

    // Components use the list face; the recent list's own addString applies.
    URecentStringListValue history;
    void* face = nullptr;
    // ASSERT, because face is dereferenced below. The query also takes a reference, which
    // release() gives back at the end; history lives on the stack, so its count has to be 1 again.
    ASSERT_EQ(history.queryInterface(IStringList::iid.bytes(), &face), 0);
    auto* list = static_cast<IStringList*>(face);
    list->addString("one");
    list->addString("two");
    // With a plain append the second "one" would make three entries instead of two.
    list->addString("one");
    EXPECT_EQ(list->countStrings(), 2);
    EXPECT_STREQ(list->getStringAt(0), "one");
    EXPECT_TRUE(list->containsString("two"));
    EXPECT_TRUE(list->setStringAt(1, "zwei"));
    EXPECT_TRUE(list->removeStringAt(0));
    EXPECT_FALSE(list->removeStringAt(4));
    list->clearStrings();
    EXPECT_EQ(list->countStrings(), 0);
    list->release();
    EXPECT_EQ(history.getRefCount(), 1);
}

TEST_F(UStringValueTest, ListArchivesAppendAndRefuseDamage)
{
    Recorder owner;
    UStringListValue source(kABC);
    const Bytes form = fieldsOf(source);
    EXPECT_EQ(form, be32({3}) + stringForm("a") + stringForm("b") + stringForm("c"));

    const char* xy[] = {"x", "y", nullptr};
    UStringListValue read(xy);
    read.setController(&owner, 1);
    // Reading appends to "x" and "y", and the owner hears once for the whole read, not once for
    // each of the three entries.
    EXPECT_TRUE(readFields(read, form));
    EXPECT_EQ(entries(read), (std::vector<std::string>{"x", "y", "a", "b", "c"}));
    EXPECT_EQ(read.getMax(), 4);
    EXPECT_EQ(owner.count(1), 1);

    // The third case holds one good text before the data runs out, and even that one must not turn
    // up in the list. The last two promise far more entries or characters than there are bytes.
    const Bytes damaged[] = {
        {},
        be32({-1}),
        be32({2}) + stringForm("only one"),
        be32({0x7FFFFFFF}) + stringForm("a"),
        be32({1}) + be32({1000000}),
    };
    for (const Bytes& bytes : damaged) {
        EXPECT_FALSE(readFields(read, bytes));
        EXPECT_EQ(read.countStrings(), 5) << "nothing is added from a damaged stream";
    }
    EXPECT_EQ(owner.count(1), 1);
}

TEST_F(UStringValueTest, ListAttributesReplaceTheEntries)
{
    URecentStringListValue source;
    source.setMaxRecent(7);
    source.addString("one");
    source.addString("two");
    FAttributes attributes;
    source.storeAttributes(attributes);
    EXPECT_EQ(attributes.getInt64("Max Recent"), 7);

    // Unlike the stream form, attributes replace what is there, so "old" goes. The stored order is
    // newest first and must be kept; handing the texts to addString in that order would turn them
    // round.
    URecentStringListValue restored;
    restored.addString("old");
    EXPECT_TRUE(restored.restoreAttributes(attributes));
    EXPECT_EQ(entries(restored), (std::vector<std::string>{"two", "one"}));
    EXPECT_EQ(restored.getMaxRecent(), 7);

    // A stored list may hold anything: only texts become entries.
    auto* mixed = new CmArray;
    mixed->setOwnership(CmContainer::kOwned);
    mixed->add(new CmString("text"));
    mixed->add(new UIntValue(0, 1));
    FAttributes hostile;
    hostile.setObject("Strings", mixed, true);
    UStringListValue list(kABC);
    // The integer value is passed over without failing the restore, and the entries of kABC are
    // replaced by the one text.
    EXPECT_TRUE(list.restoreAttributes(hostile));
    EXPECT_EQ(entries(list), std::vector<std::string>{"text"});
}

}  // namespace
