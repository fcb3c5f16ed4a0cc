/*
 * Exercises a container that makes values, registers them under a name, an owner and a tag, and
 * finds them again by name or tag. SetupValues is the sample dialog for the lookup and settings
 * tests. Program-side setters change a value quietly, while edits also reach the owner's Recorder,
 * and counting what it heard tells the two apart. Later tests turn to the helpers around the
 * container: controller lists with paths and message passing, a linker that spreads a master's
 * position, and an enabler that puts enabled states back. Several objects live on the stack there,
 * so references and declaration order matter.
 */
#include "gui/values/UValueContainer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/CmString.h"
#include "gui/values/FControllerList.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValueLinker.h"
#include "gui/values/UValueProxy.h"
#include "gui/values/ValueTestSupport.h"

using namespace valuetest;

namespace {

using UValueContainerTest = ValueTest;

// The player's set-up dialog: its values, as its controller makes them.
class SetupValues : public UValueContainer
{
public:
    // Makes nine values, and their order counts: "asioDevice" gets index 0 and "tempo" index 4,
    // which the tests check. The owner given here is the one that hears later edits.
    explicit SetupValues(CmObject* owner)
    {
        devices = newStringListValue(owner, 1000, "asioDevice");
        newValue(owner, 1001, "asioControlPanel");
        newStringListValue(owner, 1002, "midiInput");
        newValue(owner, 1003, "midiReset");
        tempo = newIntValue(20, 240, owner, 1004, "tempo");
        newIntValue(2, 16, owner, 1005, "sigNumerator");
        newIntValue(2, 16, owner, 1006, "sigDenominator");
        newValue(owner, 1007, "close");
        newValue(owner, 1008, "hybridMode");
        // The nullptr ends the names. The position of a name is the value that selects it, so
        // "ALSA" is 1 and "Null" is 2.
        const char* drivers[] = {"JACK", "ALSA", "Null", nullptr};
        devices->addStrings(drivers);
    }

