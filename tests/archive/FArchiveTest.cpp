#include "archive/FArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/TestArchive.h"
#include "io/FMemoryStream.h"

namespace {

// A memory stream whose failure a test switches on and off.
class SwitchableStream : public FMemoryStream
{
public:
    bool isOk() override { return ok; }
    bool ok = true;
};

std::vector<int> callOrder;

}  // namespace

TEST(FArchiveTest, StreamFailureIsNoticedLazilyAndSticks)
{
    SwitchableStream stream;
    TestArchive archive(&stream, false);
    EXPECT_EQ(archive.getError(), FArchive::kNoError);
    stream.ok = false;
    EXPECT_EQ(archive.getError(), FArchive::kStreamFailed);
    stream.ok = true;  // recovering does not clear it
    EXPECT_EQ(archive.getError(), FArchive::kStreamFailed);
    archive.setError(FArchive::kBadStream);  // nor does a later cause replace it
    EXPECT_EQ(archive.getError(), FArchive::kStreamFailed);
}

TEST(FArchiveTest, FirstErrorWinsOverALaterStreamFailure)
{
    SwitchableStream stream;
    TestArchive archive(&stream, false);
    archive.setError(FArchive::kNoError);  // ignored
    archive.setError(FArchive::kBadStream);
    stream.ok = false;
    EXPECT_EQ(archive.getError(), FArchive::kBadStream);

    archive.clearError();  // a reader that skips the damaged entry goes on clean
    stream.ok = true;
    EXPECT_EQ(archive.getError(), FArchive::kNoError);

    TestArchive streamless(nullptr, true);
    EXPECT_EQ(streamless.getError(), FArchive::kNoError);
    streamless.setError(FArchive::kWrongClass);
    EXPECT_EQ(streamless.getError(), FArchive::kWrongClass);
}

TEST(FArchiveTest, BaseHooksAndFieldsAnswerTheirDefaults)
{
    FMemoryStream stream;
    TestArchive writer(&stream, true);
    EXPECT_TRUE(writer.isWriting());
    EXPECT_EQ(writer.getStream(), &stream);
    EXPECT_EQ(writer.getVersion(), 0);
    EXPECT_EQ(writer.findWrittenObject(nullptr), 0);
    EXPECT_FALSE(writer.addObjectReference(nullptr));
    EXPECT_TRUE(TestArchive(&stream, false).isReading());
}

TEST(FArchiveTest, ClassFilterDecidesWhichClassesMayBeCreated)
{
    TestArchive archive(nullptr, false);
    EXPECT_FALSE(archive.getClassFilter());
    EXPECT_TRUE(archive.isClassAllowed("CmString")) << "no filter: every class";
    EXPECT_FALSE(archive.isClassAllowed(nullptr));

    std::vector<std::string> asked;
    archive.setClassFilter([&asked](const char* name) {
        asked.emplace_back(name);
        return std::strcmp(name, "CmString") == 0;
    });
    ASSERT_TRUE(archive.getClassFilter());
    EXPECT_TRUE(archive.isClassAllowed("CmString"));
    EXPECT_FALSE(archive.isClassAllowed("CmArray"));
    EXPECT_FALSE(archive.isClassAllowed(nullptr));
    EXPECT_EQ(asked, (std::vector<std::string>{"CmString", "CmArray"})) << "a null name never reaches the filter";

    archive.setClassFilter({});
    EXPECT_TRUE(archive.isClassAllowed("CmArray"));
}

TEST(FArchiveTest, CallbacksRunInTheOrderAdded)
{
    callOrder.clear();
    addArchiveCallback([] { callOrder.push_back(1); });
    addArchiveCallback(nullptr);  // ignored
    addArchiveCallback([] { callOrder.push_back(2); });
    runArchiveCallbacks();
    EXPECT_EQ(callOrder, (std::vector<int>{1, 2}));
}
