#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "../io/FileTestFolder.h"
#include "core/FConsole.h"
#include "core/FConsoleHook.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "gui/graphics/UPoint.h"

namespace {

// A console that keeps what is written and logs the cursor and colour calls
// between the texts; 80 by 25 like the standard console, input scripted.
class RecordingConsole : public FConsole
{
public:
    explicit RecordingConsole(std::string input = "") : input(std::move(input)) {}
    CmObject* clone() const override { return new RecordingConsole(*this); }

    int32 write(const char* text) override
    {
        written += text;
        log += text;
        return static_cast<int32>(std::string(text).size());
    }
    char readChar() override { return next < input.size() ? input[next++] : 0; }
    UPoint& getSize(UPoint& size) override
    {
        size.set(80, 25);
        return size;
    }
    UPoint& getCursor(UPoint& position) override
    {
        position.set(3, 7);
        return position;
    }
    void gotoLine(int32 line) override { log += "[line " + std::to_string(line) + "]"; }
    void setCursor(const UPoint& at) override
    {
        log += "[at " + std::to_string(at.h) + "," + std::to_string(at.v) + "]";
    }
    void invertColors() override
    {
        FConsole::invertColors();
        log += "[invert]";
    }

    std::string written;
    std::string log;

private:
    std::string input;
    size_t next = 0;
};

std::string bar(int count)
{
    return std::string(static_cast<size_t>(count), static_cast<char>(0xDB));
}

// Runs body with the process's standard output sent to a file and answers
// what was written.
template <typename Body>
std::string captureStandardOutput(Body body)
{
    FileTestFolder folder;
    const std::string file = (folder.path() / "out").string();
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int target = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(target, STDOUT_FILENO);
    ::close(target);
    body();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::string text;
    if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
        for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in))
            text += static_cast<char>(c);
        std::fclose(in);
    }
    return text;
}

TEST(FConsoleTest, DeferredWriteWaitsForTheMainLoop)
{
    FMessenger* messenger = FMessenger::instance();
    ASSERT_NE(messenger, nullptr);
    auto* console = new RecordingConsole;

    EXPECT_EQ(console->deferWrite("abc"), 0);
    EXPECT_EQ(console->deferWrite(""), 0);
    EXPECT_EQ(console->deferWrite(nullptr), 0);
    EXPECT_EQ(console->written, "");

    messenger->processMessages();  // one pass of the main loop
    EXPECT_EQ(console->written, "abc");
    console->release();
}

TEST(FConsoleTest, DestroyedConsoleDropsItsPendingWrites)
{
    FMessenger* messenger = FMessenger::instance();
    auto* console = new RecordingConsole;
    console->deferWrite("lost");
    EXPECT_TRUE(messenger->hasPending(static_cast<CmObject*>(console)));
    console->release();
    // Delivery after the console is gone must not reach it (ASan watches).
    messenger->processMessages();
}

TEST(FConsoleTest, DeferWriteMessageWithoutTextIsAnError)
{
    RecordingConsole console;
    FMessage empty("DeferWrite");
    EXPECT_EQ(console.notify(&empty), -1);
    FMessage other("Something");
    EXPECT_EQ(console.notify(&other), 0);
    EXPECT_EQ(console.written, "");
}

TEST(FConsoleTest, ReadLineStopsAtCarriageReturnAndKeepsLineFeeds)
{
    RecordingConsole console("ab\rc\nd");
    FString line;
    EXPECT_EQ(console.readLine(line), 2);
    EXPECT_STREQ(line.text(), "ab");
    EXPECT_EQ(console.readLine(line), 3);
    EXPECT_STREQ(line.text(), "c\nd");
    EXPECT_EQ(console.readLine(line), 0);
    EXPECT_STREQ(line.text(), "");
}

TEST(FConsoleTest, FormattedOutputIsCutTo4095Characters)
{
    RecordingConsole console;
    const std::string longText(5000, 'x');
    console.print("%s!", longText.c_str());
    EXPECT_EQ(console.written, std::string(4095, 'x'));
    console.written.clear();
    console.print("%d-%s", 42, "ok");
    EXPECT_EQ(console.written, "42-ok");
}

