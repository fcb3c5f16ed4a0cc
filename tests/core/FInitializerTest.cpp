/*
 * Checks the lists of functions run at start and shut-down: pre-initializers, initializers,
 * post-initializers and terminators. An entry joins its list when constructed and leaves it when
 * destroyed, so the scenarios simply declare entries as local variables and then run the lists.
 * Each function adds its letter to a shared string, which outcome joins with the result of the
 * run. The child process prints that summary and the parent matches it against a pattern. Only the
 * last test runs no list and therefore needs no child.
 */
#include "core/FInitializer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/FClassRegistry.h"
#include "core/FHostClasses.h"
#include "core/FPlugDependencies.h"

namespace {

// What the scenario's functions did, in order: one letter per call.
std::string ran;

// The letter and the result are template arguments, so each combination is a separate function
// without parameters whose address an entry can take. For example, record<'f', false> adds "f" and
// reports failure.
template <char Name, bool Result = true>
bool record()
{
    ran += Name;
    return Result;
}

// The lists and the initializers-ran flag belong to the process and each list
// runs once, so every scenario runs in a new copy of this program (a death-test
// child started afresh, with only the static registrations of the framework in
// the lists). The scenario returns a summary; stderr carries it to the check.
void expectInFreshProcess(const std::function<std::string()>& scenario, const char* expected)
{
    // The threadsafe style executes the program again up to the statement below. The fast style
    // would only fork, and the child would inherit whatever this process had already run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child leaves through _Exit, which skips static destructors and exit handlers, so the
    // summary is flushed by hand first. The expected text is a regular expression searched for
    // anywhere in the child's stderr; the angle brackets mark where the summary starts and ends.
    EXPECT_EXIT(
        {
            const std::string summary = scenario();
            std::fprintf(stderr, "<%s>\n", summary.c_str());
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), expected);
}

// Clears the letters, so the next summary covers its own run only. A run that called nothing gives
// an empty part before the blank, as in " true".
std::string outcome(bool result)
{
    std::string summary = ran + " " + (result ? "true" : "false");
    ran.clear();
    return summary;
}

}  // namespace

TEST(FInitializerTest, PreInitializersRunByOrderValueThenInRegistrationOrder)
{
    expectInFreshProcess(
        [] {
            // Sorted by value this gives b (-1), then x and y (0), then a and c (5). Equal values
            // keep the order of declaration, hence "bxyac". The second run finds nothing left and
            // succeeds.
            FPreInitializer a(&record<'a'>, "a", 5);
            FPreInitializer b(&record<'b'>, "b", -1);
            FPreInitializer c(&record<'c'>, "c", 5);
            FPreInitializer x(&record<'x'>, "x", 0);
            FPreInitializer y(&record<'y'>, "y", 0);
            const std::string first = outcome(runPreInitializers());
            return first + ", " + outcome(runPreInitializers());
        },
        "<bxyac true,  true>");
}

TEST(FInitializerTest, AFailingFunctionStopsItsListAndIsReported)
{
    expectInFreshProcess(
        [] {
            FPreInitializer a(&record<'a'>, "a", 1);
            // The failure at f keeps c from running, hence "af false". The post-initializers
            // likewise stop at g, and running them again does not resume with q.
            FPreInitializer f(&record<'f', false>, "f", 2);
            FPreInitializer c(&record<'c'>, "c", 3);
            FPostInitializer p(&record<'p'>, nullptr);
            FPostInitializer g(&record<'g', false>, nullptr);
            FPostInitializer q(&record<'q'>, nullptr);
            // Each run is stored in its own variable, because operands of + may be evaluated in
            // any order and the runs share one string.
            const std::string pre = outcome(runPreInitializers());
            const std::string post = outcome(runPostInitializers());
            return pre + ", " + post + ", " + outcome(runPostInitializers());
        },
        "<af false, pg false,  true>");
}

TEST(FInitializerTest, InitializersRunAfterTheirNamedPredecessors)
{
    expectInFreshProcess(
        [] {
            // A is first in the list but waits for B, and C waits for A, which gives "BAC".
            FInitializer a(&record<'A'>, "A", "B");
            FInitializer b(&record<'B'>, "B", nullptr);
            FInitializer c(&record<'C'>, "C", "A");
            {
                FInitializer gone(&record<'Z'>, "Z", nullptr);  // destroyed unrun: leaves the list
            }
            CmObject* copy = a.clone();  // copies join no list
            // An instance created by class name must not add anything to the run either.
            CmObject* byName = FClassRegistry::instance()->createInstance("FInitializer");
            const std::string first = outcome(runInitializers());
            copy->release();
            byName->release();
            return first + ", " + outcome(runInitializers());
        },
        "<BAC true,  true>");
}

// Initializers whose predecessor never comes run in a last, forced pass, in
// list order; they are named once on stderr, and the result is the functions'.
struct StuckCase
{
    const char* name;
    std::function<std::string()> scenario;
    // A regular expression, so the parentheses of the message are escaped. Where it covers both
    // the message and the summary, it also checks that they appear once each in that order.
    const char* expected;
};

