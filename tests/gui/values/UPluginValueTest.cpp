// The value that stands for a component's parameter: reads and edits through
// IParameter or its richer IValue face, changes back from the component on
// any thread, and a lifetime of its own.
#include <gtest/gtest.h>

#include <thread>

#include "core/FPlugDependencies.h"
#include "frame/UController.h"
#include "gui/WindowTestSupport.h"
#include "gui/values/PlugViewFixture.h"
#include "gui/values/UPluginValue.h"

using plugfixture::Log;
using plugfixture::Parameter;

namespace {

// Counts the changes a bound control would hear, and on which thread.
class Listener : public CmObject
{
public:
    void update(CmObject*, int32 message) override
    {
        // Message 1 is the change notice; others are ignored and leave both fields alone.
        if (message == 1) {
            ++changes;
            onMainThread = UController::isMainThread();
        }
    }
    CmObject* clone() const override { return nullptr; }
    int32 changes = 0;
    bool onMainThread = false;
};

// The calls setValue, edit and the edit brackets make, with and without the
// parameter's IValue face.
struct EditCase
{
    const char* name;
    bool valueFace;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*act)(UPluginValue&);
    // The complete log the action must leave. An empty one means that the parameter must not be
    // called at all.
    Log expected;
};

}  // namespace

TEST(UPluginValue, EditsReachTheParameterThroughTheRightFace)
{
    // The parameter starts at 3 with a range of 0 to 10. Setting 3 again therefore calls nothing,
    // 99 is held to 10 and -5 to 0. A position of 0.5 goes unchanged through the face, but without
    // it becomes the value 5. With the face, setValue passes a last argument of 0 and edit passes
    // 1.
    const EditCase cases[] = {
        {"setValue with face", true, [](UPluginValue& v) { v.setValue(7); }, {"p setValueNotify 7 0"}},
        {"setValue without face", false, [](UPluginValue& v) { v.setValue(7); }, {"p edit 7"}},
        {"setValue current value", true, [](UPluginValue& v) { v.setValue(3); }, {}},
        {"setValue above range", true, [](UPluginValue& v) { v.setValue(99); }, {"p setValueNotify 10 0"}},
        {"setValue below range", false, [](UPluginValue& v) { v.setValue(-5); }, {"p edit 0"}},
        {"edit with face", true, [](UPluginValue& v) { v.edit(4); }, {"p setValueNotify 4 1"}},
        {"edit without face", false, [](UPluginValue& v) { v.edit(4); }, {"p edit 4"}},
        {"brackets", true, [](UPluginValue& v) { v.beginEdit(); v.endEdit(); }, {"p markEdit 1", "p markEdit 0"}},
        {"brackets without face", false, [](UPluginValue& v) { v.beginEdit(); v.endEdit(); }, {}},
        {"range with face", true, [](UPluginValue& v) { v.setMin(1); v.setMax(5); }, {"p setIntMin 1", "p setIntMax 5"}},
        {"range without face", false, [](UPluginValue& v) { v.setMin(1); v.setMax(5); }, {}},
        {"normalized with face", true, [](UPluginValue& v) { v.setNormalized(0.5f); }, {"p setNormalizedNotify 0.500000 0"}},
        {"normalized without face", false, [](UPluginValue& v) { v.setNormalized(0.5f); }, {"p edit 5"}},
        {"text", false, [](UPluginValue& v) { v.setText("2"); }, {"p setText 2"}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        Parameter parameter(log, "p", c.valueFace, true);
        auto* value = new UPluginValue(parameter.parameter(), "p");
        // Connecting to the parameter has already written to the log, so it is emptied before the
        // action under test.
        log.clear();
        c.act(*value);
        EXPECT_EQ(log, c.expected);
        value->release();
    }
}

TEST(UPluginValue, ReadsComeFromTheParameter)
{
    Log log;
    Parameter withFace(log, "a", true, true);
    Parameter plain(log, "b", false, true);
    auto* rich = new UPluginValue(withFace.parameter(), "a");
    auto* poor = new UPluginValue(plain.parameter(), "b");
    EXPECT_EQ(rich->getValue(), 3);
    EXPECT_EQ(rich->getMax(), 10);
    // Both parameters stand at 3 of 10, yet the positions differ: the face may place a value as it
    // likes, here at 0.25, while the plain one works out to 3 / 10.
    EXPECT_FLOAT_EQ(rich->getNormalized(), 0.25f) << "the face's own position";
    EXPECT_FLOAT_EQ(poor->getNormalized(), 0.3f) << "computed over the parameter's range";
    withFace.editing = true;
    EXPECT_TRUE(rich->isEditing());
    EXPECT_FALSE(poor->isEditing());
    EXPECT_TRUE((rich->getFlags() & UValue::kImmediate) != 0);
    rich->release();
    poor->release();
}

TEST(UPluginValue, LongTextsAreCompleteThroughTheValueFaceAndCutWithout)
{
    Log log;
    Parameter withFace(log, "a", true, true);
    Parameter plain(log, "b", false, true);
    withFace.text = plain.text = std::string(300, 'x');
    auto* rich = new UPluginValue(withFace.parameter(), "a");
    auto* poor = new UPluginValue(plain.parameter(), "b");
    FString text;
    rich->getText(text);
    EXPECT_EQ(text.length(), 300);
    poor->getText(text);
    // Without the face there is no length to ask for first, so 127 of the 300 characters arrive.
    EXPECT_EQ(text.length(), 127);
    // A component whose text grows between asking for the size and copying
    // it is cut to the size it reported.
    withFace.reportExtra = -200;
    rich->getText(text);
    EXPECT_EQ(text.length(), 100);
    rich->release();
    poor->release();
}

TEST(UPluginValue, TextsForOtherPositionsNeverMoveTheParameter)
{
    Log log;
    Parameter parameter(log, "p", false, true);
    auto* value = new UPluginValue(parameter.parameter(), "p");
    log.clear();
    FString text;
    value->formatValue(7, text);
    EXPECT_STREQ(text.text(), "7");
    // 3 is the parameter's current value, so its own text can be fetched without moving it. The
    // other two calls ask about positions it is not at, and are answered with plain numbers: 7,
    // and 10 for the top of the range.
    value->formatValue(3, text);
    EXPECT_STREQ(text.text(), "three");
    value->formatNormalized(1.0f, text);
    EXPECT_STREQ(text.text(), "10");
    EXPECT_EQ(parameter.value, 3);
    // One text request and no edit or setText: formatting may read the parameter but must not
    // change it.
    EXPECT_EQ(log, (Log{"p getTextBuffer"}));
    value->release();
}

TEST(UPluginValue, ChangesEnabledAndDisabledReachEveryFace)
{
    Log log;
    Parameter parameter(log, "p", true, true, true);
    auto* value = new UPluginValue(parameter.parameter(), "p");
    log.clear();
    // One call has to reach the parameter through two of its faces, in the order listed below. The
    // value's own flags must then show the change as well.
    value->enableChanges(false);
    EXPECT_EQ(log, (Log{"p enableChanges 0", "p setFlag 1 0"}));
    EXPECT_TRUE((value->getFlags() & UValue::kChangesOff) != 0);
    value->release();
}

TEST(UPluginValue, ComponentFacesCountNothingAndValueFacesAreNotOffered)
{
    Log log;
    Parameter parameter(log, "p", true, true);
    auto* value = new UPluginValue(parameter.parameter(), "p");
    void* face = nullptr;
    ASSERT_EQ(value->queryInterface(IPlugController::iid.bytes(), &face), 0);
    EXPECT_EQ(face, value->getPlugControllerFace());
    // The value uses these faces of the parameter but does not offer them itself. A refused query
    // also sets the pointer to null, so the face found before does not linger in it.
    for (const FUID* id : {&IParameter::iid, &IValue::iid, &IValue2::iid}) {
        EXPECT_EQ(value->queryInterface(id->bytes(), &face), -1);
        EXPECT_EQ(face, nullptr);
    }
    // Taken before the successful queries, which must leave it unchanged. A component that
    // releases a face it was given therefore cannot end the value's life.
    const int32 before = value->getRefCount();
    // FUnknown and IDependent both give the observer face and count nothing;
    // an id the value does not know gives none.
    for (const FUID* id : {&FUnknown::iid, &IDependent::iid}) {
        face = nullptr;
        EXPECT_EQ(value->queryInterface(id->bytes(), &face), 0);
        EXPECT_EQ(face, static_cast<void*>(value->getDependentFace()));
    }
    const FUID unknownId(0x12345678, 0x9ABCDEF0, 0x0FEDCBA9, 0x87654321);
    // Starts from a pointer that is not null, so the null afterwards shows that the query cleared
    // it.
    face = &face;
    EXPECT_EQ(value->queryInterface(unknownId.bytes(), &face), -1);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(value->getRefCount(), before);
    // addRef and release on these faces both answer 1 and leave the real count as it was.
    EXPECT_EQ(value->getPlugControllerFace()->addRef(), 1);
    EXPECT_EQ(value->getDependentFace()->release(), 1);
    EXPECT_EQ(value->getRefCount(), before);
    IParameter* found = nullptr;
    EXPECT_EQ(value->getPlugControllerFace()->getParameter("p", &found), 0);
    EXPECT_EQ(found, parameter.parameter());
    // The value knows its parameter by the one name it was made with. Another name gives 1 and
    // clears the pointer found before.
    EXPECT_EQ(value->getPlugControllerFace()->getParameter("q", &found), 1);
    EXPECT_EQ(found, nullptr);
    value->release();
}

TEST(UPluginValue, RegistersWithTheParameterAndUndoesItOnce)
{
    Log log;
    Parameter connected(log, "c", false, true);
    auto* value = new UPluginValue(connected.parameter(), "c");
    // One reference is the test object's own and one is held by the value.
    EXPECT_EQ(connected.references, 2);
    EXPECT_EQ(connected.connected.size(), 1u);
    // A clone connects to the parameter and counts a reference for itself, so either of the two
    // can go first without cutting the other off.
    auto* copy = static_cast<UPluginValue*>(value->clone());
    EXPECT_EQ(connected.references, 3);
    EXPECT_EQ(connected.connected.size(), 2u);
    copy->release();
    value->release();
    EXPECT_EQ(connected.references, 1);
    EXPECT_TRUE(connected.connected.empty());
    // Each connect is matched by one disconnect, and none is repeated.
    EXPECT_EQ(log, (Log{"c connect", "c connect", "c disconnect", "c disconnect"}));
}

TEST(UPluginValue, AParameterWithoutConnectionIsWatchedThroughTheDependencyService)
{
    Log log;
    // With both flags false the parameter offers no connection, so the value has to register with
    // the shared dependency service.
    Parameter parameter(log, "p", false, false);
    auto* value = new UPluginValue(parameter.parameter(), "p");
    auto* listener = new Listener;
    value->addDependent(listener);
    // Plays the part of the component reporting a change through the service.
    FPlugDependencies::getInstance()->changed(parameter.parameter(), 1);
    EXPECT_EQ(listener->changes, 1);
    value->removeDependent(listener);
    value->release();
    // Gone from the service: a change now reaches nobody.
    FPlugDependencies::getInstance()->changed(parameter.parameter(), 1);
    EXPECT_EQ(parameter.references, 1);
    listener->release();
}

TEST(UPluginValue, ChangesFromOtherThreadsReachControlsOnTheMainThread)
{
    // Pending changes are shared by all values, so anything left by an earlier test is delivered
    // first. Otherwise the true and false results below could belong to that test.
    UPluginValue::deliverPendingChanges();
    Log log;
    Parameter parameter(log, "p", true, true);
    auto* value = new UPluginValue(parameter.parameter(), "p");
    auto* listener = new Listener;
    value->addDependent(listener);
    parameter.change(4);
    EXPECT_EQ(listener->changes, 1) << "on the main thread at once";
    std::thread audio([&] {
        for (int i = 0; i < 100; ++i)
            parameter.change(5);
    });
    // The join makes sure that all 100 changes have been reported, and that the counter is read
    // with no other thread running.
    audio.join();
    EXPECT_EQ(listener->changes, 1) << "nothing on the reporting thread";
    EXPECT_TRUE(UPluginValue::deliverPendingChanges());
    // The 100 reports are merged into one pending notice, so the count goes from 1 to 2 and not to
    // 101.
    EXPECT_EQ(listener->changes, 2) << "one notice for the run";
    EXPECT_TRUE(listener->onMainThread);
    // The first delivery emptied the queue, so a second one finds nothing and says so.
    EXPECT_FALSE(UPluginValue::deliverPendingChanges());
    value->removeDependent(listener);
    listener->release();
    value->release();
}

namespace {

using PluginValueIdle = WindowFixture;

}  // namespace

TEST_F(PluginValueIdle, TheMainLoopsIdlePassDeliversChangesFromOtherThreads)
{
    UPluginValue::deliverPendingChanges();
    Log log;
    Parameter parameter(log, "p", false, true);
    auto* value = new UPluginValue(parameter.parameter(), "p");
    auto* listener = new Listener;
    value->addDependent(listener);
    // The thread is joined at once, so the change is already waiting when the counter is read.
    std::thread([&] { parameter.change(6); }).join();
    EXPECT_EQ(listener->changes, 0);
    // deliverPendingChanges is not called after the change: the idle pass alone has to deliver it.
    controller->onIdle();
    EXPECT_EQ(listener->changes, 1);
    value->removeDependent(listener);
    listener->release();
    value->release();
}
