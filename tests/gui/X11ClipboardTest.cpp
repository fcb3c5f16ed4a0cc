// The CLIPBOARD selection of the X11 backend under an Xvfb server of the
// test's own, exchanged with another X client: a second Xlib connection that
// requests or serves from a thread of its own while the main thread runs the
// backend's loop. Text both ways, large text by INCR both ways, the targets
// offered and refused, ownership lost to the other client, our clear, a
// client that never answers, refused data, the backend switch and a lost
// connection. Without Xvfb the tests skip.
#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/Clipboard.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Windowing.h"

// The shared fixture brings in Xlib's headers as well: after ours.
#include "X11TestSupport.h"
#include "WaitFor.h"

// Xlib's headers define short macro names (None, Status, True): after ours.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tp = tw::platform;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// Runs `work` on a thread while the main thread turns the backend's loop
// (which answers requests for our selection), until the work is done.
void whilePumping(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done)
    {
        tp::X11Windowing::present();
        std::this_thread::sleep_for(1ms);
    }
    worker.join();
    tp::X11Windowing::present();
}

// What the other client got for one target.
struct Answer
{
    bool refused = true;
    bool timedOut = false;
    bool incremental = false;
    std::string type;
    int format = 0;
    std::string bytes;
    std::vector<std::string> atoms;  // format 32 atom lists, by name
    long number = 0;                 // format 32 integers
};

// The other X client: one connection and one unmapped window of its own.
// It reads the clipboard as a requestor or owns it and answers requests,
// each from one thread at a time.
class OtherClient
{
public:
    enum class Serving
    {
        Normal,
        SixteenBit,  // text answered as 16-bit data
        HugeIncr,    // announces an INCR transfer beyond any cap
        Silent,      // owns the selection and never answers
        IncrNoSize,  // announces INCR without a size, as some clipboard tools do
        IncrZeroSize,
        IncrStalls,  // sends the first chunk, then nothing for 1.5 s
    };

    explicit OtherClient(const std::string& displayName)
    {
        display = XOpenDisplay(displayName.c_str());
        if (display == nullptr)
            return;
        noting = display;
        replaced = XSetErrorHandler(noteError);
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(display, window, PropertyChangeMask);
        clipboard = XInternAtom(display, "CLIPBOARD", False);
        property = XInternAtom(display, "OTHER_CLIENT_DATA", False);
        incr = XInternAtom(display, "INCR", False);
        XSync(display, False);
    }
    ~OtherClient()
    {
        if (display == nullptr)
            return;
        XSetErrorHandler(replaced);
        noting = nullptr;
        XCloseDisplay(display);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    Atom atom(const char* name) { return XInternAtom(display, name, False); }
    std::string nameOf(Atom a)
    {
        char* name = XGetAtomName(display, a);
        std::string result = name != nullptr ? name : "";
        XFree(name);
        return result;
    }

    // --- As requestor (on the worker thread) ---

    Answer request(const char* target, std::chrono::milliseconds timeout = 3000ms)
    {
        Answer answer;
        const auto deadline = Clock::now() + timeout;
        XConvertSelection(display, clipboard, atom(target), property, window, CurrentTime);
        XEvent event;
        if (!next(deadline, event, [](const XEvent& e) { return e.type == SelectionNotify; }))
        {
            answer.timedOut = true;
            return answer;
        }
        if (event.xselection.property == None)
            return answer;
        answer.refused = false;
        Atom type = None;
        readProperty(type, answer.format, answer.bytes, answer);
        answer.type = type != None ? nameOf(type) : "";
        if (type != incr)
            return answer;
        answer.incremental = true;
        answer.bytes.clear();
        for (;;)
        {
            if (!next(deadline, event, [this](const XEvent& e) {
                    return e.type == PropertyNotify && e.xproperty.atom == property &&
                           e.xproperty.state == PropertyNewValue;
                }))
            {
                answer.timedOut = true;
                return answer;
            }
            std::string chunk;
            Answer unused;
            int format = 0;
            readProperty(type, format, chunk, unused);
            if (chunk.empty())
                return answer;
            answer.bytes += chunk;
        }
    }

    // --- As owner ---

    // Takes the selection (main thread, before serving starts).
    void own(std::string text, Serving how = Serving::Normal)
    {
        offered = std::move(text);
        serving = how;
        // A real time stamp for TIMESTAMP, from a property append. The time
        // names what an owner offers, as a real owner's new copy gets a new
        // one: the server counts milliseconds, so a second ownership within
        // the same one waits for the next.
        const Time previous = ownedSince;
        do
        {
            const unsigned char nothing = 0;
            XChangeProperty(display, window, atom("OTHER_CLIENT_STAMP"), XA_INTEGER, 8, PropModeAppend, &nothing, 0);
            XEvent event;
            ASSERT_TRUE(next(Clock::now() + tw::test::kNoProgress, event,
                             [](const XEvent& e) { return e.type == PropertyNotify; }));
            ownedSince = event.xproperty.time;
        } while (previous != 0 && ownedSince <= previous);
        XSetSelectionOwner(display, clipboard, window, ownedSince);
        XSync(display, False);
    }

    // Answers requests until `stop` is set (on the worker thread).
    void serve(const std::atomic<bool>& stop)
    {
        while (!stop)
        {
            XEvent event;
            if (!next(Clock::now() + 10ms, event, [](const XEvent&) { return true; }))
                continue;
            if (event.type == SelectionRequest)
                answerRequest(event.xselectionrequest);
            else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete)
                advance(event.xproperty);
            else if (event.type == SelectionClear)
                lost = true;
        }
    }

