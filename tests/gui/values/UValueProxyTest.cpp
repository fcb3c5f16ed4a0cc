/*
 * Covers proxies that stand in front of another value: operations are passed on to the target, and
 * the target's owner and tag are mirrored back. A change in the target travels through the proxy
 * to the proxy's own dependents when deliver() runs the pending notices. The alias keeps an owner
 * and a tag of its own, the selector picks its target from candidates by an index value, and the
 * guard passes edits to its subject. Reference counts run through the tests, since a proxy holds
 * one reference on its target and must give it back when it is rebound or destroyed.
 */
#include "gui/values/UValueProxy.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/values/ValueTestSupport.h"

using namespace valuetest;

namespace {

using UValueProxyTest = ValueTest;

TEST_F(UValueProxyTest, AProxyWithoutTargetIgnoresEverything)
{
    // Without a target the answers are fixed: the value 0 in a range of 0 to 1, the tag -1, and
    // disabled. limit(5) gives 0, not the maximum 1, and edits are dropped, so setMax(9) leaves
    // the maximum at 1.
    UValueProxy proxy;
    EXPECT_EQ(proxy.getValue(), 0);
    EXPECT_EQ(proxy.getMin(), 0);
    EXPECT_EQ(proxy.getMax(), 1);
    EXPECT_EQ(proxy.getTag(), -1);
    EXPECT_FALSE(proxy.isEnabled());
    EXPECT_TRUE(proxy.isDiscrete());
    EXPECT_EQ(proxy.limit(5), 0);
    EXPECT_EQ(proxy.getKind(), 0);
    EXPECT_EQ(proxy.getNumberType(), 0);
    EXPECT_EQ(proxy.getFloatMax(), 0.0f);
    EXPECT_FALSE(proxy.resetToDefault());
    proxy.setValue(1);
    proxy.edit(1);
    proxy.setText("On");
    proxy.setMax(9);
    proxy.increment();
    EXPECT_EQ(proxy.getValue(), 0);
    EXPECT_EQ(proxy.getMax(), 1);
    EXPECT_EQ(proxy.getTarget(), nullptr);
    EXPECT_EQ(proxy.getFinalTarget(), nullptr);
    FString text("unchanged");
    // The output text is cleared, not left as it was, so a caller does not go on showing an old
    // one.
    proxy.formatValue(1, text);
    EXPECT_STREQ(text.text(), "");
    void* face = nullptr;
    EXPECT_EQ(proxy.queryInterface(IFloatValue::iid.bytes(), &face), -1);
}

TEST_F(UValueProxyTest, ForwardsToTheTargetAndMirrorsItsOwnerAndTag)
{
    Recorder owner;
    auto* target = new UIntValue(0, 10);
    target->setController(&owner, 42);
    UValueProxy proxy(target);
    // One reference is the test's and the other the proxy's. The release() at the end gives back
    // the first, and the proxy keeps the target alive until it goes out of scope itself.
    EXPECT_EQ(target->getRefCount(), 2);
    EXPECT_EQ(proxy.getTag(), 42);
    EXPECT_EQ(proxy.getController(), &owner);
    EXPECT_NE(proxy.getFlags() & UValue::kOwned, UValue::kOwned);
    proxy.setText("7");
    EXPECT_EQ(target->getValue(), 7);
    // The owner is registered with tag 42 and still counted under 1, so the argument of count is
    // not the tag.
    EXPECT_EQ(owner.count(1), 1);
    EXPECT_EQ(shownText(proxy), "7");
    EXPECT_EQ(proxy.getMax(), 10);
    EXPECT_TRUE(proxy.isEnabled());
    proxy.setNormalizedNotify(0.5f, true);
    EXPECT_EQ(target->getValue(), 5);
    EXPECT_EQ(owner.count(1), 2);
    // The tag is written through to the target; a UAliasValue keeps it to itself instead.
    proxy.setTag(9);
    EXPECT_EQ(target->getTag(), 9);
    proxy.enableChanges(false);
    EXPECT_NE(target->getFlags() & UValue::kChangesOff, 0u);
    EXPECT_NE(proxy.getFlags() & UValue::kChangesOff, 0u);
    proxy.enableChanges(true);

    // formatValue shows the target's text of a position without moving it.
    FString text;
    proxy.formatValue(3, text);
    EXPECT_STREQ(text.text(), "3");
    EXPECT_EQ(target->getValue(), 5);
    target->release();
}

TEST_F(UValueProxyTest, TargetChangesReachTheProxysDependentsInTheSameDelivery)
{
    Recorder dependent;
    auto* target = new UIntValue(0, 10);
    UValueProxy proxy(target);
    proxy.addDependent(&dependent);
    // The notice makes two hops, from the target to the proxy and on to the dependent, and one
    // deliver() has to carry both. The dependent is given the proxy as the subject, which is the
    // object it registered with.
    target->setValue(3);
    EXPECT_TRUE(dependent.heard.empty());
    deliver();
    ASSERT_EQ(dependent.heard.size(), 1u);
    EXPECT_EQ(dependent.heard[0].subject, &proxy);

    // The target's owner and tag change: the proxy follows before its
    // dependents hear of it.
    Recorder owner;
    target->setController(&owner, 5);
    target->setValue(4);
    deliver();
    EXPECT_EQ(proxy.getTag(), 5);
    EXPECT_EQ(proxy.getController(), &owner);
    proxy.removeDependent(&dependent);
    target->release();
}

TEST_F(UValueProxyTest, SettingTheSameTargetAgainAnnouncesOnlyAChange)
{
    Recorder dependent;
    auto* target = new UIntValue(0, 10);
    target->setTag(1);
    UValueProxy proxy(target);
    proxy.addDependent(&dependent);
    // Binding the same target again refreshes the mirrored owner and tag. Nothing differs the
    // first time, so nothing is announced; after setTag(2) there is a difference to report.
    proxy.setTarget(target);
    EXPECT_TRUE(dependent.heard.empty());
    target->setTag(2);
    proxy.setTarget(target);
    EXPECT_EQ(dependent.count(1), 1) << "announced at once on the main thread";
    EXPECT_EQ(proxy.getTag(), 2);

    // From another thread the announcement waits for the main loop.
    target->setTag(3);
    // join() comes before the count is read, so the thread has finished and no two threads use the
    // Recorder at once. The count stays at 1 until deliver() runs on the main thread.
    std::thread other([&] { proxy.setTarget(target); });
    other.join();
    EXPECT_EQ(dependent.count(1), 1);
    deliver();
    EXPECT_EQ(dependent.count(1), 2);
    proxy.removeDependent(&dependent);
    target->release();
}

TEST_F(UValueProxyTest, ChainsAndEditsWithoutAnOwnerOfTheTarget)
{
    Recorder proxyOwner;
    Recorder targetOwner;
    auto* value = new UIntValue(0, 10);
    auto* inner = new UValueProxy(value);
    // outer points to inner and inner to value. getTarget gives the next link, getFinalTarget
    // follows the chain to its end.
    UValueProxy outer(inner);
    EXPECT_EQ(outer.getTarget(), inner);
    EXPECT_EQ(outer.getFinalTarget(), value);
    outer.edit(6);
    EXPECT_EQ(value->getValue(), 6);

    // The target has no owner: the proxy's own owner hears the edit.
    UValueProxy proxy(value);
    proxy.setController(&proxyOwner, 1);
    proxy.edit(2);
    EXPECT_EQ(proxyOwner.count(1), 1);
    ASSERT_EQ(proxyOwner.heard.size(), 1u);
    EXPECT_EQ(proxyOwner.heard[0].subject, &proxy);
    // With an owner of the target, only that one hears it.
    proxy.setTargetController(&targetOwner, 8);
    EXPECT_EQ(value->getController(), &targetOwner);
    EXPECT_EQ(value->getTag(), 8);
    proxy.edit(3);
    EXPECT_EQ(targetOwner.count(1), 1);
    EXPECT_EQ(proxyOwner.count(1), 1);
    // Neither object dies here: outer still holds inner, and inner and proxy still hold value,
    // until the two on the stack are destroyed.
    inner->release();
    value->release();
}

TEST_F(UValueProxyTest, QueriesTheProxyCannotAnswerGoToTheTarget)
{
    auto* target = new UFloatValue(0.0f, 1.0f);
    UValueProxy proxy(target);
    void* face = nullptr;
    // The proxy answers for an interface it has itself with its own face, so calls made on it keep
    // going through the proxy.
    ASSERT_EQ(proxy.queryInterface(IValue2::iid.bytes(), &face), 0);
    EXPECT_EQ(face, static_cast<void*>(proxy.getFace()));
    static_cast<IValue2*>(face)->release();
    // The proxy has no float face, so the pointer belongs to the target and calls on it bypass the
    // proxy. Its release() gives back a reference on the target, as the count of 2 below confirms.
    ASSERT_EQ(proxy.queryInterface(IFloatValue::iid.bytes(), &face), 0);
    EXPECT_EQ(face, static_cast<void*>(target->getFloatFace()));
    static_cast<IFloatValue*>(face)->release();
    ASSERT_EQ(proxy.queryInterface(FUID().bytes(), &face), 0);
    EXPECT_EQ(face, static_cast<void*>(static_cast<FUnknown*>(&proxy)));
    EXPECT_EQ(target->getRefCount(), 2);
    // The face reaches the proxy's operations.
    proxy.getFace()->setFloatValue(0.25f, false);
    EXPECT_FLOAT_EQ(target->getFloat(), 0.25f);
    target->release();
}

TEST_F(UValueProxyTest, ADyingTargetIsLetGoAndADyingProxyLetsGoOnce)
{
    Recorder dependent;
    auto* target = new UIntValue(0, 10);
    auto* proxy = new UValueProxy(target);
    proxy->addDependent(&dependent);
    target->release();  // the proxy's reference keeps it
    EXPECT_EQ(proxy->getTarget(), target);
    proxy->setTarget(nullptr);  // the last reference: the target dies here
    EXPECT_EQ(proxy->getTarget(), nullptr);
    // Letting go of a target leaves the tag at 0, while a proxy that never had one answers -1.
    EXPECT_EQ(proxy->getTag(), 0);
    proxy->removeDependent(&dependent);

    auto* survivor = new UIntValue(0, 10);
    Recorder watcher;
    survivor->addDependent(&watcher);
    auto* another = new UValueProxy(survivor);
    // Destroying the proxy has to undo both ties to the target, its reference and its registration
    // as a dependent; otherwise the delivery below would reach a deleted object.
    another->release();
    EXPECT_EQ(survivor->getRefCount(), 1);
    survivor->setValue(1);
    deliver();
    EXPECT_EQ(watcher.count(1), 1) << "the proxy is no dependent any more";
    survivor->removeDependent(&watcher);

    // A target that dies while bound (a member value dies with its object,
    // whatever its count): the proxy lets it go and announces it.
    auto* holder = new UValueProxy;
    {
        UIntValue member(0, 10);
        holder->setTarget(&member);
        holder->addDependent(&dependent);
        // Drops the notices heard so far, so the 1 counted after the block is for the target's
        // death alone. That notice comes without a deliver().
        dependent.clear();
    }
    EXPECT_EQ(holder->getTarget(), nullptr);
    EXPECT_EQ(dependent.count(1), 1);
    holder->removeDependent(&dependent);
    holder->release();
    proxy->release();
    survivor->release();
}

TEST_F(UValueProxyTest, AnAliasKeepsItsOwnOwnerAndTag)
{
    Recorder aliasOwner;
    Recorder targetOwner;
    Recorder dependent;
    auto* target = new UIntValue(0, 10);
    target->setController(&targetOwner, 1);
    UAliasValue alias;
    alias.setController(&aliasOwner, 77);
    alias.addDependent(&dependent);
    alias.setTarget(target);
    EXPECT_EQ(alias.getTag(), 77);
    EXPECT_EQ(alias.getController(), &aliasOwner);
    // A plain proxy announces a new target at once on the main thread; the alias lets it wait for
    // the delivery.
    deliver();
    EXPECT_EQ(dependent.count(1), 1) << "announced by the alias's own rules";
    target->setController(&targetOwner, 2);
    target->setValue(5);
    deliver();
    EXPECT_EQ(alias.getTag(), 77);
    EXPECT_EQ(alias.getValue(), 5);
    // setTag stays with the alias. Changing the target's owner and tag takes setTargetController,
    // which in turn leaves the alias at 78.
    alias.setTag(78);
    EXPECT_EQ(target->getTag(), 2);
    alias.setTargetController(&aliasOwner, 3);
    EXPECT_EQ(target->getController(), &aliasOwner);
    EXPECT_EQ(target->getTag(), 3);
    EXPECT_EQ(alias.getTag(), 78);
    alias.removeDependent(&dependent);
    alias.setTarget(nullptr);
    EXPECT_EQ(target->getRefCount(), 1);
    target->release();
}

TEST_F(UValueProxyTest, ASelectorBindsTheSelectedCandidate)
{
    auto* a = new UIntValue(0, 10);
    auto* b = new UIntValue(0, 10);
    a->setValue(1);
    b->setValue(2);
    UValueSelector selector;
    // The maximum is 1 even with no candidates, so the selection can hold an index that has
    // nothing behind it. Such an index binds no target.
    EXPECT_EQ(selector.getSelection()->getMax(), 1);
    selector.getSelection()->setValue(1);  // beyond the candidates (none yet)
    deliver();
    EXPECT_EQ(selector.getTarget(), nullptr);
    selector.addValue(a);
    selector.addValue(b);
    selector.addValue(nullptr);
    EXPECT_EQ(selector.countValues(), 2);
    EXPECT_EQ(a->getRefCount(), 2);
    EXPECT_EQ(selector.getSelection()->getMax(), 1);
    EXPECT_EQ(selector.getTarget(), nullptr) << "adding candidates binds nothing";
    // The selection still stands at 1 from the call above, so 0 is a real change, and the delivery
    // of that change is what binds a.
    selector.getSelection()->setValue(0);
    deliver();
    EXPECT_EQ(selector.getTarget(), a);
    // This 1 is the value of a, read through the selector, and not the index, which is 0.
    EXPECT_EQ(selector.getValue(), 1);
    selector.getSelection()->setValue(1);
    deliver();
    EXPECT_EQ(selector.getTarget(), b);

    auto* copy = static_cast<UValueSelector*>(selector.clone());
    // The clone shares the selection object itself, so one setValue and one delivery move both
    // selectors to a.
    EXPECT_EQ(copy->getSelection(), selector.getSelection());
    EXPECT_EQ(copy->getTarget(), b);
    selector.getSelection()->setValue(0);
    deliver();
    EXPECT_EQ(copy->getTarget(), a) << "copies follow one selection";
    EXPECT_EQ(selector.getTarget(), a);
    copy->release();
    // The test's own reference is the third; the copy has given back those it held.
    EXPECT_EQ(a->getRefCount(), 3);  // the selector's candidate and its target
    a->release();
    b->release();
}

TEST_F(UValueProxyTest, ClonesAndGuardsBindTheSameTarget)
{
    Recorder owner;
    auto* value = new UStringValue("text");
    value->setController(&owner, 4);
    UValueProxy proxy(value);
    auto* copy = static_cast<UValueProxy*>(proxy.clone());
    EXPECT_TRUE(copy->isA("UValueProxy"));
    EXPECT_EQ(copy->getTarget(), value);
    // The clone takes the tag from the target it is bound to.
    EXPECT_EQ(copy->getTag(), 4);
    copy->release();
    auto* guard = new UValueGuard(value);
    EXPECT_TRUE(guard->isKindOf("UValueProxy"));
    EXPECT_EQ(guard->getSubject(), value);
    guard->setText("edited");
    EXPECT_EQ(owner.count(1), 1) << "edits through a guard reach the subject's owner";
    EXPECT_EQ(shownText(*guard), "edited");
    guard->release();
    // The copy and the guard have given theirs back, so the test and proxy hold the two that
    // remain.
    EXPECT_EQ(value->getRefCount(), 2);
    value->release();
}

}  // namespace
