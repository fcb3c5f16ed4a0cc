// rewire-test-mixer: a small ReWire mixer on the command line. It loads a
// device module, announces itself to the stand-in ReWire library, opens the
// device and drives its audio cycles at the cycle's real pace, idling every
// 10 ms; commands on standard input play notes, start and stop the
// transport, change the audio settings and quit the panel. Standard output
// reports what happens, one line each, and a status line every second.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rewire/TestMixer.h"
#include "platform/system/StopSignals.h"

namespace {

using tw::platform::rewire::TestMixer;
using Clock = std::chrono::steady_clock;

constexpr char kProgram[] = "rewire-test-mixer";
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr auto kIdlePeriod = std::chrono::milliseconds(10);
constexpr auto kStatusPeriod = std::chrono::seconds(1);

void printUsage(FILE* to)
{
    std::fprintf(to,
                 "Usage: %s [options] MODULE\n"
                 "Loads the ReWire device module MODULE (a folder Name.bundle, or its .so), announces\n"
                 "itself to the ReWire library as a running mixer, opens the device and drives its\n"
                 "audio cycles until 'exit', the end of standard input, --seconds or a signal.\n"
                 "The library is looked for in $XDG_DATA_HOME/ReWire and $XDG_DATA_DIRS.\n"
                 "\n"
                 "Options:\n"
                 "  --rate HZ       sample rate, %d to %d (default 48000)\n"
                 "  --frames N      frames per cycle, 1 to %d (default 512)\n"
                 "  --seconds S     end after S seconds, 1 to 86400 (standard input may close earlier)\n"
                 "  --note N        play MIDI note N (0 to 127) once the panel is ready\n"
                 "  --play          start the transport at once\n"
                 "  -h, --help      show this text\n"
                 "\n"
                 "Commands on standard input, one a line:\n"
                 "  play | stop                 start or stop the transport\n"
                 "  note N [VELOCITY [CHANNEL]] note on (velocity 1-127, channel 1-16)\n"
                 "  off N [CHANNEL]             note off\n"
                 "  audio RATE FRAMES           new audio settings\n"
                 "  quit                        ask the device to quit its panel\n"
                 "  status                      print a status line now\n"
                 "  exit                        close the device and end\n"
                 "\n"
                 "Exit status: 0 done, 1 the module could not be loaded or opened, 2 bad arguments.\n",
                 kProgram, TestMixer::kMinRate, TestMixer::kMaxRate, TestMixer::kMaxFrames);
}

int usageError(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\nUsage: %s [options] MODULE\nTry '%s --help' for more.\n", kProgram,
                 message.c_str(), kProgram, kProgram);
    return kExitUsage;
}

// A whole decimal number within [low, high].
bool parseNumber(const std::string& text, long low, long high, long& value)
{
    if (text.empty())
        return false;
    // strtol() sets errno on overflow but does not reset it on success, so an old error would
    // otherwise make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // The test of *end refuses trailing characters: "12x" stops at the x and fails. On failure
    // value keeps what it held, so defaults survive.
    if (errno != 0 || end == nullptr || *end != '\0' || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

// Declared apart from the definition to carry the attribute, which lets the compiler check the
// arguments against the format at every call.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::fputc('\n', stdout);
    // Standard output is usually block buffered when it goes to a pipe; flushing lets a reading
    // program see each line as it happens.
    std::fflush(stdout);
}

// The numbers are long because parseNumber() writes a long; the ranges checked in parseArguments()
// fit the int32_t that run() casts to. A note of -1 lies outside 0 to 127 and so means that none
// was asked for.
struct Options
{
    std::string module;
    long rate = 48000;
    long frames = 512;
    long seconds = 0;  // 0: no limit
    long note = -1;
    bool play = false;
};

// 0 to run, kExitUsage on an error, -1 after --help.
int parseArguments(int argc, char** argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // see it again: in "--rate 44100 dev.so" the 44100 is consumed here and dev.so becomes the
        // module. A following option is consumed too and then refused as a number.
        auto value = [&](long low, long high, long& target) {
            if (i + 1 >= argc)
            {
                error = "option " + argument + " needs a value";
                return false;
            }
            const std::string text = argv[++i];
            if (!parseNumber(text, low, high, target))
            {
                error = "option " + argument + ": '" + text + "' is not a number from " + std::to_string(low) +
                        " to " + std::to_string(high);
                return false;
            }
            return true;
        };
        // Returns at once, so arguments after the help option are not checked; an error in an
        // earlier one is reported first.
        if (argument == "-h" || argument == "--help")
            return -1;
        if (argument == "--rate")
        {
            if (!value(TestMixer::kMinRate, TestMixer::kMaxRate, options.rate))
                return kExitUsage;
        }
        else if (argument == "--frames")
        {
            if (!value(1, TestMixer::kMaxFrames, options.frames))
                return kExitUsage;
        }
        else if (argument == "--seconds")
        {
            if (!value(1, 86400, options.seconds))
                return kExitUsage;
        }
        else if (argument == "--note")
        {
            if (!value(0, 127, options.note))
                return kExitUsage;
        }
        else if (argument == "--play")
            options.play = true;
        else if (argument.size() > 1 && argument[0] == '-')
        {
            // A lone "-" does not get here, as the size test lets it through to be taken as the
            // module name.
            error = "unknown option '" + argument + "'";
            return kExitUsage;
        }
        else if (!options.module.empty())
        {
            error = "more than one module given ('" + options.module + "', '" + argument + "')";
            return kExitUsage;
        }
        else
            options.module = argument;
    }
    if (options.module.empty())
    {
        error = "no device module given";
        return kExitUsage;
    }
    return 0;
}