    Display* display = nullptr;
    Window window = 0;
    std::atomic<int> textRequests{0};
    std::atomic<bool> lost{false};
    std::atomic<bool> transferEndedByRequestor{false};

private:
    // The errors of this client's own requests (a write to a requestor's
    // window that is gone) come to a handler of its own, as a library's do;
    // those of other connections go on to the handler it replaced.
    static int noteError(Display* errorDisplay, XErrorEvent* error)
    {
        if (errorDisplay == noting.load())
        {
            lastError = error->error_code;
            return 0;
        }
        return replaced != nullptr ? replaced(errorDisplay, error) : 0;
    }
    static inline std::atomic<Display*> noting{nullptr};
    static inline std::atomic<int> lastError{0};
    static inline XErrorHandler replaced = nullptr;

    template <class Predicate>
    bool next(Clock::time_point deadline, XEvent& event, Predicate wanted)
    {
        for (;;)
        {
            while (XPending(display) > 0)
            {
                XNextEvent(display, &event);
                if (wanted(event))
                    return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            ::poll(&fd, 1, int(left.count()));
        }
    }

    void readProperty(Atom& type, int& format, std::string& bytes, Answer& answer)
    {
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, property, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count,
                           &after, &data);
        if (data == nullptr)
            return;
        if (format == 8)
            bytes.assign(reinterpret_cast<char*>(data), count);
        else if (format == 32 && type == XA_ATOM)
            for (unsigned long i = 0; i < count; ++i)
                answer.atoms.push_back(nameOf(Atom(reinterpret_cast<long*>(data)[i])));
        else if (format == 32 && count > 0)
            answer.number = reinterpret_cast<long*>(data)[0];
        XFree(data);
    }

