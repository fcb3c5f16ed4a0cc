#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gui/values/FController.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UMultiController.h"
#include "gui/values/ValueTestSupport.h"

using namespace valuetest;

namespace {

// These are made-up addresses that serve only as identities to compare. Nothing may read through
// them.
UView* const kView = reinterpret_cast<UView*>(0x1000);
UView* const kOtherView = reinterpret_cast<UView*>(0x2000);

// A controller answering from tables, counting its references and the
// calls that reach it.
class TableController : public IController
{
public:
    // The name must not be null here, because a string key is made from it for the lookup.
    UValue* findValue(const char* name) override
    {
        ++asked;
        auto found = values.find(name);
        return found == values.end() ? nullptr : found->second;
    }
    int32 notify(FMessage*) override
    {
        ++asked;
        return notifyAnswer;
    }
    // A condition is true when its name is in the table, whatever bool is stored with it.
    bool checkCondition(const char* name) override { return name && conditions.count(name) > 0; }
    IController* getController(const char* name) override
    {
        auto found = children.find(name ? name : "");
        return found == children.end() ? nullptr : found->second;
    }
    UView* createView(FViewNode*, UIDescription*) override { return createdView; }
    UView* onViewCreated(UView* view, FViewNode*) override
    {
        ++asked;
        // With replaceAll set and no replacement given, the answer is null, which stands for
        // leaving the view out.
        return replaceAll ? replacement : view;
    }
    void onViewsCreated(UView*, FViewNode*) override { ++treesDone; }
    int32 addRef() override { return ++references; }
    // The count is only recorded and nothing is deleted, so the tests can keep these objects on
    // the stack and read the count at the end.
    int32 release() override { return --references; }

    std::map<std::string, UValue*> values;
    std::map<std::string, IController*> children;
    std::map<std::string, bool> conditions;
    int32 notifyAnswer = 0;
    UView* createdView = nullptr;
    bool replaceAll = false;
    UView* replacement = nullptr;
    int asked = 0;
    int treesDone = 0;
    int32 references = 1;
};

TEST(UMultiControllerTest, TheFirstAnswerCounts)
{
    UIntValue a(0, 1);
    UIntValue b(0, 1);
    TableController first;
    TableController second;
    second.values["x"] = &b;
    auto* multi = new UMultiController(&first);
    multi->addController(&second);
    EXPECT_EQ(multi->findValue("x"), &b);
    // Now both members know the name, and the one added first wins.
    first.values["x"] = &a;
    EXPECT_EQ(multi->findValue("x"), &a);
    EXPECT_EQ(multi->findValue("none"), nullptr);

    first.notifyAnswer = 2;
    FMessage message("Any");
    // The counter is reset so that the check below sees only calls made by this notify.
    second.asked = 0;
    EXPECT_EQ(multi->notify(&message), 2);
    EXPECT_EQ(second.asked, 0) << "an answer of 2 still ends the offer";
    // An answer of 0 means not handled, so the message goes on to the second member.
    first.notifyAnswer = 0;
    second.notifyAnswer = 1;
    EXPECT_EQ(multi->notify(&message), 1);

    second.conditions["canCancel"] = true;
    EXPECT_TRUE(multi->checkCondition("canCancel"));
    EXPECT_FALSE(multi->checkCondition("other"));
    second.children["sub"] = &first;
    EXPECT_EQ(multi->getController("sub"), &first);
    second.createdView = kView;
    EXPECT_EQ(multi->createView(nullptr, nullptr), kView);

    EXPECT_EQ(multi->onViewCreated(kView, nullptr), kView) << "all answer the view";
    // The first member returns the view unchanged, so the second is asked, and its null becomes
    // the answer of the group.
    second.replaceAll = true;
    EXPECT_EQ(multi->onViewCreated(kView, nullptr), nullptr) << "a member leaves the view out";
    first.replaceAll = true;
    first.replacement = kOtherView;
    // A different view from the first member ends the round, so the second must not be asked.
    second.asked = 0;
    EXPECT_EQ(multi->onViewCreated(kView, nullptr), kOtherView);
    EXPECT_EQ(second.asked, 0);

    // Unlike the requests above, this notice goes to every member.
    multi->onViewsCreated(kView, nullptr);
    EXPECT_EQ(first.treesDone, 1);
    EXPECT_EQ(second.treesDone, 1);
    EXPECT_EQ(multi->getViewStorage(), nullptr);
    EXPECT_EQ(multi->getObject(), nullptr);
    // The group was made with new and starts with one reference, so this release is its last and
    // no delete follows.
    EXPECT_EQ(multi->release(), 0);
}

TEST(UMultiControllerTest, RetainedMembersAreCountedWhileTheyBelong)
{
    TableController a;
    TableController b;
    TableController stranger;
    // With true the group holds a reference to each member: the test's 1 plus the group's 1 gives
    // 2. Null members are not added.
    auto* multi = new UMultiController(&a, true);
    multi->addController(&b);
    multi->addController(nullptr);
    EXPECT_EQ(multi->countControllers(), 2);
    EXPECT_EQ(a.references, 2);
    EXPECT_EQ(b.references, 2);
    multi->removeController(&stranger);
    // Removing a controller that does not belong must not release it, or its count would drop to
    // 0.
    EXPECT_EQ(stranger.references, 1);
    multi->removeController(&b);
    EXPECT_EQ(b.references, 1);
    EXPECT_EQ(multi->addRef(), 2);
    EXPECT_EQ(multi->release(), 1);
    multi->release();
    EXPECT_EQ(a.references, 1);

    auto* plain = new UMultiController(&a);
    EXPECT_EQ(a.references, 1) << "members not retained";
    plain->release();
}

TEST(UDelegatingControllerTest, ForwardsOrAnswersTheDefaults)
{
    // Without an inner controller each request gets a neutral answer; for onViewCreated that is
    // the view itself, since null would leave it out.
    UDelegatingController empty;
    FMessage message("Any");
    EXPECT_EQ(empty.findValue("x"), nullptr);
    EXPECT_EQ(empty.notify(&message), 0);
    EXPECT_FALSE(empty.checkCondition("x"));
    EXPECT_EQ(empty.getController("x"), nullptr);
    EXPECT_EQ(empty.createView(nullptr, nullptr), nullptr);
    EXPECT_EQ(empty.onViewCreated(kView, nullptr), kView);
    EXPECT_EQ(empty.getObject(), nullptr);
    empty.onViewsCreated(kView, nullptr);

    UIntValue value(0, 1);
    TableController inner;
    inner.values["x"] = &value;
    inner.notifyAnswer = 1;
    inner.conditions["c"] = true;
    inner.replaceAll = true;
    UDelegatingController delegating(&inner);
    EXPECT_EQ(delegating.findValue("x"), &value);
    EXPECT_EQ(delegating.notify(&message), 1);
    EXPECT_TRUE(delegating.checkCondition("c"));
    EXPECT_EQ(delegating.onViewCreated(kView, nullptr), nullptr);
    delegating.onViewsCreated(kView, nullptr);
    EXPECT_EQ(inner.treesDone, 1);
    EXPECT_EQ(delegating.getViewStorage(), nullptr);
    delegating.setInner(nullptr);
    EXPECT_EQ(delegating.findValue("x"), nullptr);
    // Setting and removing the inner controller leaves its count alone, so the inner object must
    // outlive its use.
    EXPECT_EQ(inner.references, 1);
}

// A framework controller with one value "gain".
class GainController : public FController
{
public:
    GainController() { gain.setTag(3); }
    CmObject* clone() const override { return new GainController; }
    UValue* findValue(const char* name) override { return name && std::string(name) == "gain" ? &gain : nullptr; }