// Turns command lines and clock ticks into calls on the mixer and reports the changes. It keeps
// only a reference, so the mixer must outlive it, and the mixer must be open already: the
// constructor and period() use its sample rate, which is 0 before open().
class MixerSession
{
public:
    MixerSession(TestMixer& mixer, const Options& options)
        : mixer(mixer), frames(static_cast<int32_t>(options.frames)), pendingNote(options.note)
    {
        if (options.play)
            mixer.play();
        // One second of recording, twice the half second that status() measures.
        mixer.setRecordLimit(static_cast<size_t>(mixer.getSampleRate()));
    }

    // False when the session should end.
    bool command(const std::string& line)
    {
        std::istringstream words(line);
        std::string verb;
        // A blank line is ignored and the session goes on.
        if (!(words >> verb))
            return true;
        std::vector<std::string> rest;
        for (std::string word; words >> word;)
            rest.push_back(word);
        long a = 0;
        long b = 0;
        long c = 0;
        auto arguments = [&](size_t least, size_t most) {
            if (rest.size() < least || rest.size() > most)
            {
                complain("'" + verb + "' takes " + std::to_string(least) +
                         (most > least ? " to " + std::to_string(most) : std::string()) + " argument(s)");
                return false;
            }
            return true;
        };
        // A missing optional argument yields the fallback, while one that is present but wrong is
        // complained about and stops the command. "note 60" thus plays with velocity 100 on
        // channel 1, and "note 60 200" plays nothing.
        auto number = [&](size_t index, long low, long high, long fallback, long& target) {
            if (index >= rest.size())
            {
                target = fallback;
                return true;
            }
            if (parseNumber(rest[index], low, high, target))
                return true;
            complain("'" + rest[index] + "' is not a number from " + std::to_string(low) + " to " +
                     std::to_string(high));
            return false;
        };
        if (verb == "exit")
            return false;
        // The checks sit inside the conditions, so a known verb with bad arguments falls through
        // the whole chain after its complaint. The last branch therefore lists the known verbs
        // again; without that such a line would also be called an unknown command.
        if (verb == "play" && arguments(0, 0))
        {
            mixer.play();
            say("transport playing");
        }
        else if (verb == "stop" && arguments(0, 0))
        {
            mixer.stop();
            say("transport stopped");
        }
        else if (verb == "note" && arguments(1, 3) && number(0, 0, 127, 0, a) && number(1, 1, 127, 100, b) &&
                 number(2, 1, 16, 1, c))
            queueNote(0x90, a, b, c);
        else if (verb == "off" && arguments(1, 2) && number(0, 0, 127, 0, a) && number(1, 1, 16, 1, c))
            queueNote(0x80, a, 0, c);
        else if (verb == "audio" && arguments(2, 2) &&
                 number(0, TestMixer::kMinRate, TestMixer::kMaxRate, 0, a) &&
                 number(1, 1, TestMixer::kMaxFrames, 0, b))
        {
            const int32_t result = mixer.setAudioInfo(static_cast<int32_t>(a), static_cast<int32_t>(b));
            // The cycle length changes only once the module has accepted: drive() refuses more
            // frames than the mixer's current maximum, so taking over a refused length could stop
            // the audio.
            if (result == 1)
            {
                frames = static_cast<int32_t>(b);
                mixer.setRecordLimit(static_cast<size_t>(a));
                // Old samples have to go, because measureFrequency() applies the current rate to
                // the whole track. A 440 Hz tone recorded at 48000 Hz would read as about 404 Hz
                // at 44100.
                mixer.clearRecorded();
            }
            say("audio rate=%ld frames=%ld result=%d", a, b, result);
        }
        else if (verb == "quit" && arguments(0, 0))
            say("quit result=%d", mixer.quitPanel());
        else if (verb == "status" && arguments(0, 0))
            status();
        else if (verb != "play" && verb != "stop" && verb != "note" && verb != "off" && verb != "audio" &&
                 verb != "quit" && verb != "status")
            complain("unknown command '" + verb + "' (commands: play, stop, note, off, audio, quit, status, exit)");
        return true;
    }