    void answerRequest(const XSelectionRequestEvent& request)
    {
        if (serving == Serving::Silent)
            return;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = request.property;
        const Atom utf8 = atom("UTF8_STRING");
        if (request.target == atom("TARGETS"))
        {
            const long targets[] = {long(atom("TARGETS")), long(atom("TIMESTAMP")), long(utf8)};
            XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets), 3);
        }
        else if (request.target == atom("TIMESTAMP"))
        {
            const long since = long(ownedSince);
            XChangeProperty(display, request.requestor, request.property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&since), 1);
        }
        else if (request.target == utf8 && serving == Serving::SixteenBit)
        {
            ++textRequests;
            XChangeProperty(display, request.requestor, request.property, utf8, 16, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(u"abcd"), 4);
        }
        else if (request.target == utf8 && serving == Serving::HugeIncr)
        {
            ++textRequests;
            const long size = long(64) << 20;
            XChangeProperty(display, request.requestor, request.property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
        }
        else if (request.target == utf8 && offered.size() > kChunk)
        {
            ++textRequests;
            // By INCR, in chunks, as the requestor deletes the property.
            XSelectInput(display, request.requestor, PropertyChangeMask);
            const long size = serving == Serving::IncrZeroSize ? 0 : long(offered.size());
            XChangeProperty(display, request.requestor, request.property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), serving == Serving::IncrNoSize ? 0 : 1);
            transfer = {request.requestor, request.property, 0, true};
        }
        else if (request.target == utf8)
        {
            ++textRequests;
            XChangeProperty(display, request.requestor, request.property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered.data()), int(offered.size()));
        }
        else
            reply.property = None;
        XEvent event{};
        event.xselection = reply;
        XSendEvent(display, request.requestor, False, NoEventMask, &event);
        XFlush(display);
    }

    void advance(const XPropertyEvent& deleted)
    {
        if (!transfer.active || deleted.window != transfer.requestor || deleted.atom != transfer.property)
            return;
        if (serving == Serving::IncrStalls && transfer.offset > 0)
        {
            // Longer than the requestor waits for a chunk; then the next one,
            // which tells whether the requestor still takes it.
            std::this_thread::sleep_for(1500ms);
            lastError = 0;
        }
        const size_t chunk = std::min(kChunk, offered.size() - transfer.offset);
        XChangeProperty(display, transfer.requestor, transfer.property, atom("UTF8_STRING"), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered.data() + transfer.offset), int(chunk));
        transfer.offset += chunk;
        if (chunk == 0)
            transfer.active = false;
        XFlush(display);
        if (serving == Serving::IncrStalls && transfer.offset > kChunk)
        {
            // An error for the write means the requestor's window is gone:
            // the transfer is over for us, nothing left to wait for.
            XSync(display, False);
            if (lastError.exchange(0) == BadWindow)
            {
                transfer.active = false;
                transferEndedByRequestor = true;
            }
        }
    }

    static constexpr size_t kChunk = 64 * 1024;
    struct Transfer
    {
        Window requestor = 0;
        Atom property = 0;
        size_t offset = 0;
        bool active = false;
    } transfer;
    Atom clipboard = 0;
    Atom property = 0;
    Atom incr = 0;
    std::string offered;
    Serving serving = Serving::Normal;
    Time ownedSince = 0;
};

class X11Clipboard : public tw::test::XvfbSuite
{
protected:
    void SetUp() override
    {
        XvfbSuite::SetUp();
        if (setUpStopped())
            return;
        other = std::make_unique<OtherClient>(server->displayName());
        ASSERT_NE(other->display, nullptr);
    }
    void TearDown() override
    {
        other.reset();
        XvfbSuite::TearDown();
    }

    // The other client asks for a target while our loop runs.
    Answer otherRequests(const char* target)
    {
        Answer answer;
        whilePumping([&] { answer = other->request(target); });
        return answer;
    }

    // Runs `ours` on the main thread while the other client serves what it owns.
    void whileOtherServes(const std::function<void()>& ours)
    {
        std::atomic<bool> stop{false};
        std::thread serving([&] { other->serve(stop); });
        ours();
        stop = true;
        serving.join();
    }

    Window owner() { return XGetSelectionOwner(other->display, other->atom("CLIPBOARD")); }

    static bool put(const std::string& text, uint32 flavor = tp::kClipboardText)
    {
        return tp::clipboardPut(flavor, text.data(), text.size());
    }
    static std::string pasted(uint32 flavor = tp::kClipboardText)
    {
        std::string bytes;
        return tp::clipboardGet(flavor, bytes) ? bytes : "<none>";
    }

    std::unique_ptr<OtherClient> other;
};

std::string largeText(size_t size)
{
    std::string text;
    text.reserve(size);
    for (size_t i = 0; text.size() < size; ++i)
        text += "line " + std::to_string(i) + " \xC3\xA9t\xC3\xA9 \xE2\x82\xAC\n";
    text.resize(size);
    while (static_cast<unsigned char>(text.back()) >= 0x80)  // whole characters only
        text.pop_back();
    return text;
}

