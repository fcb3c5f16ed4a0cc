/*
 * Makes one change to a value, then counts the notices that reached two Recorder objects, a
 * dependent and the owner set as its controller. The owner hears during the call itself, while a
 * dependent's notice waits in the shared dependency registry until deliver() runs, unless the
 * value is immediate. Many tests therefore follow a fixed order: attach, change, check, deliver,
 * check again. Others cover text, normalised positions, archives, attributes and clones. The last
 * group goes through the interface that components use and reads reference counts to show who owns
 * what.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "archive/FAttributes.h"
#include "core/CmString.h"
#include "core/FHostClasses.h"
#include "gui/GraphicsArchive.h"
#include "gui/values/PlugComponent.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UPlugTarget.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValueProxy.h"
#include "gui/values/ValueTestSupport.h"

using namespace valuetest;
using graphicstest::be32;
using graphicstest::fieldsOf;
using graphicstest::readFields;

namespace {

using UValueTest = ValueTest;

// A range value whose flag bits a test may set directly.
class FlagValue : public UIntValue
{
public:
    FlagValue() : UIntValue(0, 10) {}
    CmObject* clone() const override { return new FlagValue(*this); }
    void setBits(uint32 mask, bool state) { setFlag(mask, state); }
};

// Runs each setter on a fresh value of 3 in the range 0 to 10 with default 5. Plain setters reach
// the dependent alone, edit-like calls reach the owner too, and the Notify variants let their last
// argument decide about the owner.
TEST_F(UValueTest, SettersReachDependentsAndEditorsAlsoTheOwner)
{
    struct Case
    {
        const char* name;
        std::function<void(UIntDefValue&)> act;
        // Number of code 1 notices expected after one deliver(). It is 0 where the call leaves the
        // value's state as it was.
        int dependentHears;
        // Number of code 1 notices expected at the owner. An edit to the same value still counts
        // here: "edit same" gives the owner 1 and the dependent 0.
        int ownerHears;
        int32 valueAfter;
    };
    // The rows also fix the arithmetic. setMax(2) pulls 3 down to 2, setMin(1) announces a new
    // range though 3 stays, 0.2 of the range 0 to 10 gives 2, and setFloatValue(8.9) cuts to 8
    // rather than rounding to 9.
    const Case cases[] = {
        {"setValue", [](UIntDefValue& v) { v.setValue(4); }, 1, 0, 4},
        {"setValue same", [](UIntDefValue& v) { v.setValue(3); }, 0, 0, 3},
        {"setMin", [](UIntDefValue& v) { v.setMin(1); }, 1, 0, 3},
        {"setMax below", [](UIntDefValue& v) { v.setMax(2); }, 1, 0, 2},
        {"setNormalized", [](UIntDefValue& v) { v.setNormalized(0.5f); }, 1, 0, 5},
        {"setEnabled", [](UIntDefValue& v) { v.setEnabled(false); }, 1, 0, 3},
        {"setEnabled same", [](UIntDefValue& v) { v.setEnabled(true); }, 0, 0, 3},
        {"edit", [](UIntDefValue& v) { v.edit(4); }, 1, 1, 4},
        {"edit same", [](UIntDefValue& v) { v.edit(3); }, 0, 1, 3},
        {"editFrom", [](UIntDefValue& v) { UIntValue other(0, 10); other.setValue(7); v.editFrom(&other); }, 1, 1, 7},
        {"increment", [](UIntDefValue& v) { v.increment(); }, 1, 1, 4},
        {"decrement", [](UIntDefValue& v) { v.decrement(); }, 1, 1, 2},
        {"resetToDefault", [](UIntDefValue& v) { EXPECT_TRUE(v.resetToDefault()); }, 1, 1, 5},
        {"setText", [](UIntDefValue& v) { v.setText("7"); }, 1, 1, 7},
        {"setValueNotify", [](UIntDefValue& v) { v.setValueNotify(6, true); }, 1, 1, 6},
        {"setValueNotify quiet", [](UIntDefValue& v) { v.setValueNotify(6, false); }, 1, 0, 6},
        {"setNormalizedNotify", [](UIntDefValue& v) { v.setNormalizedNotify(0.2f, true); }, 1, 1, 2},
        {"setNormalizedNotify quiet", [](UIntDefValue& v) { v.setNormalizedNotify(0.2f, false); }, 1, 0, 2},
        {"setTextNotify", [](UIntDefValue& v) { v.setTextNotify("9", true); }, 1, 1, 9},
        {"setTextNotify quiet", [](UIntDefValue& v) { v.setTextNotify("9", false); }, 1, 0, 9},
        {"setTextNotify null", [](UIntDefValue& v) { v.setTextNotify(nullptr, true); }, 0, 0, 3},
        {"setFloatValue", [](UIntDefValue& v) { v.setFloatValue(8.9f, false); }, 1, 0, 8},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        Recorder dependent;
        Recorder owner;
        auto* value = new UIntDefValue(0, 10, 5);
        // This change is queued before the dependent is attached, and no delivery runs in between.
        // The "same" rows still expect 0 notices, so an earlier change must not be credited to a
        // dependent that joins later.
        value->setValue(3);
        value->addDependent(&dependent);
        value->setController(&owner, 7);
        one.act(*value);
        EXPECT_EQ(dependent.count(1), 0) << "a change waits for the main loop";
        deliver();
        EXPECT_EQ(dependent.count(1), one.dependentHears);
        EXPECT_EQ(owner.count(1), one.ownerHears);
        EXPECT_EQ(value->getValue(), one.valueAfter);
        EXPECT_EQ(value->getController(), &owner) << "a quiet setText keeps the owner";
        // Detached before the release, because a dying value sends code 2 to whoever is still
        // attached.
        value->removeDependent(&dependent);
        value->release();
    }
}

// Five edits give the owner five notices at once but leave a single queued entry for the
// dependent. A second deliver() finds nothing, so an entry is used up by the pass that sends it.
TEST_F(UValueTest, DeferredChangesCoalescePerPassAndOwnersHearSynchronously)
{
    Recorder dependent;
    Recorder owner;
    UIntValue value(0, 100);
    value.addDependent(&dependent);
    value.setController(&owner, 1);
    for (int32 i = 1; i <= 5; ++i)
        value.edit(i);
    EXPECT_EQ(owner.count(1), 5);
    EXPECT_TRUE(dependent.heard.empty());
    deliver();
    ASSERT_EQ(dependent.heard.size(), 1u);
    EXPECT_EQ(dependent.heard[0].subject, &value);
    deliver();
    EXPECT_EQ(dependent.heard.size(), 1u);
    value.removeDependent(&dependent);
}

// An immediate value calls its dependents inside setValue, on whatever thread made the change. A
// deferred value hands that call over to the thread that runs deliver().
TEST_F(UValueTest, ImmediateValuesNotifyOnTheChangingThread)
{
    Recorder dependent;
    UIntValue value(0, 10);
    value.setImmediate(true);
    value.addDependent(&dependent);
    std::thread::id changer;
    std::thread worker([&] {
        changer = std::this_thread::get_id();
        value.setValue(4);
    });
    // The join must come before the checks: the recorder's vector and the changer id have no lock,
    // so they may be read here only once the worker has finished.
    worker.join();
    ASSERT_EQ(dependent.heard.size(), 1u);
    EXPECT_EQ(dependent.heard[0].thread, changer);

    // A deferred one queued on another thread reaches its dependents on
    // the thread that runs the main loop's step.
    value.setImmediate(false);
    std::thread queuer([&] { value.setValue(5); });
    queuer.join();
    EXPECT_EQ(dependent.heard.size(), 1u);
    deliver();
    ASSERT_EQ(dependent.heard.size(), 2u);
    EXPECT_EQ(dependent.heard[1].thread, std::this_thread::get_id());
    value.removeDependent(&dependent);
}

// Releases a value while one of its changes is still queued. The dependent must hear code 2 during
// the release and nothing in the next delivery, since a surviving entry would refer to a deleted
// object.
TEST_F(UValueTest, DestructionSendsCode2AndDropsTheQueuedChange)
{
    Recorder dependent;
    Recorder owner;
    owner.addRef();  // handed to the value as owned
    auto* value = new UIntValue(0, 10);
    value->setController(&owner, 3, true);
    value->addDependent(&dependent);
    value->enableChanges(false);  // code 2 goes out whatever the bits say
    value->enableChanges(true);
    // Changes are on again by now, so this really queues a code 1 notice for the release below to
    // cancel.
    value->setValue(6);
    value->release();
    ASSERT_EQ(dependent.heard.size(), 1u);
    EXPECT_EQ(dependent.heard[0].code, 2);
    // The recorder starts at 1 and the addRef above makes it 2. The value gives back the one
    // reference it was handed, which leaves 1 again for the object on the stack.
    EXPECT_EQ(owner.getRefCount(), 1) << "the owned owner is released exactly once";
    deliver();
    EXPECT_EQ(dependent.heard.size(), 1u) << "the queued change died with the value";
}

// A change made while changes are off is stored but not remembered for later: turning them on
// again does not announce the 4 that was set meanwhile.
TEST_F(UValueTest, ChangesOffAndQuietValuesAnnounceNothingLater)
{
    Recorder dependent;
    UIntValue value(0, 10);
    value.addDependent(&dependent);
    value.enableChanges(false);
    value.setValue(4);
    EXPECT_EQ(value.getValue(), 4);
    value.enableChanges(true);
    deliver();
    EXPECT_TRUE(dependent.heard.empty());
    value.removeDependent(&dependent);
}

// Checks what beginEdit and endEdit tell an owner. Notify-on-edit brings update calls and
// kEditMessages brings the messages, independently of each other; the kind decides whether the end
// of a gesture also brings an update.
TEST_F(UValueTest, EditBracketByKindAndFlags)
{
    enum OwnerKind
    {
        kNoOwner,
        kPlainOwner,
        kComponent
    };
    struct Case
    {
        const char* name;
        int32 kind;
        bool notifyOnEdit;
        bool editMessages;
        OwnerKind owner;
        std::vector<std::string> ownerLog;  // messages and "update" in order
    };
    const std::vector<Case> cases = {
        {"switch tells at begin only", 1, true, false, kPlainOwner, {"update"}},
        {"range tells at both", 2, true, false, kPlainOwner, {"update", "update"}},
        {"choice list tells at both", 4, true, false, kPlainOwner, {"update", "update"}},
        {"string list tells at begin only", 3, true, false, kPlainOwner, {"update"}},
        {"without notify-on-edit nothing", 2, false, false, kPlainOwner, {}},
        {"messages and updates", 2, true, true, kPlainOwner, {"BeginEdit", "update", "EndEdit", "update"}},
        {"messages alone", 2, false, true, kPlainOwner, {"BeginEdit", "EndEdit"}},
        {"switch messages", 1, true, true, kPlainOwner, {"BeginEdit", "update", "EndEdit"}},
        {"no owner", 2, true, true, kNoOwner, {}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        Recorder owner;
        FlagValue value;
        value.setKind(one.kind);
        value.setNotifyOnEdit(one.notifyOnEdit);
        // Sets the message bit by hand so that a plain owner can be tested with it. It is set
        // before the owner is attached and has to survive setController for the message rows to
        // hold.
        value.setBits(UValue::kEditMessages, one.editMessages);
        if (one.owner == kPlainOwner)
            value.setController(&owner, 1);
        value.beginEdit();
        EXPECT_TRUE(value.isEditing());
        value.endEdit();
        EXPECT_FALSE(value.isEditing());
        std::vector<std::string> log;
        // Messages and updates interleave in call order; rebuild it from the
        // two records (each message precedes the update it goes with).
        size_t message = 0;
        size_t update = 0;
        // Walks the expected log with one cursor for each record. The ASSERT lines stop the test
        // before a cursor reads past the end of a record that is too short.
        for (const std::string& expected : one.ownerLog) {
            if (expected == "update") {
                ASSERT_LT(update, owner.heard.size());
                log.push_back("update");
                ++update;
            } else {
                ASSERT_LT(message, owner.messages.size());
                log.push_back(owner.messages[message]);
                EXPECT_EQ(owner.messageValues[message], &value);
                ++message;
            }
        }
        EXPECT_EQ(log, one.ownerLog);
        // The walk above cannot see surplus entries, so both cursors must also have reached the
        // end of their records. With no owner both stay at 0.
        EXPECT_EQ(owner.heard.size(), update);
        EXPECT_EQ(owner.messages.size(), message);
    }
}

// A component attached through setPlugTarget gets a UPlugTarget as controller, and the message bit
// is switched on because it has an edit handler. Begin and end then log the current value, and
// edits log the tag and the value.
TEST_F(UValueTest, AComponentOwnerHearsGesturesThroughItsEditHandler)
{
    PlugComponent component;
    UIntValue value(0, 10);
    value.setPlugTarget(component.unknown(), 9);
    EXPECT_TRUE(value.getController()->isA("UPlugTarget"));
    EXPECT_EQ(value.getTag(), 9);
    EXPECT_NE(value.getFlags() & UValue::kEditMessages, 0u);
    value.setNotifyOnEdit(true);
    value.beginEdit();
    value.edit(4);
    value.endEdit();
    value.setText("6");
    // The gesture opens at 0, is edited to 4 and closes at 4; the later setText adds an edit of
    // its own without a begin or end. Notify-on-edit is set, yet the bracket adds no extra
    // "edited" entries.
    const std::vector<std::string> expected = {"begin 0", "edited 9 4", "end 4", "edited 9 6"};
    EXPECT_EQ(component.log, expected);
    EXPECT_EQ(component.references, 1) << "every interface the value asked for went back";

    // Ending a gesture by the editing bit alone tells nobody.
    component.log.clear();
    value.beginEdit();
    value.setEditing(false);
    EXPECT_EQ(component.log, std::vector<std::string>{"begin 6"});
}

// Without an edit handler the message bit stays clear, so beginEdit and endEdit log nothing while
// the edit between them still arrives.
TEST_F(UValueTest, ATargetWithoutEditHandlerHearsEditsButNoGestures)
{
    PlugComponent component(false);
    UIntValue value(0, 10);
    value.setPlugTarget(component.unknown(), 2);
    EXPECT_EQ(value.getFlags() & UValue::kEditMessages, 0u);
    value.beginEdit();
    value.edit(3);
    value.endEdit();
    EXPECT_EQ(component.log, std::vector<std::string>{"edited 2 3"});

    // A null target removes the controller, but the tag that comes with it is stored all the same.
    value.setPlugTarget(nullptr, 5);
    EXPECT_EQ(value.getController(), nullptr);
    EXPECT_EQ(value.getTag(), 5);
}

TEST_F(UValueTest, ResetToDefaultBracketsItsEditWithNotifyOnEdit)
{
    Recorder owner;
    UIntDefValue value(0, 10, 5);
    value.setController(&owner, 1);
    value.setNotifyOnEdit(true);
    EXPECT_TRUE(value.resetToDefault());
    EXPECT_EQ(owner.count(1), 3);  // begin, the edit, end (a range)
    owner.clear();
    // True means that the value has a default, not that anything changed. Here it is already 5, so
    // even the begin and end notices are left out.
    EXPECT_TRUE(value.resetToDefault());
    EXPECT_TRUE(owner.heard.empty()) << "already at the default";
    UIntValue plain(0, 10);
    EXPECT_FALSE(plain.resetToDefault());
}

TEST_F(UValueTest, FormatValueLeavesValueFlagsQueueAndOwnerAlone)
{
    // Both modes are needed: an unwanted notice would show during the call for an immediate value,
    // and only after deliver() for a deferred one.
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "deferred");
        Recorder dependent;
        Recorder owner;
        UIntValue value(0, 10);
        value.setImmediate(immediate);
        value.setValue(3);
        // Flushes the change from setValue(3) before the recorders are attached, so whatever they
        // hear later would come from the formatting calls.
        deliver();
        value.addDependent(&dependent);
        value.setController(&owner, 1);
        const uint32 flags = value.getFlags();
        FString text;
        value.formatValue(7, text);
        EXPECT_STREQ(text.text(), "7");
        value.formatValue(20, text);
        EXPECT_STREQ(text.text(), "10") << "a position outside the range shows the limit";
        value.formatNormalized(0.5f, text);
        EXPECT_STREQ(text.text(), "5");
        EXPECT_EQ(value.getValue(), 3);
        EXPECT_EQ(value.getFlags(), flags);
        deliver();
        EXPECT_TRUE(dependent.heard.empty());
        EXPECT_TRUE(owner.heard.empty());
        value.removeDependent(&dependent);
    }
    // Formatting must also leave the changes-off bit set if it was set before, not simply switch
    // changes on when it is done.
    UIntValue silent(0, 10);
    silent.enableChanges(false);
    FString text;
    silent.formatValue(4, text);
    EXPECT_NE(silent.getFlags() & UValue::kChangesOff, 0u) << "changes stay off";
}

// Just the exact word "On" sets the switch. Other case, digits, empty text and null all turn it
// off instead of leaving it alone.
TEST_F(UValueTest, SwitchTextIsTheExactTranslatedWord)
{
    struct Case
    {
        const char* text;
        int32 value;
    };
    const Case cases[] = {{"On", 1}, {"on", 0}, {"ON", 0}, {"1", 0}, {"Off", 0}, {"", 0}, {nullptr, 0}};
    for (const Case& one : cases) {
        SCOPED_TRACE(one.text ? one.text : "(null)");
        UValue value;
        // Starts from the opposite of the expected result, so a setText that did nothing would
        // fail: "On" starts at 0, "on" starts at 1.
        value.setValue(1 - one.value);
        value.setText(one.text);
        EXPECT_EQ(value.getValue(), one.value);
        EXPECT_EQ(shownText(value), one.value ? "On" : "Off");
    }
}

// A switch position is cut, not rounded: 0.999 still gives 0 and it takes a full 1.0 to give 1.
TEST_F(UValueTest, BaseSwitchNormalisesByTruncation)
{
    UValue value;
    value.setNormalized(0.999f);
    EXPECT_EQ(value.getValue(), 0);
    value.setNormalized(1.0f);
    EXPECT_EQ(value.getValue(), 1);
    EXPECT_EQ(value.getFlags(), 0x301u);
    // With equal limits the range has no width to divide by, and the position is reported as 0.
    UIntValue empty(4, 4);
    EXPECT_EQ(empty.getNormalized(), 0.0f);
}

// The size counts the terminating zero, so 3 leaves room for "He" and 1 for an empty string. A
// null size copies the whole text, which then relies on the buffer being large enough. A null
// buffer writes the needed size instead, 5 + 1 = 6 for "Hello".
TEST_F(UValueTest, CopyTextForms)
{
    UStringValue value("Hello");
    char buffer[16] = "xxxxxxxxxxxxxxx";
    int32 size = 3;
    value.copyText(buffer, &size);
    EXPECT_STREQ(buffer, "He");
    size = 1;
    value.copyText(buffer, &size);
    EXPECT_STREQ(buffer, "");
    value.copyText(buffer, nullptr);
    EXPECT_STREQ(buffer, "Hello");
    size = 0;
    value.copyText(nullptr, &size);
    EXPECT_EQ(size, 6);
    UStringValue empty;
    empty.copyText(nullptr, &size);
    EXPECT_EQ(size, 1);
    empty.copyText(nullptr, nullptr);  // nothing, no crash

    UStringValue longText(std::string(200, 'a').c_str());
    // getTextBuffer takes no size, and 200 characters come back as 127 plus the terminator.
    // Callers must therefore supply 128 characters.
    char text[128];
    longText.getTextBuffer(text);
    EXPECT_EQ(std::string(text), std::string(127, 'a'));
}

TEST_F(UValueTest, EditFlagsAndMarkers)
{
    UValue value;
    value.setEditFlag(4, true);
    // Edit flag 4 works in reverse: turning it on removes bit 0x100, taking the 0x301 seen in the
    // switch test above to 0x201.
    EXPECT_EQ(value.getFlags(), 0x201u);
    EXPECT_FALSE(value.getEditFlag(3));
    value.setEditFlag(1, true);
    EXPECT_TRUE(value.isNotifyOnEdit());
    value.setEditFlag(2, true);
    EXPECT_TRUE(value.getEditFlag(2));
    value.setUserFlag(true);
    EXPECT_TRUE(value.getUserFlag());
    value.setDiscrete(true);
    EXPECT_TRUE(value.isDiscrete());
    // Edit flags 1 and 2, the user flag and the discrete mark add one bit each and disturb none of
    // the others.
    EXPECT_EQ(value.getFlags(), 0x201u | 0x2000 | 0x4000 | 0x40000 | 0x8000);
}

// The archive holds the value as a single 32-bit field and no range, so the reader must be built
// with fitting limits. Two bytes or none make the read fail and keep -7.
TEST_F(UValueTest, ArchiveRoundTripAndShortReads)
{
    UIntValue value(-100, 100);
    value.setValue(-7);
    bool written = false;
    EXPECT_EQ(fieldsOf(value, &written), be32({-7}));
    EXPECT_TRUE(written);
    UIntValue copy(-100, 100);
    EXPECT_TRUE(readFields(copy, be32({-7})));
    EXPECT_EQ(copy.getValue(), -7);
    EXPECT_FALSE(readFields(copy, {0x00, 0x01}));
    EXPECT_EQ(copy.getValue(), -7) << "a short read leaves the value";
    EXPECT_FALSE(readFields(copy, {}));
    EXPECT_EQ(copy.getValue(), -7);
}

TEST_F(UValueTest, AttributesRestoreTheRangeBeforeTheValue)
{
    UIntValue value(0, 100);
    value.setValue(42);
    FAttributes attributes;
    EXPECT_TRUE(value.storeAttributes(attributes));
    // Starts with the narrow range 0 to 1 on purpose: if the value were restored before the
    // limits, 42 would be clamped to 1.
    UIntValue copy(0, 1);
    EXPECT_TRUE(copy.restoreAttributes(attributes));
    EXPECT_EQ(copy.getMin(), 0);
    EXPECT_EQ(copy.getMax(), 100);
    EXPECT_EQ(copy.getValue(), 42);

    FAttributes clamped;
    clamped.setInt("Min", 10);
    clamped.setInt("Max", 20);
    // 5 lies below the restored minimum of 10, so the value ends at 10. The empty set further down
    // then leaves that 10 in place.
    clamped.setInt("Value", 5);
    UIntValue target(0, 100);
    target.restoreAttributes(clamped);
    EXPECT_EQ(target.getValue(), 10);

    FAttributes none;
    target.restoreAttributes(none);
    EXPECT_EQ(target.getValue(), 10);
}

// The count on the owner goes from 1 to 2 by addRef, which is handed to the value, and to 3 when
// the clone takes a reference of its own. Releasing both values brings it back to 1.
TEST_F(UValueTest, ClonesCopyStateAndTakeTheirOwnOwnerReference)
{
    Recorder owner;
    owner.addRef();
    auto* value = new UIntDefValue(0, 10, 4);
    value->setValue(6);
    value->setController(&owner, 12, true);
    auto* copy = static_cast<UIntDefValue*>(value->clone());
    EXPECT_EQ(owner.getRefCount(), 3);
    EXPECT_EQ(copy->getValue(), 6);
    EXPECT_EQ(copy->getTag(), 12);
    EXPECT_EQ(copy->getFlags(), value->getFlags());
    int32 defaultValue = 0;
    EXPECT_TRUE(copy->getDefault(defaultValue));
    EXPECT_EQ(defaultValue, 4);
    value->release();
    copy->release();
    EXPECT_EQ(owner.getRefCount(), 1);
}

// A float default is rounded, 4.6 to 5, unlike setFloatValue, which cuts. Its position is 5 / 10 =
// 0.5; a range without width has no such position and a plain UValue has no default, so both
// return false.
TEST_F(UValueTest, DefaultFloatForms)
{
    UIntDefValue value(0, 10, 0);
    value.setDefaultFloat(4.6f);
    float x = 0.0f;
    EXPECT_TRUE(value.getDefaultFloat(x));
    EXPECT_EQ(x, 5.0f);
    EXPECT_TRUE(value.getDefaultNormalized(x));
    EXPECT_FLOAT_EQ(x, 0.5f);
    UIntDefValue flat(3, 3, 3);
    EXPECT_FALSE(flat.getDefaultNormalized(x));
    UValue none;
    EXPECT_FALSE(none.getDefaultFloat(x));
}

// ---- the component face ----

TEST_F(UValueTest, EveryValueFaceIdAnswersTheOneFaceWithAReference)
{
    auto* value = new UIntValue(0, 10);
    void* faces[3] = {};
    const FUID* ids[3] = {&IParameter::iid, &IValue::iid, &IValue2::iid};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(value->queryInterface(ids[i]->bytes(), &faces[i]), 0);
        // The count starts at 1 and each successful query adds one, giving 2, 3 and 4.
        EXPECT_EQ(value->getRefCount(), 2 + i);
    }
    EXPECT_EQ(faces[0], faces[1]);
    EXPECT_EQ(faces[1], faces[2]);
    // Starts out non-null, so the check below proves that a failed query clears the pointer as
    // well as returning -1.
    void* none = &faces[0];
    EXPECT_EQ(value->queryInterface(IFloatValue::iid.bytes(), &none), -1);
    EXPECT_EQ(none, nullptr);
    auto* face = static_cast<IValue2*>(faces[2]);
    EXPECT_EQ(UValue::fromFace(face), value);
    // The three queries returned the same pointer, so three releases through it give back all
    // their references.
    for (int i = 0; i < 3; ++i)
        face->release();
    EXPECT_EQ(value->getRefCount(), 1);
    value->release();
}

// Changes made through the interface must act on the value itself, so results are read from both
// sides. getFace() adds no reference, and nothing is released here.
TEST_F(UValueTest, TheFaceReachesTheValuesOwnOperations)
{
    Recorder owner;
    UIntDefValue value(0, 10, 2);
    value.setController(&owner, 4);
    IValue2* face = value.getFace();
    face->setText("2*");
    EXPECT_EQ(value.getValue(), 0);  // 0 * 2
    face->edit(8);
    EXPECT_EQ(face->getIntValue(), 8);
    EXPECT_EQ(face->getIntMax(), 10);
    EXPECT_EQ(face->getNumberType(), 1);
    EXPECT_EQ(face->getTag(), 4);
    EXPECT_EQ(face->getController(), static_cast<FUnknown*>(&owner));
    EXPECT_FLOAT_EQ(face->getNormalized(), 0.8f);
    face->setValueNotify(3, false);
    // The two notices come from setText and edit. The first counts although the value stayed 0,
    // and the quiet setValueNotify adds none.
    EXPECT_EQ(owner.count(1), 2);
    float x = 0.0f;
    EXPECT_TRUE(face->getDefaultFloat(&x));
    EXPECT_EQ(x, 2.0f);
    EXPECT_TRUE(face->resetToDefault());
    EXPECT_EQ(value.getValue(), 2);
    face->markEdit(true);
    EXPECT_TRUE(face->isEditing());
    face->markEdit(false);
    char text[128];
    face->getTextBuffer(text);
    EXPECT_STREQ(text, "2");
    face->enableChanges(false);
    EXPECT_NE(value.getFlags() & UValue::kChangesOff, 0u);
}

// toIValue adds one reference, which the caller must release. An object that is not a value, or
// null, gives null.
TEST_F(UValueTest, ToIValueGivesTheValueFaceWithOneReference)
{
    auto* value = new UIntValue(0, 1);
    IValue* face = toIValue(value);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face, static_cast<IValue*>(value->getFace()));
    EXPECT_EQ(value->getRefCount(), 2);
    face->release();
    CmObject plain;
    EXPECT_EQ(toIValue(&plain), nullptr);
    EXPECT_EQ(toIValue(nullptr), nullptr);
    value->release();
}

// Values of this class reach components through a wrapper the host-class
// table registers for it; of the next class the wrapper refuses IValue.
class WrappedValue : public UIntValue
{
    CM_REGISTERED_CLASS(WrappedValue, UIntValue)
};
class RefusedValue : public UIntValue
{
    CM_REGISTERED_CLASS(RefusedValue, UIntValue)
};
CM_REGISTER_CLASS(WrappedValue, UIntValue, 0);
CM_REGISTER_CLASS(RefusedValue, UIntValue, 0);

CmObject* WrappedValue::clone() const
{
    return new WrappedValue(*this);
}

CmObject* RefusedValue::clone() const
{
    return new RefusedValue(*this);
}

// The cast is unchecked, so this function may be registered just for classes derived from UValue.
// The new wrapper's first reference passes to the caller.
FUnknown* wrapInGuard(CmObject* object)
{
    return static_cast<CmObject*>(new UValueGuard(static_cast<UValue*>(object)));
}

// Ignores the value and returns a string object, which has no IValue to offer, so that toIValue
// meets a wrapper that refuses.
FUnknown* wrapInText(CmObject*)
{
    return static_cast<CmObject*>(new CmString("no value"));
}

TEST_F(UValueTest, ToIValueUsesTheWrapperRegisteredForTheClass)
{
    // Static, so the wrappers are added once per process even when the test is repeated. The names
    // must match the registered class names, and this must run before the first toIValue call
    // below.
    static const bool registered =
        FHostClasses::addWrapper("WrappedValue", wrapInGuard) && FHostClasses::addWrapper("RefusedValue", wrapInText);
    ASSERT_TRUE(registered);
    auto* value = new WrappedValue;
    IValue* face = toIValue(value);
    ASSERT_NE(face, nullptr);
    UValue* wrapper = UValue::fromFace(face);
    ASSERT_TRUE(wrapper && wrapper->isA("UValueGuard"));
    EXPECT_EQ(static_cast<UValueProxy*>(wrapper)->getTarget(), value);
    EXPECT_EQ(wrapper->getRefCount(), 1) << "the caller holds the wrapper's own reference";
    face->release();
    // Releasing the face ended the wrapper, and the value is back to the one reference held here.
    EXPECT_EQ(value->getRefCount(), 1);

    auto* refused = new RefusedValue;
    EXPECT_EQ(toIValue(refused), nullptr) << "a wrapper without IValue gives nothing (and is released)";
    refused->release();
    value->release();
}

}  // namespace