    void idle()
    {
        mixer.idle();
        const bool launched = mixer.isPanelLaunched();
        // Only a change is reported, not the state at each 10 ms call.
        if (launched != panelLaunched)
            say(launched ? "panel connected" : "panel disconnected");
        panelLaunched = launched;
    }

    void cycle()
    {
        mixer.drive(frames);
        // The count runs since open() and stateChanges starts at 0 as well, so the first event of
        // type 16 already shows as a change. Several within one cycle give a single line.
        const int64_t changes = mixer.getEventsReceived(16);
        if (changes != stateChanges)
        {
            say("panel state changed served=%d/%d", mixer.getServedCount(), mixer.getChannelCount());
            stateChanges = changes;
            // The --note option waits for a state change with at least one served channel; if none
            // is served, the note stays pending for a later change. It is queued after this
            // cycle's drive(), goes out with the next one, and is then cleared so that it plays
            // once.
            if (pendingNote >= 0 && mixer.getServedCount() > 0)
            {
                queueNote(0x90, pendingNote, 100, 1);
                pendingNote = -1;
            }
        }
    }

    void status()
    {
        // Half a second, 24000 frames at 48000 Hz. Ten crossings span nine periods, so a tone
        // below about 18 Hz shows a frequency of 0 here.
        const size_t window = static_cast<size_t>(mixer.getSampleRate() / 2);
        say("status cycles=%" PRId64 " served=%d/%d rms=%.4f freq=%.1f panel=%d playing=%d position=%d",
            mixer.getCycles(), mixer.getServedCount(), mixer.getChannelCount(), mixer.measureRms(0, window),
            mixer.measureFrequency(0, window), panelLaunched ? 1 : 0, mixer.isPlaying() ? 1 : 0,
            mixer.getSongPosition());
    }

    Clock::duration period() const
    {
        // Computed from the present settings at each call, so an accepted audio command changes
        // the pace from the next cycle on. 512 frames at 48000 Hz last about 10.67 ms.
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
            double(frames) / double(mixer.getSampleRate())));
    }

private:
    void complain(const std::string& text)
    {
        // Complaints go to standard error, which keeps standard output to the reports.
        std::fprintf(stderr, "%s: %s\n", kProgram, text.c_str());
        std::fflush(stderr);
    }

    void queueNote(uint16_t status, long note, long velocity, long channel)
    {
        TestMixer::Note event;
        event.status = status;
        event.data1 = static_cast<uint16_t>(note);
        event.data2 = static_cast<uint16_t>(velocity);
        // Commands count channels from 1 to 16, the mixer from 0 to 15. The report below prints
        // the number as the user typed it.
        event.channel = static_cast<uint16_t>(channel - 1);
        if (mixer.queue(event))
            say("%s %ld channel=%ld", status == 0x90 ? "note" : "off", note, channel);
        else
            complain("too many events for one cycle");
    }

    TestMixer& mixer;
    int32_t frames;
    long pendingNote;
    bool panelLaunched = false;
    int64_t stateChanges = 0;
};

// Reads what standard input has; complete lines go to the session. False
// once input ended or 'exit' came.
bool readCommands(MixerSession& session, std::string& pending, bool& inputOpen)
{
    char chunk[1024];
    const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof(chunk));
    // EINTR and EAGAIN mean that nothing could be read this time; other errors are treated like
    // the end of input. inputOpen tells the caller why false came back: cleared here for ended
    // input, still true after 'exit'.
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN))
    {
        inputOpen = false;
        return false;
    }
    if (count < 0)
        return true;
    // A read may end in the middle of a line, so the rest waits in pending: "no" in one read and
    // "te 60" with its newline in the next make one command.
    pending.append(chunk, static_cast<size_t>(count));
    if (pending.size() > 65536)
        pending.erase(0, pending.size() - 65536);  // no line is that long
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n'))
    {
        const std::string line = pending.substr(0, end);
        // Removed before the command runs, so the next search starts at the following line; line
        // is a copy and is not affected.
        pending.erase(0, end + 1);
        if (!session.command(line))
            return false;
    }
    return true;
}