TEST_F(X11Clipboard, TextWeCopyIsPastedByAnotherClient)
{
    ASSERT_TRUE(tp::clipboardAvailable());
    const std::string euro = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 5";
    ASSERT_TRUE(put(euro));
    EXPECT_NE(owner(), Window(None));
    EXPECT_NE(owner(), other->window);
    EXPECT_EQ(pasted(), euro) << "our own set, answered without a conversion";
    EXPECT_EQ(tp::clipboardSize(tp::kClipboardText), int64(euro.size()));

    const struct
    {
        const char* target;
        bool refused;
        const char* type;
        std::string bytes;
    } cases[] = {
        {"UTF8_STRING", false, "UTF8_STRING", euro},
        {"text/plain;charset=utf-8", false, "text/plain;charset=utf-8", euro},
        {"STRING", true, "", ""},  // the euro sign has no Latin-1 form
    };
    for (const auto& c : cases)
    {
        const Answer answer = otherRequests(c.target);
        EXPECT_FALSE(answer.timedOut) << c.target;
        EXPECT_EQ(answer.refused, c.refused) << c.target;
        EXPECT_EQ(answer.type, c.type) << c.target;
        EXPECT_EQ(answer.bytes, c.bytes) << c.target;
        if (!c.refused)
        {
            EXPECT_EQ(answer.format, 8) << c.target;
        }
    }

    // Text that Latin-1 holds goes as STRING too.
    ASSERT_TRUE(put("Gr\xC3\xBC\xC3\x9F" "e"));
    const Answer latin1 = otherRequests("STRING");
    EXPECT_FALSE(latin1.refused);
    EXPECT_EQ(latin1.type, "STRING");
    EXPECT_EQ(latin1.bytes, "Gr\xFC\xDF" "e");
}

TEST_F(X11Clipboard, TextAnotherClientCopiesIsPastedHere)
{
    const std::string text = "from the other client \xE2\x9C\x93";
    other->own(text);
    whileOtherServes([&] {
        EXPECT_EQ(tp::clipboardSize(tp::kClipboardText), int64(text.size()));
        EXPECT_EQ(pasted(), text);
        EXPECT_EQ(tp::clipboardSize(tp::kClipboardPicture), -1) << "no picture offered";
    });
    // Size and text came from one conversion: the owner and its time were
    // the same for both.
    EXPECT_EQ(other->textRequests.load(), 1);
    EXPECT_EQ(owner(), other->window) << "reading takes nothing over";

    // Copying again (a new time) makes a new conversion.
    std::this_thread::sleep_for(5ms);
    other->own("second");
    whileOtherServes([&] { EXPECT_EQ(pasted(), "second"); });
    EXPECT_EQ(other->textRequests.load(), 2);
}

TEST_F(X11Clipboard, LargeTextGoesByIncrBothWays)
{
    const std::string large = largeText(size_t(1536) * 1024);
    ASSERT_TRUE(put(large));
    const Answer answer = otherRequests("UTF8_STRING");
    EXPECT_FALSE(answer.timedOut);
    EXPECT_TRUE(answer.incremental) << "above the server's request size";
    EXPECT_EQ(answer.bytes.size(), large.size());
    EXPECT_TRUE(answer.bytes == large);

    const std::string theirs = largeText(size_t(1100) * 1024) + "end";
    other->own(theirs);
    whileOtherServes([&] {
        EXPECT_EQ(tp::clipboardSize(tp::kClipboardText), int64(theirs.size()));
        const std::string got = pasted();
        EXPECT_EQ(got.size(), theirs.size());
        EXPECT_TRUE(got == theirs);
    });
}

TEST_F(X11Clipboard, IncrementalTransfersWithoutASizeArePastedByteForByte)
{
    // A few megabytes, announced without a size or with size 0.
    const std::string theirs = largeText(size_t(3) * 1024 * 1024) + "end";
    for (OtherClient::Serving how : {OtherClient::Serving::IncrNoSize, OtherClient::Serving::IncrZeroSize})
    {
        SCOPED_TRACE(how == OtherClient::Serving::IncrNoSize ? "no size" : "size 0");
        other->own(theirs, how);
        whileOtherServes([&] {
            const std::string got = pasted();
            EXPECT_EQ(got.size(), theirs.size());
            EXPECT_TRUE(got == theirs);
        });
        std::this_thread::sleep_for(5ms);  // the next ownership gets a new time
    }
}

TEST_F(X11Clipboard, AStalledIncrementalTransferIsGivenUpWithoutLeavingTheOwnerWaiting)
{
    other->own(largeText(size_t(512) * 1024), OtherClient::Serving::IncrStalls);
    whileOtherServes([&] {
        const auto start = Clock::now();
        EXPECT_EQ(pasted(), "<none>");
        EXPECT_LT(Clock::now() - start, 4s) << "within the transfer's bound";
        // The owner's next chunk finds the transfer ended.
        const auto waitUntil = Clock::now() + 3s;
        while (!other->transferEndedByRequestor && Clock::now() < waitUntil)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(other->transferEndedByRequestor);
    });
    // A paste afterwards works as before.
    other->own("after", OtherClient::Serving::Normal);
    whileOtherServes([&] { EXPECT_EQ(pasted(), "after"); });
}