    // The value is a part of the controller and not a heap object, so a reference handed out must
    // be given back before the controller goes.
    UIntValue gain{0, 100};
};

TEST(FControllerTest, ComponentsAskTheHostControllerFaceForValues)
{
    auto* controller = new GainController;
    IController* face = controller;
    void* host = nullptr;
    ASSERT_EQ(controller->queryInterface(IHostController::iid.bytes(), &host), 0);
    EXPECT_EQ(controller->getRefCount(), 2);
    // The cast from a void pointer is right only because the query was made for exactly this
    // interface.
    auto* hostController = static_cast<IHostController*>(host);
    IValue* gain = hostController->getValue("gain");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->getTag(), 3);
    // getValue adds a reference for the caller, which the release below gives back.
    EXPECT_EQ(controller->gain.getRefCount(), 2);
    gain->release();
    EXPECT_EQ(hostController->getValue("other"), nullptr);
    // The same answer through the host face's own queryInterface.
    void* again = nullptr;
    ASSERT_EQ(hostController->queryInterface(IHostController::iid.bytes(), &again), 0);
    EXPECT_EQ(again, host);
    // Two queries succeeded, so two releases are due; they bring the count from 3 back to the 1
    // held by the test.
    hostController->release();
    hostController->release();
    EXPECT_EQ(face->getObject(), controller);
    EXPECT_EQ(controller->getRefCount(), 1);
    // GainController gives no class name of its own, so it reports that of its base.
    EXPECT_STREQ(controller->getClassName(), "FController");
    EXPECT_TRUE(controller->isKindOf("FController"));
    EXPECT_FALSE(controller->isA("CmObject"));
    EXPECT_EQ(face->getViewStorage(), nullptr);
    controller->release();
}

}  // namespace