int run(const Options& options)
{
    TestMixer mixer;
    // The order counts and the first failure skips the remaining steps. Whatever had succeeded by
    // then is undone by the mixer's destructor on return.
    if (!mixer.load(options.module) || !mixer.announce() ||
        !mixer.open(static_cast<int32_t>(options.rate), static_cast<int32_t>(options.frames)))
    {
        std::fprintf(stderr, "%s: %s\n", kProgram, mixer.getError().c_str());
        return kExitFailure;
    }
    say("open device=\"%s\" channels=%d rate=%ld frames=%ld", mixer.getDeviceName().c_str(),
        mixer.getChannelCount(), options.rate, options.frames);
    mixer.launchPanel();

    MixerSession session(mixer, options);
    const Clock::time_point start = Clock::now();
    // Without a limit the deadline is the clock's largest value, so the comparison in the loop
    // does not end the run and the minimum below picks one of the other times.
    const Clock::time_point deadline =
        options.seconds > 0 ? start + std::chrono::seconds(options.seconds) : Clock::time_point::max();
    Clock::time_point nextIdle = start;
    Clock::time_point nextCycle = start;
    Clock::time_point nextStatus = start + kStatusPeriod;
    std::string pending;
    bool inputOpen = true;
    while (!tw::platform::stopRequested())
    {
        Clock::time_point now = Clock::now();
        if (now >= deadline)
            break;
        if (now >= nextIdle)
        {
            session.idle();
            // After a stall the next call is due at once, but the missed ones are not repeated:
            // 100 ms late costs one extra call, not ten.
            nextIdle = std::max(nextIdle + kIdlePeriod, now);
        }
        if (now >= nextCycle)
        {
            // This may block for a while, so the clock is read again afterwards. After a two
            // second wait the next cycle is set 50 ms into the past, and at 10.67 ms a cycle about
            // five follow quickly before the normal pace returns.
            session.cycle();
            // A cycle that waited long (a panel gone) is not made up for.
            nextCycle = std::max(nextCycle + session.period(), Clock::now() - std::chrono::milliseconds(50));
        }
        if (now >= nextStatus)
        {
            session.status();
            // Advances by a fixed step from the planned time, so small delays do not add up and
            // push the status lines later and later.
            nextStatus += kStatusPeriod;
        }
        now = Clock::now();
        const Clock::time_point next = std::min({nextIdle, nextCycle, nextStatus, deadline});
        // Rounds down to whole milliseconds, so poll() wakes slightly early rather than late; with
        // less than 1 ms left the timeout is 0 and the loop goes round until the time comes.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
        // A negative timeout would make poll() wait without end, hence the lower bound. The upper
        // one has the stop request looked at again at least every 10 ms or so while idle.
        const int timeout = static_cast<int>(std::clamp<long long>(wait, 0, 10));
        pollfd input{STDIN_FILENO, POLLIN, 0};
        // Once input has ended no descriptor is watched and poll() serves as a plain sleep. A
        // closed input would otherwise count as ready each time and keep the loop spinning until
        // the deadline.
        const int ready = ::poll(&input, inputOpen ? 1 : 0, timeout);
        if (ready > 0 && inputOpen && !readCommands(session, pending, inputOpen))
        {
            // The end of input ends the run unless a time limit was given.
            if (inputOpen || options.seconds == 0)
                break;
        }
    }
    // Done here rather than left to the destructor, so that "closed" is printed after the device
    // and the announcement are gone. The destructor's own calls then find nothing left to do.
    mixer.close();
    mixer.retire();
    say("closed");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    const int parsed = parseArguments(argc, argv, options, error);
    if (parsed == -1)
    {
        printUsage(stdout);
        return 0;
    }
    // The remaining value is kExitUsage, which usageError() returns after printing the message.
    if (parsed != 0)
        return usageError(error);

    // Installed before the module is loaded, so that a signal during start-up is already noticed
    // by the loop's stopRequested() and the device is closed in order.
    tw::platform::installStopSignals();
    return run(options);
}