TEST_F(X11Clipboard, TheOtherClientAsksForTargetsAndUnknownTargets)
{
    ASSERT_TRUE(put("text"));
    const std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    ASSERT_TRUE(put(png, tp::kClipboardPicture));
    EXPECT_EQ(pasted(), "text") << "a second flavour keeps the first";

    Answer targets = otherRequests("TARGETS");
    ASSERT_FALSE(targets.refused);
    EXPECT_EQ(targets.type, "ATOM");
    EXPECT_EQ(targets.atoms, (std::vector<std::string>{"TARGETS", "TIMESTAMP", "UTF8_STRING",
                                                       "text/plain;charset=utf-8", "STRING", "image/png"}));
    const Answer picture = otherRequests("image/png");
    EXPECT_FALSE(picture.refused);
    EXPECT_EQ(picture.bytes, png);
    const Answer stamp = otherRequests("TIMESTAMP");
    EXPECT_FALSE(stamp.refused);
    EXPECT_EQ(stamp.type, "INTEGER");
    EXPECT_NE(stamp.number, 0) << "a real server time, not CurrentTime";
    for (const char* unknown : {"application/x-unknown", "MULTIPLE", "image/jpeg", "COMPOUND_TEXT"})
    {
        const Answer refused = otherRequests(unknown);
        EXPECT_FALSE(refused.timedOut) << unknown;
        EXPECT_TRUE(refused.refused) << unknown;
    }

    // A picture that is no PNG is not offered.
    ASSERT_TRUE(put("not a png", tp::kClipboardPicture));
    targets = otherRequests("TARGETS");
    EXPECT_EQ(std::count(targets.atoms.begin(), targets.atoms.end(), "image/png"), 0);
    EXPECT_TRUE(otherRequests("image/png").refused);
}

TEST_F(X11Clipboard, OwnershipIsLostWhenTheOtherClientCopies)
{
    ASSERT_TRUE(put("ours"));
    other->own("theirs");
    EXPECT_EQ(owner(), other->window);
    whileOtherServes([&] {
        EXPECT_EQ(pasted(), "theirs") << "our set was dropped";
        // Putting again takes it back.
        EXPECT_TRUE(put("ours again"));
    });
    EXPECT_NE(owner(), other->window);
    EXPECT_EQ(pasted(), "ours again");
    EXPECT_EQ(otherRequests("UTF8_STRING").bytes, "ours again");

    // The other client gives it up: nobody offers anything.
    other->own("last");
    XSetSelectionOwner(other->display, other->atom("CLIPBOARD"), None, CurrentTime);
    XSync(other->display, False);
    tp::X11Windowing::sync();
    EXPECT_EQ(pasted(), "<none>");
    EXPECT_EQ(tp::clipboardSize(tp::kClipboardText), -1);
}

TEST_F(X11Clipboard, OurClearLeavesNothingToPaste)
{
    other->own("something to forget");
    ASSERT_TRUE(tp::clipboardClear());
    EXPECT_NE(owner(), other->window) << "clearing takes ownership";
    EXPECT_EQ(pasted(), "<none>");
    EXPECT_EQ(tp::clipboardSize(tp::kClipboardText), -1);
    const Answer text = otherRequests("UTF8_STRING");
    EXPECT_FALSE(text.timedOut);
    EXPECT_TRUE(text.refused);
    EXPECT_EQ(otherRequests("TARGETS").atoms, (std::vector<std::string>{"TARGETS", "TIMESTAMP"}));

    // Clearing what we offer drops every flavour.
    ASSERT_TRUE(put("a"));
    ASSERT_TRUE(tp::clipboardClear());
    EXPECT_TRUE(otherRequests("UTF8_STRING").refused);
}