TEST(FConsoleTest, ColoursAreStoredAndSwapped)
{
    RecordingConsole console;
    EXPECT_EQ(console.getTextColor(), 7);
    EXPECT_EQ(console.getBackColor(), 0);
    console.setTextColor(2);
    console.invertColors();
    EXPECT_EQ(console.getTextColor(), 0);
    EXPECT_EQ(console.getBackColor(), 2);
}

TEST(FConsoleTest, AnswersTheConsoleInterface)
{
    auto* console = new FStdConsole;
    void* face = nullptr;
    ASSERT_EQ(console->queryInterface(IConsole::iid.bytes(), &face), 0);
    EXPECT_EQ(face, static_cast<IConsole*>(console));
    EXPECT_EQ(console->getRefCount(), 2);
    static_cast<IConsole*>(face)->release();
    EXPECT_TRUE(console->isKindOf("FConsole"));
    EXPECT_TRUE(console->isKindOf("CmObject"));
    EXPECT_STREQ(console->getClassName(), "FStdConsole");
    console->release();
}

TEST(FStdConsoleTest, StandardConsoleIs80By25AtTheOrigin)
{
    FStdConsole console;
    UPoint size;
    console.getSize(size);
    EXPECT_EQ(size.h, 80);
    EXPECT_EQ(size.v, 25);
    UPoint cursor(5, 5);
    console.getCursor(cursor);
    EXPECT_EQ(cursor.h, 0);
    EXPECT_EQ(cursor.v, 0);
    EXPECT_TRUE(console.isOpen());
}

TEST(FStdConsoleTest, BarHookWritesExactBytes)
{
    FStdConsole console;
    const std::string out = captureStandardOutput([&] {
        FConsoleHook hook(&console, FConsoleHook::kBar, "Copy");
        hook.begin();
        hook.setValue(45);
        hook.setValue(50);
    });
    EXPECT_EQ(out, "\n0.00 %" "\n" + bar(36) + "45.00 %" "\n" + bar(40) + "50.00 %");
}

TEST(FConsoleHookTest, BarInvertsThePercentageOnceTheBarReachesIt)
{
    RecordingConsole console;
    FConsoleHook hook(&console, FConsoleHook::kBar, "Copy");
    hook.setValue(45);
    EXPECT_EQ(console.log, "[line 7]" + bar(36) + "[at 36,7]45.00 %");
    console.log.clear();
    hook.setValue(50);
    EXPECT_EQ(console.log, "[line 7]" + bar(40) + "[at 36,7][invert]50.00 %[invert]");
    EXPECT_EQ(console.getTextColor(), 7);  // swapped back
}

TEST(FConsoleHookTest, TextLineShowsPercentTitleAndText)
{
    RecordingConsole console;
    FConsoleHook hook(&console, FConsoleHook::kTextLine, "Copy");
    hook.setValue(45);
    console.log.clear();
    hook.setText("song.bin");
    EXPECT_EQ(console.log, "[line 7](45.00 %) Copy song.bin...");
}

TEST(FConsoleHookTest, SpinnerTurnsAtTheHookPosition)
{
    RecordingConsole console;
    FConsoleHook hook(&console, FConsoleHook::kSpinner, "Busy");
    for (int i = 0; i < 5; ++i)
        hook.advance(1);
    EXPECT_EQ(console.log, "[at 3,7]|[at 3,7]/[at 3,7]-[at 3,7]\\[at 3,7]|");
    EXPECT_EQ(hook.getValue(), 5);
}

TEST(FConsoleHookTest, ShowsAtOutermostBeginAndEndOnly)
{
    RecordingConsole console;
    FConsoleHook hook(&console, FConsoleHook::kTextLine, "Load");
    hook.begin();
    EXPECT_EQ(console.written, "(0.00 %) Load ...");
    hook.begin();  // nested: nothing shown
    hook.setText("part");
    hook.setValue(20);
    console.written.clear();
    hook.end();  // inner end: nothing shown
    EXPECT_EQ(console.written, "");
    hook.end();  // outermost end: full range, empty text
    EXPECT_EQ(console.written, "(100.00 %) Load ...");
    EXPECT_EQ(hook.getValue(), 100);
    EXPECT_FALSE(hook.isActive());
}

TEST(FConsoleHookTest, OtherStylesPrintNothing)
{
    RecordingConsole console;
    FConsoleHook hook(&console, 3, "Quiet");
    hook.begin();
    hook.setValue(10);
    hook.end();
    EXPECT_EQ(console.log, "");
}

}  // namespace