TEST(FInitializerTest, StuckPredecessorsRunInTheForcedPassAndAreNamedOnce)
{
    const StuckCase cases[] = {
        {"missing predecessor",
         [] {
             // A is passed over while B runs, then the forced pass runs A: "BA".
             FInitializer a(&record<'A'>, "A", "Missing");
             FInitializer b(&record<'B'>, "B", nullptr);
             return outcome(runInitializers());
         },
         "predecessor never ran for \"A\" \\(after \"Missing\"\\); running them regardless\n<BA true>"},
        {"cycle",
         [] {
             // A and B wait for each other, while C and D can run normally. The forced pass then
             // takes A and B in list order, giving "CDAB".
             FInitializer a(&record<'A'>, "A", "B");
             FInitializer b(&record<'B'>, "B", "A");
             FInitializer c(&record<'C'>, "C", nullptr);
             FInitializer d(&record<'D'>, "D", "C");
             return outcome(runInitializers());
         },
         "predecessor never ran for \"A\" \\(after \"B\"\\), \"B\" \\(after \"A\"\\); running them "
         "regardless\n<CDAB true>"},
        {"forced one failing",
         [] {
             // A failure ends the forced pass as well, so B is not reached.
             FInitializer a(&record<'A', false>, "A", "B");
             FInitializer b(&record<'B'>, "B", "A");
             return outcome(runInitializers());
         },
         "running them regardless\n<A false>"},
    };
    for (const StuckCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectInFreshProcess(c.scenario, c.expected);
    }
}

TEST(FInitializerTest, TerminatorsRunOnlyWhenTheInitializersRan)
{
    expectInFreshProcess(
        [] {
            FTerminator one(&record<'1'>, "one");
            // With no initializers run yet, this answers false and calls nothing, but the list is
            // used up all the same. The second call therefore succeeds with nothing to do, and "1"
            // never appears, even after the initializers have run.
            const std::string without = outcome(runTerminators());
            const std::string again = outcome(runTerminators());
            runInitializers();
            // Declared after the earlier list was used up, this entry is the only one the last
            // call runs: "2 true".
            FTerminator two(&record<'2'>, "two");
            return without + "," + again + "," + outcome(runTerminators());
        },
        "< false, true,2 true>");
}

TEST(FInitializerTest, TerminatorsAllRunAfterAFailedStartAndAnswerTheLastResult)
{
    expectInFreshProcess(
        [] {
            FInitializer a(&record<'A'>, "A", nullptr);
            FInitializer f(&record<'F', false>, "F", nullptr);
            FInitializer c(&record<'C'>, "C", nullptr);
            // The start stops at F, yet the terminators still run. The false from "1" does not
            // stop the two after it, so all of "123" appears.
            FTerminator one(&record<'1', false>, "one");
            FTerminator two(&record<'2'>, "two");
            FTerminator three(&record<'3', false>, "three");
            const std::string start = outcome(runInitializers());
            const std::string end = outcome(runTerminators());
            return start + ", " + end + ", " + outcome(runTerminators());
        },
        "<AF false, 123 false,  true>");
}

TEST(FInitializerTest, TheComponentDependencyServiceIsOfferedFromStartUpToShutDown)
{
    expectInFreshProcess(
        [] {
            const bool before = FHostClasses::findClass(IUpdateHandler::iid.bytes()) == nullptr;
            const bool started = runInitializers();
            FUnknown* offered = FHostClasses::findClass(IUpdateHandler::iid.bytes());
            // The cast to the interface comes first, so that both sides of the comparison point to
            // the same base part of the object.
            const bool same = offered == static_cast<IUpdateHandler*>(FPlugDependencies::getInstance());
            const bool ended = runTerminators();
            const bool gone = FPlugDependencies::existingInstance() == nullptr;
            // All five observations are folded into one word, so "missing" can mean that any of
            // them failed.
            return std::string(before && started && same && ended && gone ? "offered" : "missing");
        },
        "<offered>");
}

TEST(FInitializerTest, ListEntriesAnswerTheirClassesAndPreInitializersCompareByOrder)
{
    // No list runs here; the entries leave their lists when destroyed.
    FPreInitializer low(nullptr, "low", -3);
    FPreInitializer high(nullptr, "high", 7);
    FPreInitializer same(nullptr, "same", 7);
    CmObject plain;
    EXPECT_EQ(-1, low.compare(&high));
    EXPECT_EQ(1, high.compare(&low));
    EXPECT_EQ(0, high.compare(&same));
    // Which object has the lower address is not known in advance. The expected sign therefore
    // comes from the opposite comparison: the two answers must have opposite signs.
    EXPECT_EQ(plain.compare(&low) > 0 ? -1 : 1, low.compare(&plain));  // by address
    // The class record is that of the base class, although isA below knows the entry's own name.
    // FInitializer and FTerminator further down answer records of their own.
    EXPECT_STREQ("CmObject", low.getClassMeta()->getName());
    EXPECT_TRUE(low.isKindOf("CmObject"));
    EXPECT_TRUE(low.isA("FPreInitializer"));

    FPostInitializer post(nullptr, &plain);
    EXPECT_STREQ("FPostInitializer", post.getClassName());
    EXPECT_EQ(&plain, post.getUserData());
    FInitializer init(nullptr, "init", "pre");
    FTerminator term(nullptr, "term");
    EXPECT_STREQ("FInitializer", init.getClassMeta()->getName());
    EXPECT_STREQ("FTerminator", term.getClassMeta()->getName());
    // The copy takes over the predecessor's name and is a separate object, which has to be
    // released.
    CmObject* copy = init.clone();
    EXPECT_STREQ("pre", static_cast<FInitializer*>(copy)->getPredecessor());
    copy->release();
}