TEST_F(X11Clipboard, AClientThatNeverAnswersGivesFalseWithinTheBound)
{
    other->own("unseen", OtherClient::Serving::Silent);
    whileOtherServes([&] {
        // Of a few tries (a busy machine may hold up any one), the quickest
        // took two reads of about a second each at most.
        const auto took = tw::test::quickestRun(
            [&] {
                std::string bytes;
                EXPECT_FALSE(tp::clipboardGet(tp::kClipboardText, bytes));
                EXPECT_EQ(tp::clipboardSize(tp::kClipboardText), -1);
            },
            3s, 3);
        EXPECT_LT(took, 3s) << "two reads of about a second each at most";
        EXPECT_GT(took, 500ms) << "it did wait for the owner";
    });
}

TEST_F(X11Clipboard, MalformedOrOversizedDataIsRefused)
{
    // On the way in.
    EXPECT_FALSE(put("bad \xC3"));
    EXPECT_FALSE(put("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(tp::clipboardPut(tp::kClipboardPicture, std::string(tp::kClipboardMaxBytes + 1, 'x').data(),
                                  tp::kClipboardMaxBytes + 1));

    // From another client: text that is no UTF-8 is dropped, 16-bit data
    // for a byte target and an INCR transfer beyond the cap are refused.
    other->own("caf\xE9");
    whileOtherServes([&] { EXPECT_EQ(pasted(), "<none>"); });
    other->own("abcd", OtherClient::Serving::SixteenBit);
    whileOtherServes([&] {
        EXPECT_EQ(pasted(), "<none>");
        EXPECT_EQ(tp::clipboardSize(tp::kClipboardText), -1);
    });
    other->own("", OtherClient::Serving::HugeIncr);
    whileOtherServes([&] {
        // The quickest of a few tries: a busy machine may hold up any one.
        EXPECT_LT(tw::test::quickestRun([&] { EXPECT_EQ(pasted(), "<none>"); }, 500ms, 5), 500ms)
            << "refused at once, not waited for";
    });
}

TEST_F(X11Clipboard, TheClipboardFollowsTheWindowBackend)
{
    ASSERT_TRUE(put("on the display"));
    ASSERT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::Headless));
    tp::HeadlessClipboard::reset();
    EXPECT_EQ(pasted(), "<none>") << "the headless clipboard now";
    ASSERT_TRUE(put("headless"));
    EXPECT_TRUE(tp::HeadlessClipboard::ownedByUs());
    ASSERT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::X11));
    EXPECT_EQ(pasted(), "on the display");
    EXPECT_EQ(otherRequests("UTF8_STRING").bytes, "on the display");
    tp::HeadlessClipboard::reset();
}

TEST_F(X11Clipboard, AClosedConnectionDropsTheSetAndANewOneWorks)
{
    ASSERT_TRUE(put("before"));
    tp::X11Windowing::disconnect();
    EXPECT_FALSE(tp::clipboardAvailable());
    EXPECT_EQ(pasted(), "<none>");
    EXPECT_FALSE(put("while away"));
    EXPECT_EQ(owner(), Window(None)) << "the server dropped our ownership with the connection";

    ASSERT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::X11));
    EXPECT_TRUE(tp::clipboardAvailable());
    EXPECT_EQ(pasted(), "<none>");
    ASSERT_TRUE(put("after"));
    EXPECT_EQ(otherRequests("UTF8_STRING").bytes, "after");
}

TEST(X11ClipboardLost, AServerThatDiesGivesFalseNotAHangOrACrash)
{
    tw::test::XvfbServer server;
    if (const std::string why = server.start(); !why.empty())
        GTEST_SKIP() << why;
    tp::HeadlessWindowing::reset();
    ASSERT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::X11)) << tp::X11Windowing::connectionError();
    ASSERT_TRUE(tp::clipboardPut(tp::kClipboardText, "x", 1));
    server.stop();
    const auto start = Clock::now();
    std::string bytes;
    tp::X11Windowing::sync();
    EXPECT_FALSE(tp::clipboardPut(tp::kClipboardText, "y", 1));
    EXPECT_FALSE(tp::clipboardGet(tp::kClipboardText, bytes));
    EXPECT_EQ(tp::clipboardSize(tp::kClipboardText), -1);
    EXPECT_FALSE(tp::clipboardClear());
    EXPECT_LT(Clock::now() - start, 3s);
    tp::X11Windowing::disconnect();
    tp::HeadlessWindowing::reset();
    tp::useWindowBackend(tp::WindowBackendKind::Headless);
}

}  // namespace