    // Both pointers are borrowed: no reference is taken for them, so they hold only as long as the
    // container keeps the values.
    UStringListValue* devices;
    UIntValue* tempo;
};

TEST_F(UValueContainerTest, TheSetUpDialogsValuesByNameAndTag)
{
    Recorder owner;
    SetupValues values(&owner);
    EXPECT_EQ(values.countValues(), 9);
    EXPECT_EQ(values.findValue("tempo"), values.tempo);
    EXPECT_EQ(values.findValueByTag(1004), values.tempo);
    EXPECT_EQ(values.findValue("Tempo"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(values.findValue(""), nullptr);
    EXPECT_EQ(values.findValue(nullptr), nullptr);
    // Nothing has set the tempo yet, so it stands at its minimum.
    EXPECT_EQ(values.tempo->getValue(), 20);
    EXPECT_EQ(values.tempo->getController(), &owner);
    EXPECT_STREQ(values.nameOfTag(1008), "hybridMode");
    EXPECT_EQ(values.nameOfTag(999), nullptr);
    EXPECT_STREQ(values.nameOf(values.tempo), "tempo");
    // Valid indexes run from 0 to 8; 9 and -1 give nullptr.
    EXPECT_STREQ(values.nameAt(0), "asioDevice");
    EXPECT_EQ(values.nameAt(9), nullptr);
    EXPECT_EQ(values.valueAt(-1), nullptr);
    EXPECT_EQ(values.indexOfValue(values.tempo), 4);

    // The program sets, the user edits: only edits reach the owner.
    values.setValueByTag(1004, 120);
    EXPECT_EQ(values.getValueByTag(1004), 120);
    EXPECT_TRUE(owner.heard.empty());
    // 300 lies above the tempo's maximum and is cut to 240. The owner still hears one edit.
    values.editValueByTag(1004, 300);
    EXPECT_EQ(values.getValueByTag(1004), 240);
    ASSERT_EQ(owner.heard.size(), 1u);
    EXPECT_EQ(static_cast<UValue*>(owner.heard[0].subject)->getTag(), 1004);
    values.setTextByName("asioDevice", "ALSA");
    EXPECT_EQ(values.getValueByName("asioDevice"), 1);
    EXPECT_EQ(owner.heard.size(), 2u);
    // Two toggles take the switch from 0 to 1 and back. Both are edits, so they make the third and
    // fourth notice for the owner.
    values.toggleByTag(1008);
    EXPECT_EQ(values.getValueByName("hybridMode"), 1);
    values.toggleByName("hybridMode");
    EXPECT_EQ(values.getValueByTag(1008), 0);
    FString text;
    values.getTextByTag(1000, text);
    EXPECT_STREQ(text.text(), "ALSA");
    values.setEnabledByTag(1000, false);
    EXPECT_FALSE(values.devices->isEnabled());
    values.setAllEnabled(true);
    EXPECT_TRUE(values.devices->isEnabled());
    // The last argument switches the notice off, so "99" becomes the value 99 while the count
    // stays at 4: the tempo edit, the device text and two toggles. The calls that enable and
    // disable add nothing either.
    values.setTextNotifyByTag(1004, "99", false);
    EXPECT_EQ(values.getValueByTag(1004), 99);
    EXPECT_EQ(owner.heard.size(), 4u);

    // Missing values: nothing happens, 0 answers.
    values.setValueByTag(4711, 1);
    values.editValueByName("nothing", 1);
    EXPECT_EQ(values.getValueByTag(4711), 0);
    EXPECT_EQ(values.getNormalizedByTag(4711), 0.0f);
    // A value with tag 1004 exists, but it is no proxy, so this typed lookup gives nullptr.
    EXPECT_EQ(values.getProxyByTag(1004), nullptr);
}

TEST_F(UValueContainerTest, TheSettingsPoolKeepsTheValues)
{
    Recorder owner;
    FDefaultPool pool;
    FDefaults* group = pool.getGroup("Tonewright", 0, true);
    ASSERT_NE(group, nullptr);
    {
        // The inner scope destroys the first set of values before the second is made, so the
        // restored numbers can come from the group alone.
        SetupValues values(&owner);
        values.setValueByName("tempo", 133);
        values.setValueByName("hybridMode", 1);
        values.setValueByName("asioDevice", 2);
        EXPECT_TRUE(values.storeToDefaults(group));
    }
    EXPECT_EQ(group->getInt64("tempo"), 133);
    SetupValues restored(&owner);
    // Empties the Recorder so that the nine notices counted below belong to the restore. Values
    // whose number does not change are among them, such as "close", which was not touched before
    // storing.
    owner.clear();
    EXPECT_TRUE(restored.restoreFromDefaults(group));
    EXPECT_EQ(restored.getValueByName("tempo"), 133);
    EXPECT_EQ(restored.getValueByName("hybridMode"), 1);
    EXPECT_EQ(restored.getValueByName("asioDevice"), 2);
    EXPECT_EQ(owner.heard.size(), 9u) << "restoring is a user edit of each value";

    // A missing value does not stop the others.
    group->remove("asioControlPanel");
    group->setInt("tempo", 90);
    group->setInt("close", 1);
    EXPECT_FALSE(restored.restoreFromDefaults(group));
    EXPECT_EQ(restored.getValueByName("tempo"), 90);
    EXPECT_EQ(restored.getValueByName("close"), 1);

    // The third argument is the key in the group, here different from the value's own name.
    EXPECT_TRUE(restored.storeValueToDefaults("tempo", group, "Tempo"));
    EXPECT_EQ(group->getInt64("Tempo"), 90);
    group->setInt("Tempo", 180);
    EXPECT_TRUE(restored.restoreValueFromDefaults("tempo", group, "Tempo"));
    EXPECT_EQ(restored.getValueByName("tempo"), 180);
    // Failures come back as false: a key that is not in the group, a name that is not in the
    // container, an empty key and a null group.
    EXPECT_FALSE(restored.restoreValueFromDefaults("tempo", group, "Absent"));
    EXPECT_FALSE(restored.storeValueToDefaults("unknown", group));
    EXPECT_FALSE(restored.storeValueToDefaults("tempo", group, ""));
    EXPECT_FALSE(restored.storeToDefaults(nullptr));
}

TEST_F(UValueContainerTest, TextsFloatsAndIntegersKeepTheirForms)
{
    UValueContainer values;
    // The factories return the new value, already registered, so it can be set in the same
    // statement. No owner is given because this test looks at the stored forms alone.
    values.newStringValue(nullptr, 1, "name")->setString("Grand");
    values.newFloatValue(0.0f, 2.0f, nullptr, 2, "gain")->setFloat(1.5f);
    values.newIntValue(0, 9, nullptr, 3, "count")->setValue(7);
    EXPECT_FLOAT_EQ(values.getFloatByTag(2), 1.5f);
    // The same integer value answers -1 by tag and 0 by name, so a caller cannot test both lookups
    // against one fallback.
    EXPECT_FLOAT_EQ(values.getFloatByTag(3), -1.0f) << "an integer is no float value";
    EXPECT_FLOAT_EQ(values.getFloatByName("count"), 0.0f);
    values.setFloatByName("gain", 0.5f);
    values.setStringByTag(1, "Upright");

    FDefaults group("Values");
    values.storeToDefaults(&group);
    EXPECT_STREQ(group.getString("name"), "Upright");
    // 0.5 has an exact binary form, so widening the float to a double does not disturb the
    // comparison. A number such as 0.1 would.
    EXPECT_DOUBLE_EQ(group.getFloat("gain"), 0.5);
    EXPECT_EQ(group.getInt64("count"), 7);

    FAttributes attributes;
    values.storeValues(attributes);
    UValueContainer copy;
    copy.newStringValue(nullptr, 1, "name");
    copy.newFloatValue(0.0f, 2.0f, nullptr, 2, "gain");
    copy.newIntValue(0, 9, nullptr, 3, "count");
    // This name is not among the stored attributes. The value keeps its 3 and restoreValues still
    // returns true, whereas restoreFromDefaults returns false when an entry is missing.
    copy.newIntValue(0, 9, nullptr, 4, "absent")->setValue(3);
    EXPECT_TRUE(copy.restoreValues(attributes));
    FString text;
    copy.getTextByName("name", text);
    EXPECT_STREQ(text.text(), "Upright");
    EXPECT_FLOAT_EQ(copy.getFloatByName("gain"), 0.5f);
    EXPECT_EQ(copy.getValueByName("count"), 7);
    EXPECT_EQ(copy.getValueByName("absent"), 3);
}

TEST_F(UValueContainerTest, FactoriesAndSharedTags)
{
    Recorder owner;
    UValueContainer values;
    UValue* first = values.newValue(&owner, 5, "first");
    // A repeated tag is accepted and the value counts as an entry, but it does not displace the
    // earlier one in the lookup by tag.
    values.newIntDefValue(0, 3, 2, &owner, 5, "second");
    EXPECT_EQ(values.findValueByTag(5), first) << "the first one added";
    UValueProxy* proxy = values.newValueProxy(nullptr, 6, "proxy");
    EXPECT_EQ(values.getProxyByTag(6), proxy);
    EXPECT_EQ(proxy->getTarget(), nullptr);
    EXPECT_TRUE(values.newAliasValue(&owner, 7, "alias")->isA("UAliasValue"));
    EXPECT_TRUE(values.newFloatDefValue(0.0f, 1.0f, 0.5f, nullptr, 8, "fd")->isA("UFloatDefValue"));
    UValue* command = values.newCommandValue("Nowhere", "Nothing", "command");
    EXPECT_EQ(command->getController(), nullptr);
    EXPECT_EQ(command->getTag(), 0);

    // Any object under a name, owner and tag left alone.
    auto* text = new CmString("not a value");
    // addObject hands back the object it was given, and from then on the container lists it by
    // name like a value.
    EXPECT_EQ(values.addObject(text, "object"), text);
    EXPECT_EQ(values.findValue("object"), nullptr) << "only values answer findValue";
    EXPECT_STREQ(values.nameOf(text), "object");
    auto* unnamed = new UIntValue(0, 1);
    // For a value without a name nameOf gives an empty string but nameAt gives nullptr, so code
    // that uses nameAt has to check for null even at a valid index.
    values.addValue(unnamed, nullptr, 9, nullptr);
    EXPECT_STREQ(values.nameOf(unnamed), "");
    EXPECT_EQ(values.nameAt(values.indexOfValue(unnamed)), nullptr);
    EXPECT_EQ(values.addValue(nullptr, nullptr, 1, "null"), nullptr);
    // Taken before removeAll. Seven values and the CmString make 8; the null that addValue turned
    // down is not counted.
    const int32 count = values.countValues();
    auto* kept = values.findValue("first");
    // The extra reference keeps the object alive through removeAll so that its count can be read
    // afterwards. It drops from 2 to 1, and the release() below gives back the last one.
    kept->addRef();
    values.removeAll();
    EXPECT_EQ(values.countValues(), 0);
    EXPECT_EQ(kept->getRefCount(), 1) << "the container let go of its reference";
    kept->release();
    EXPECT_EQ(count, 8);
}

// A controller that counts its references and answers messages from a table.
class MemberController : public IController
{
public:
    UValue* findValue(const char*) override { return nullptr; }
    // A null name is looked up as the empty string, because the map's std::string key cannot be
    // built from null.
    IController* getController(const char* name) override
    {
        auto found = children.find(name ? name : "");
        return found == children.end() ? nullptr : found->second;
    }
    // Counts the message first, then passes it back to the list if sendBack is set, and returns
    // the preset answer whatever the list said.
    int32 notify(FMessage* message) override
    {
        ++messages;
        if (sendBack)
            answerFromList = sendBack->notify(message);
        return answer;
    }
    // These two only count. Reaching 0 deletes nothing, which lets the tests keep such controllers
    // on the stack.
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }

    std::map<std::string, IController*> children;
    int32 answer = 0;
    int messages = 0;
    IController* sendBack = nullptr;
    // Starts at -1 so that a reply that never came differs from the 0 expected of the list.
    int32 answerFromList = -1;
    int32 references = 1;
};

TEST_F(UValueContainerTest, ControllerListPaths)
{
    MemberController channel;
    FControllerList mixer;
    mixer.addController("channel", &channel);
    FControllerList top;
    top.addController("mixer", &mixer);
    MemberController dotted;
    top.addController("mixer.bus", &dotted);
    // One count is the start value of the object, the other was taken by the list.
    EXPECT_EQ(channel.references, 2);

    EXPECT_EQ(top.getController("mixer.channel"), nullptr) << "dotted paths are off";
    top.setDottedPaths(true);
    // The path is now split: top finds "mixer", and that list finds "channel".
    EXPECT_EQ(top.getController("mixer.channel"), &channel);
    EXPECT_EQ(top.getController(" mixer . channel "), &channel) << "parts are trimmed";
    // mixer holds no "bus", so the split path leads nowhere and the entry registered with the dot
    // in its name is used.
    EXPECT_EQ(top.getController("mixer.bus"), &dotted) << "falls back to the whole path";
    EXPECT_EQ(top.getController("mixer.none"), nullptr);
    EXPECT_EQ(top.getController("MIXER"), nullptr) << "the global case mode starts case-sensitive";
    EXPECT_EQ(top.getController(""), nullptr);
    EXPECT_EQ(top.getController(nullptr), nullptr);
    EXPECT_EQ(top.findValue("mixer"), nullptr);

    // dotted was declared after top and is therefore destroyed before it, so its entry has to go
    // while both still exist.
    top.removeController(&dotted);
    EXPECT_EQ(dotted.references, 1);
    EXPECT_EQ(top.countControllers(), 1);
}

TEST_F(UValueContainerTest, ControllerListMessages)
{
    MemberController a;
    MemberController b;
    MemberController c;
    FControllerList list;
    list.addController("a", &a);
    list.addController("b", &b);
    list.addController("c", &c);
    FMessage message("Any");
    EXPECT_EQ(list.notify(&message), 0);
    EXPECT_EQ(c.messages, 1);
    // An answer of 2 becomes the result, yet b and c are still asked.
    a.answer = 2;
    EXPECT_EQ(list.notify(&message), 2);
    EXPECT_EQ(c.messages, 2) << "2 lets the others see it";
    // a still answers 2, but the 1 from b replaces it and ends the round before c, whose count
    // stays at 2.
    b.answer = 1;
    EXPECT_EQ(list.notify(&message), 1);
    EXPECT_EQ(c.messages, 2) << "1 ends the offer";
    b.answer = 0;
    a.answer = 0;
    // a hands the message to the very list that is delivering it. Since a does so each time it is
    // notified, the two would call each other without end if the list did not break the circle.
    a.sendBack = &list;
    EXPECT_EQ(list.notify(&message), 0);
    EXPECT_EQ(a.answerFromList, 0) << "a message sent back to the list meanwhile";

    // A copied entry holds its own count.
    FControllerEntry entry("x", &a);
    // The start value, the list's entry and this entry make 3. The clone adds a fourth, and
    // releasing it takes away just that one.
    EXPECT_EQ(a.references, 3);
    auto* copy = static_cast<FControllerEntry*>(entry.clone());
    EXPECT_EQ(a.references, 4);
    copy->release();
    EXPECT_EQ(a.references, 3);
}

TEST_F(UValueContainerTest, LinkedValuesFollowTheirMaster)
{
    Recorder ownerA;
    Recorder ownerB;
    // On the heap, because the test ends the master's life with release() while the linker still
    // exists.
    auto* master = new UIntValue(0, 100);
    UIntValue a(0, 10);
    UFloatValue b(-1.0f, 1.0f);
    a.setController(&ownerA, 1);
    b.setController(&ownerB, 2);
    UValueLinker linker;
    linker.addLinkedValue(&a);
    linker.addLinkedValue(&b);
    // Adding a value a second time is ignored, so the count stays at 2.
    linker.addLinkedValue(&a);
    EXPECT_EQ(linker.countLinkedValues(), 2);
    linker.setMaster(master);
    // The linker passes on the normalized position, not the number: 0.5 makes 5 in a, whose range
    // is 0 to 10, and 0.0 in b, whose range is -1 to 1.
    master->setNormalized(0.5f);
    EXPECT_EQ(a.getValue(), 0) << "the change waits for the main loop";
    deliver();
    EXPECT_EQ(a.getValue(), 5);
    EXPECT_FLOAT_EQ(b.getFloat(), 0.0f);
    // A lower bound, which leaves open how many notices one change makes.
    EXPECT_GE(ownerA.count(1), 1);
    EXPECT_GE(ownerB.count(1), 1);

    master->setImmediate(true);
    master->setValue(100);
    EXPECT_EQ(a.getValue(), 10) << "at once for an immediate master";

    auto* copy = static_cast<UValueLinker*>(linker.clone());
    EXPECT_EQ(copy->getMaster(), master);
    copy->release();  // lets go of its own registration only
    // a going from 10 to 0 shows that the first linker is still registered with the master after
    // the copy has gone.
    master->setValue(0);
    EXPECT_EQ(a.getValue(), 0);

    // The test's reference is the last one, so the linker keeps none of its own and has to drop
    // its pointer when the master dies.
    master->release();
    EXPECT_EQ(linker.getMaster(), nullptr) << "a dying master is let go";
    EXPECT_EQ(a.getValue(), 0);
    linker.removeLinkedValue(&a);
    EXPECT_EQ(linker.countLinkedValues(), 1);
}

TEST_F(UValueContainerTest, TheEnablerRestoresWhatItChanged)
{
    UIntValue a(0, 1);
    UIntValue b(0, 1);
    UIntValue c(0, 1);
    // b starts out disabled, so the test can tell putting back an earlier state from simply
    // enabling everything.
    b.setEnabled(false);
    UValueEnabler enabler;
    enabler.add(&a);
    CmArray more;  // not owning
    CmString skipped("not a value");
    more.add(&b);
    more.add(&c);
    // The text is there to show that addAll passes over objects that are not values. All three
    // entries live on the stack, which is why the array must not own them.
    more.add(&skipped);
    enabler.addAll(more);
    enabler.setAllEnabled(false);
    EXPECT_FALSE(a.isEnabled());
    EXPECT_FALSE(c.isEnabled());
    enabler.restore();
    EXPECT_TRUE(a.isEnabled());
    EXPECT_FALSE(b.isEnabled()) << "it was disabled before";
    EXPECT_TRUE(c.isEnabled());
}

}  // namespace
