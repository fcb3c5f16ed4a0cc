// The player as a process on an X server of the test's own: programs and
// banks saved and loaded through the File menu and the framework's own file
// dialog, driven through XTest as a user would, on the bundle's stand-in
// instrument; the name typed keeps every character a key gives. What the
// instrument holds is read from its editor's pixels (the length of a
// parameter's bar), what was written from the files.
#include "X11PlayerSession.h"

#include "RealInstrument.h"

#include <strings.h>

#include <cmath>
#include <cstring>

#include "platform/instrument/InstrumentEditor.h"
#include "platform/instrument/InstrumentTestHook.h"
#include "platform/instrument/SynthProgram.h"

namespace {

using namespace tw::test;
namespace ti = tw::instrument;

// The editor window takes the instrument's product name as its title.
const char* const kEditorTitle = ti::kProductString;
// The factory program the stand-in starts on ("Sine") has its volume here.
constexpr float kFactoryVolume = 0.7f;
// A bar is read to within a few pixels of its length.
constexpr float kBarTolerance = 0.02f;

// ---- the files' bytes ------------------------------------------------------------------------

uint32_t bigEndianAt(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | uint8_t(bytes[at + i]);
    return value;
}

uint32_t littleEndianAt(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 4; i-- > 0;)
        value = (value << 8) | uint8_t(bytes[at + i]);
    return value;
}

float littleEndianFloatAt(const std::string& bytes, size_t at)
{
    const uint32_t bits = littleEndianAt(bytes, at);
    float value = 0;
    std::memcpy(&value, &bits, 4);
    return value;
}

uint32_t code(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
           uint32_t(uint8_t(text[3]));
}

void putBigEndian(std::string& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(char((value >> shift) & 0xFF));
}

void putLittleEndian(std::string& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(char((value >> shift) & 0xFF));
}

// The stand-in's program chunk: 'TWSp', format 1, the parameter count, a
// 32-byte name and the values, little-endian.
constexpr size_t kProgramChunkSize = 12 + 32 + 4 * size_t(ti::kNumSynthParams);
constexpr size_t kBankChunkSize = 16 + size_t(ti::kDefaultNumPrograms) * kProgramChunkSize;

std::string programChunk(const char* name, float volume)
{
    std::string chunk;
    putLittleEndian(chunk, code("TWSp"));
    putLittleEndian(chunk, 1);
    putLittleEndian(chunk, uint32_t(ti::kNumSynthParams));
    std::string field(name);
    field.resize(32, '\0');
    chunk += field;
    const float values[ti::kNumSynthParams] = {volume, 0.0f, 0.05f, 0.15f, 0.8f, 0.1f, 0.5f, 0.5f};
    for (float value : values) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        putLittleEndian(chunk, bits);
    }
    return chunk;
}

// A program file in chunk form: the record header with the given fx magic
// and id, the name field and the chunk.
std::string programFile(uint32_t fxMagic, uint32_t fxId, const std::string& chunk)
{
    std::string file;
    putBigEndian(file, code("CcnK"));
    putBigEndian(file, uint32_t(52 + chunk.size()));
    putBigEndian(file, fxMagic);
    putBigEndian(file, 1);
    putBigEndian(file, fxId);
    putBigEndian(file, uint32_t(ti::kDefaultVersion));
    putBigEndian(file, uint32_t(ti::kNumSynthParams));
    std::string name("Sine");
    name.resize(28, '\0');
    file += name;
    putBigEndian(file, uint32_t(chunk.size()));
    return file + chunk;
}

class X11PlayerFileMenu : public X11PlayerSession
{
protected:
    void SetUp() override
    {
        X11PlayerSession::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // A window that went away between two requests is no reason to end
        // the test program (Xlib's default handler exits).
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        // A first start opens the preferences over the editor: a run of its
        // own on the display (the first that can show them) uses that up, so
        // the runs under test start plainly.
        ASSERT_EQ(runAndStop(), 0) << standardError();
    }

    // Starts the player and waits until the stand-in's editor is drawn.
    void startPlayer()
    {
        start();
        editor = waitForWindow(kEditorTitle);
        ASSERT_NE(editor, 0u) << standardError();
        instrument = instrumentWindow(editor);
        ASSERT_NE(instrument, 0u) << "no window of the instrument's editor size in the player's window";
        ASSERT_TRUE(waitUntil([&] { return volume() >= 0; })) << "the volume bar was never drawn";
    }

    // The instrument's editor: a window of the editor's size in the player's.
    Window instrumentWindow(Window top)
    {
        const int width = ti::kDefaultEditorRect.right - ti::kDefaultEditorRect.left;
        const int height = ti::kDefaultEditorRect.bottom - ti::kDefaultEditorRect.top;
        Window found = 0;
        std::vector<Window> pending = {top};
        while (!pending.empty()) {
            const Window window = pending.back();
            pending.pop_back();
            const Box box = geometry(window);
            if (box.width == width && box.height == height)
                found = window;
            const std::vector<Window> children = childrenOf(window);
            pending.insert(pending.end(), children.begin(), children.end());
        }
        return found;
    }

    // A parameter's bar length as the editor shows it, 0 to 1; -1 while no
    // bar is drawn there (or a window covers it).
    float barValue(int parameter)
    {
        const Image image = grab(instrument);
        const int y = ti::InstrumentEditor::kFirstBarTop + parameter * ti::InstrumentEditor::kRowHeight +
                      ti::InstrumentEditor::kBarHeight / 2;
        const int left = ti::InstrumentEditor::kBarLeft;
        const int right = image.width - ti::InstrumentEditor::kMargin;
        if (image.empty() || y >= image.height || right <= left)
            return -1;
        int filled = 0, back = 0;
        for (int x = left; x < right; ++x) {
            const uint32_t pixel = image.at(x, y);
            filled += pixel == ti::InstrumentEditor::kBarFill;
            back += pixel == ti::InstrumentEditor::kBarBack;
        }
        if (filled + back < right - left - 2)
            return -1;
        return float(filled) / float(right - left);
    }
    bool barShows(int parameter, float wanted)
    {
        return waitUntil([&] { return std::fabs(barValue(parameter) - wanted) <= kBarTolerance; });
    }
    // A click on a parameter's bar at that share of its length.
    void setBar(int parameter, float share)
    {
        const int left = ti::InstrumentEditor::kBarLeft;
        const int right = geometry(instrument).width - ti::InstrumentEditor::kMargin;
        const int x = left + int(std::lround(share * float(right - left)));
        click(instrument, x,
              ti::InstrumentEditor::kFirstBarTop + parameter * ti::InstrumentEditor::kRowHeight +
                  ti::InstrumentEditor::kBarHeight / 2);
    }
    // The volume, the parameter these tests change and read back.
    float volume() { return barValue(ti::kParamVolume); }
    bool volumeShows(float wanted) { return barShows(ti::kParamVolume, wanted); }
    void setVolume(float share) { setBar(ti::kParamVolume, share); }

    // Where an item stands among the File menu's items that can be chosen,
    // as the player traced the menu; -1 when it is not there.
    int fileMenuIndex(const std::string& item)
    {
        std::string line = tracedStartingWith("menu File:");
        int index = 0;
        for (size_t at = line.find('['); at != std::string::npos; at = line.find('[', at + 1)) {
            const std::string text = line.substr(at + 1, line.find(']', at) - at - 1);
            if (text == item)
                return index;
            if (text != "-")
                ++index;
        }
        return -1;
    }

    // Chooses the File menu's item; the file dialog it opens, drawn, or 0.
    Window openFileDialog(const std::string& item)
    {
        const int index = fileMenuIndex(item);
        EXPECT_GE(index, 0) << item << " is not in " << tracedStartingWith("menu File:");
        if (index < 0)
            return 0;
        const std::vector<Window> before = topLevelWindows();
        if (!pickMenuItem(editor, kFileMenuTitle, index)) {
            ADD_FAILURE() << "the File menu did not choose " << item;
            return 0;
        }
        const Window dialog = waitForNewWindow(before);
        EXPECT_NE(dialog, 0u) << "no file dialog for " << item;
        if (dialog && !waitForDrawn(dialog))
            ADD_FAILURE() << "the file dialog was never drawn";
        return dialog;
    }

    // Save: the name typed into the dialog's name field, then Return; the
    // file, named with the type's extension, is in place afterwards (it
    // takes its name once it is whole).
    void saveAs(const std::string& item, const std::string& name, const std::string& file)
    {
        const Window dialog = openFileDialog(item);
        ASSERT_NE(dialog, 0u);
        ASSERT_NO_FATAL_FAILURE(saveIn(dialog, name, file));
    }
    // The name typed into an open save dialog (typeText's keys), then
    // Return: the one file written is the one named.
    void saveIn(Window dialog, const std::string& name, const std::string& file)
    {
        const std::set<std::string> before = homeNames();
        ASSERT_NO_FATAL_FAILURE(typeName(dialog, name));
        pressKey(XK_Return);
        ASSERT_TRUE(waitForWindowGone(dialog)) << "the save dialog stayed open";
        ASSERT_EQ(savedName(before), file);
    }

    // Types a name into the dialog's name field: the first letter until the
    // dialog shows it (keys pressed before the dialog took the keyboard went
    // elsewhere), the rest after it.
    void typeName(Window dialog, const std::string& name)
    {
        const Image empty = grab(dialog);
        const Key first = keyOf(static_cast<unsigned char>(name[0]));
        ASSERT_TRUE(keyUntil(first.symbol, [&] { return grab(dialog) != empty; }, first.modifiers))
            << "the name field did not take the keys";
        typeText(name.substr(1));
    }

    // Open: the file chosen from the listed home folder by the arrow keys,
    // then Return. The dialog lists the folders and the files of the type,
    // by name without regard to case, hidden ones left out.
    void openFile(const std::string& item, const std::string& name)
    {
        const std::string extension = fs::path(name).extension().string();
        std::vector<std::string> rows;
        for (const auto& entry : fs::directory_iterator(root)) {
            const std::string entryName = entry.path().filename().string();
            if (entryName[0] != '.' && (entry.is_directory() || entry.path().extension() == extension))
                rows.push_back(entryName);
        }
        std::sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) {
            const int order = ::strcasecmp(a.c_str(), b.c_str());
            return order != 0 ? order < 0 : a < b;
        });
        const auto at = std::find(rows.begin(), rows.end(), name);
        ASSERT_NE(at, rows.end()) << name;
        const Window dialog = openFileDialog(item);
        ASSERT_NE(dialog, 0u);
        Image shown = grab(dialog);
        ASSERT_TRUE(keyUntil(XK_Home, [&] { return grab(dialog) != shown; })) << "the first row was not selected";
        for (auto row = rows.begin(); row != at; ++row) {
            shown = grab(dialog);
            ASSERT_TRUE(keyUntil(XK_Down, [&] { return grab(dialog) != shown; })) << "the selection did not move";
        }
        ASSERT_TRUE(keyUntil(XK_Return, [&] { return !shownIn(dialog); })) << "the open dialog stayed open";
    }

    // The name a save wrote in the home folder that was not there before
    // (a temporary file beside it is hidden), "" when none came in time.
    std::string savedName(const std::set<std::string>& before)
    {
        std::string saved;
        waitUntil([&] {
            for (const std::string& name : homeNames())
                if (name[0] != '.' && !before.count(name))
                    return !(saved = name).empty();
            return false;
        });
        return saved;
    }

    // The names in the folder the dialogs start in (the home folder).
    std::set<std::string> homeNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(root))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The strip's titles: the application's menu, then File.
    static constexpr int kFileMenuTitle = 1;

    Window editor = 0;
    Window instrument = 0;
};

TEST_F(X11PlayerFileMenu, ASavedProgramLoadedBackRestoresTheChangedParameter)
{
    ASSERT_NO_FATAL_FAILURE(startPlayer());
    ASSERT_TRUE(volumeShows(kFactoryVolume)) << volume();
    setVolume(0.25f);
    ASSERT_TRUE(volumeShows(0.25f)) << volume();

    ASSERT_NO_FATAL_FAILURE(saveAs("Save Program...", "kept", "kept.fxp"));
    const std::string saved = readFile(root / "kept.fxp");
    // The record in chunk form, byte by byte where it is fixed.
    ASSERT_EQ(saved.size(), 60 + kProgramChunkSize);
    EXPECT_EQ(bigEndianAt(saved, 0), code("CcnK"));
    EXPECT_EQ(bigEndianAt(saved, 4), saved.size() - 8);
    EXPECT_EQ(bigEndianAt(saved, 8), code("FPCh"));
    EXPECT_EQ(bigEndianAt(saved, 12), 1u);
    EXPECT_EQ(bigEndianAt(saved, 16), uint32_t(ti::kDefaultUniqueId));
    EXPECT_EQ(bigEndianAt(saved, 20), uint32_t(ti::kDefaultVersion));
    EXPECT_EQ(bigEndianAt(saved, 24), uint32_t(ti::kNumSynthParams));
    EXPECT_EQ(saved.substr(28, 28), std::string("Sine") + std::string(24, '\0'));
    EXPECT_EQ(bigEndianAt(saved, 56), kProgramChunkSize);
    EXPECT_EQ(littleEndianAt(saved, 60), code("TWSp"));
    EXPECT_NEAR(littleEndianFloatAt(saved, 60 + 44), 0.25f, kBarTolerance);

    setVolume(0.9f);
    ASSERT_TRUE(volumeShows(0.9f)) << volume();
    ASSERT_NO_FATAL_FAILURE(openFile("Load Program...", "kept.fxp"));
    EXPECT_TRUE(volumeShows(littleEndianFloatAt(saved, 60 + 44))) << volume();
    EXPECT_EQ(readFile(root / "kept.fxp"), saved) << "loading changed the file";
}

TEST_F(X11PlayerFileMenu, ASavedBankLoadedBackRestoresTheChangedParameter)
{
    ASSERT_NO_FATAL_FAILURE(startPlayer());
    setVolume(0.3f);
    ASSERT_TRUE(volumeShows(0.3f)) << volume();

    ASSERT_NO_FATAL_FAILURE(saveAs("Save Bank...", "set", "set.fxb"));
    const std::string saved = readFile(root / "set.fxb");
    ASSERT_EQ(saved.size(), 160 + kBankChunkSize);
    EXPECT_EQ(bigEndianAt(saved, 0), code("CcnK"));
    EXPECT_EQ(bigEndianAt(saved, 4), saved.size() - 8);
    EXPECT_EQ(bigEndianAt(saved, 8), code("FBCh"));
    EXPECT_EQ(bigEndianAt(saved, 12), 1u);
    EXPECT_EQ(bigEndianAt(saved, 16), uint32_t(ti::kDefaultUniqueId));
    EXPECT_EQ(bigEndianAt(saved, 20), uint32_t(ti::kDefaultVersion));
    EXPECT_EQ(bigEndianAt(saved, 24), uint32_t(ti::kDefaultNumPrograms));
    EXPECT_EQ(saved.substr(28, 128), std::string(128, '\0'));
    EXPECT_EQ(bigEndianAt(saved, 156), kBankChunkSize);
    EXPECT_EQ(littleEndianAt(saved, 160), code("TWSb"));
    EXPECT_EQ(littleEndianAt(saved, 160 + 8), uint32_t(ti::kDefaultNumPrograms));
    EXPECT_EQ(littleEndianAt(saved, 160 + 12), 0u) << "the current program";
    EXPECT_NEAR(littleEndianFloatAt(saved, 160 + 16 + 44), 0.3f, kBarTolerance);

    setVolume(0.8f);
    ASSERT_TRUE(volumeShows(0.8f)) << volume();
    ASSERT_NO_FATAL_FAILURE(openFile("Load Bank...", "set.fxb"));
    EXPECT_TRUE(volumeShows(littleEndianFloatAt(saved, 160 + 16 + 44))) << volume();
}

// Every character a key gives reaches the name field: the space and the
// keypad's characters (named keys, which carry no character of their own to
// the framework) as well as the characters of the other keys. The keypad
// types digits with Num Lock on; with it off, its keys move and type nothing.
TEST_F(X11PlayerFileMenu, TheSaveDialogsNameKeepsEveryCharacterTyped)
{
    // The letters no key of the server's map types, on spare key codes.
    ASSERT_NO_FATAL_FAILURE(mapSpareKeys("\u00e9\u00fc\u00df\u20ac\u0153"));
    ASSERT_NO_FATAL_FAILURE(setNumLock(true));
    ASSERT_NO_FATAL_FAILURE(startPlayer());
    struct Case
    {
        const char* typed;  // typeText's keys
        const char* file;
        bool numLock = true;
    };
    const Case cases[] = {
        {"My Sine", "My Sine.fxp"},
        {"Pad{KP_1}{KP_2}", "Pad12.fxp"},
        {"Warm{space}Pad{Shift+space}x", "Warm Pad x.fxp"},
        {"k{KP_Decimal}{KP_Add}{KP_Subtract}{KP_Multiply}{KP_Equal}{KP_0}", "k.+-*=0.fxp"},
        // A slash cannot stand in a name: Backspace takes it back again,
        // where without it the letter before would go.
        {"c{KP_Divide}{BackSpace}d", "cd.fxp"},
        {"n{KP_End}{KP_Delete}{KP_Insert}m", "nm.fxp", false},
        {"t0123456789", "t0123456789.fxp"},
        {"a-#'_()+,&.=@!~", "a-#'_()+,&.=@!~.fxp"},
        {"v\u00e9\u00fc\u00df\u20ac\u0153", "v\u00e9\u00fc\u00df\u20ac\u0153.fxp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(setNumLock(c.numLock));
        const std::vector<Window> shown = topLevelWindows();
        Window dialog = 0;
        ASSERT_TRUE(keyUntil(XK_s, [&] { return (dialog = waitForNewWindow(shown, {})) != 0; }, ControlMask))
            << "Ctrl+S opened no save dialog";
        ASSERT_TRUE(waitForDrawn(dialog));
        EXPECT_NO_FATAL_FAILURE(saveIn(dialog, c.typed, c.file));
    }
    // The bank's save dialog has the same field.
    ASSERT_NO_FATAL_FAILURE(saveAs("Save Bank...", "Bank #2 (warm)", "Bank #2 (warm).fxb"));
}

TEST_F(X11PlayerFileMenu, CancelInTheFileDialogWritesNothingAndChangesNothing)
{
    // A program the open dialog lists, which would change the volume.
    writeFile(root / "other.fxp", programFile(code("FPCh"), uint32_t(ti::kDefaultUniqueId), programChunk("Sine", 0.1f)));
    ASSERT_NO_FATAL_FAILURE(startPlayer());
    setVolume(0.6f);
    ASSERT_TRUE(volumeShows(0.6f)) << volume();
    const std::set<std::string> before = homeNames();
    // Each dialog titled as the player asks: saving names the plug-in by
    // its bundle's file name.
    const std::pair<const char*, const char*> items[] = {
        {"Save Program...", "Save plugin Program"},
        {"Load Program...", "Open Effect Program"},
        {"Save Bank...", "Save plugin Bank"},
        {"Load Bank...", "Open Effect Bank"},
    };
    for (const auto& [item, title] : items) {
        SCOPED_TRACE(item);
        const Window dialog = openFileDialog(item);
        ASSERT_NE(dialog, 0u);
        EXPECT_EQ(windowTitle(dialog), title);
        if (std::string(item).rfind("Save", 0) == 0) {
            ASSERT_NO_FATAL_FAILURE(typeName(dialog, "cancelled"));
        }
        ASSERT_TRUE(keyUntil(XK_Escape, [&] { return !shownIn(dialog); })) << "Escape left the dialog open";
        EXPECT_EQ(homeNames(), before);
        EXPECT_TRUE(volumeShows(0.6f)) << volume();
    }
    EXPECT_TRUE(running());
}

TEST_F(X11PlayerFileMenu, SavingOverAFileAsksFirstAndCancelThereKeepsTheFile)
{
    ASSERT_NO_FATAL_FAILURE(startPlayer());
    ASSERT_NO_FATAL_FAILURE(saveAs("Save Program...", "kept", "kept.fxp"));
    const std::string first = readFile(root / "kept.fxp");
    setVolume(0.2f);
    ASSERT_TRUE(volumeShows(0.2f)) << volume();

    // The same name again: the question comes after the dialog; Escape
    // answers Cancel, Return the first button, "Replace".
    const auto saveAgain = [&](KeySym answer) {
        const Window dialog = openFileDialog("Save Program...");
        ASSERT_NE(dialog, 0u);
        // The menu's command runs after the one before has ended.
        EXPECT_EQ(readFile(root / "kept.fxp"), first) << "the file was replaced before the user said so";
        ASSERT_NO_FATAL_FAILURE(typeName(dialog, "kept"));
        pressKey(XK_Return);
        ASSERT_TRUE(waitForWindowGone(dialog)) << "the save dialog stayed open";
        const Window question = waitForNewWindow({editor});
        ASSERT_NE(question, 0u) << "nothing asked before replacing the file";
        ASSERT_TRUE(waitForDrawn(question));
        ASSERT_TRUE(keyUntil(answer, [&] { return !shownIn(question); })) << "the question stayed open";
    };
    ASSERT_NO_FATAL_FAILURE(saveAgain(XK_Escape));
    ASSERT_NO_FATAL_FAILURE(saveAgain(XK_Return));
    ASSERT_TRUE(waitUntil([&] { return readFile(root / "kept.fxp") != first; })) << "Replace kept the old file";
    EXPECT_NEAR(littleEndianFloatAt(readFile(root / "kept.fxp"), 60 + 44), 0.2f, kBarTolerance);
    // Only the file chosen is left: no temporary file beside it.
    std::set<std::string> saved;
    for (const std::string& name : homeNames())
        if (name.find("kept") != std::string::npos)
            saved.insert(name);
    EXPECT_EQ(saved, std::set<std::string>{"kept.fxp"});
}

TEST_F(X11PlayerFileMenu, ARefusedFileLeavesTheInstrumentAsItWas)
{
    // A file that does not hold together is refused with an alert before
    // the instrument sees it; a sound record whose chunk the instrument
    // refuses is the instrument's to refuse, without a word.
    struct Case
    {
        const char* name;
        const char* item;
        std::string bytes;
        bool alert;
    };
    const uint32_t id = uint32_t(ti::kDefaultUniqueId);
    const std::string good = programChunk("Sine", 0.1f);
    std::string badChunk = good;
    badChunk[0] = 'x';
    const Case cases[] = {
        {"no record", "Load Program...", "not a program file at all, but some text", true},
        {"empty", "Load Program...", "", true},
        {"another instrument's program", "Load Program...", programFile(code("FPCh"), code("Othr"), good), true},
        {"a program cut short", "Load Program...", programFile(code("FPCh"), id, good).substr(0, 14), true},
        {"a chunk the instrument refuses", "Load Program...", programFile(code("FPCh"), id, badChunk), false},
        {"a program as a bank", "Load Bank...", programFile(code("FPCh"), id, good), true},
    };
    ASSERT_NO_FATAL_FAILURE(startPlayer());
    setVolume(0.45f);
    ASSERT_TRUE(volumeShows(0.45f)) << volume();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one file of the type in the folder the dialog lists.
        for (const char* old : {"refused.fxp", "refused.fxb"})
            fs::remove(root / old);
        const bool bank = std::string(c.item) == "Load Bank...";
        writeFile(root / (bank ? "refused.fxb" : "refused.fxp"), c.bytes);
        const std::vector<Window> shown = topLevelWindows();
        ASSERT_NO_FATAL_FAILURE(openFile(c.item, bank ? "refused.fxb" : "refused.fxp"));
        if (c.alert) {
            const Window alert = waitForNewWindow(shown);
            ASSERT_NE(alert, 0u) << "no alert";
            ASSERT_TRUE(waitForDrawn(alert));
            ASSERT_TRUE(keyUntil(XK_Return, [&] { return !shownIn(alert); })) << "the alert stayed open";
        }
        EXPECT_TRUE(volumeShows(0.45f)) << volume();
        // The player goes on, nothing else left open.
        EXPECT_EQ(topLevelWindows(), shown);
        EXPECT_TRUE(running());
    }
    // The player has handled the last load once the editor answers a later
    // click; the volume is still as it was.
    setBar(ti::kParamPan, 0.9f);
    ASSERT_TRUE(barShows(ti::kParamPan, 0.9f)) << barValue(ti::kParamPan);
    EXPECT_TRUE(volumeShows(0.45f)) << volume();
    // The same way, a program the instrument takes is loaded.
    fs::remove(root / "refused.fxb");
    writeFile(root / "taken.fxp", programFile(code("FPCh"), id, good));
    ASSERT_NO_FATAL_FAILURE(openFile("Load Program...", "taken.fxp"));
    EXPECT_TRUE(volumeShows(0.1f)) << volume();
}

// The File menu with a real instrument (Nekobi from Debian's
// dpf-plugins-vst) in place of the stand-in, as the README tells the user to
// put it there: its own editor in the window, its parameters read back
// through the program files it saves.
class X11RealInstrumentFileMenu : public X11PlayerFileMenu
{
protected:
    void SetUp() override
    {
        if (const std::string why = realInstrumentMissing(); !why.empty())
            GTEST_SKIP() << why;
        X11PlayerFileMenu::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        makeContents(Instrument::None);
        fs::copy_file(kRealInstrument, root / "Contents" / "plugin.vst");
        environmentAdded.push_back(withoutLeakCheck());
        start();
        editor = waitForWindow("Nekobi");
        ASSERT_NE(editor, 0u) << standardError();
        ASSERT_TRUE(waitForDrawn(editor));
    }
};

TEST_F(X11RealInstrumentFileMenu, AProgramRoundTripGivesTheSameFileAndACutFileChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(saveAs("Save Program...", "first", "first.fxp"));
    const std::string first = readFile(root / "first.fxp");
    // Eight parameters in the parameter form.
    ASSERT_EQ(first.size(), 56u + 4 * 8);
    EXPECT_EQ(bigEndianAt(first, 8), code("FxCk"));

    ASSERT_NO_FATAL_FAILURE(openFile("Load Program...", "first.fxp"));
    ASSERT_NO_FATAL_FAILURE(saveAs("Save Program...", "second", "second.fxp"));
    EXPECT_EQ(readFile(root / "second.fxp"), first) << "a program loaded and saved again is another file";

    // Its first 40 bytes: refused with an alert, the parameters untouched.
    writeFile(root / "cut.fxp", first.substr(0, 40));
    const std::vector<Window> shown = topLevelWindows();
    ASSERT_NO_FATAL_FAILURE(openFile("Load Program...", "cut.fxp"));
    const Window alert = waitForNewWindow(shown);
    ASSERT_NE(alert, 0u) << "no alert for the cut file";
    ASSERT_TRUE(waitForDrawn(alert));
    ASSERT_TRUE(keyUntil(XK_Return, [&] { return !shownIn(alert); })) << "the alert stayed open";
    ASSERT_NO_FATAL_FAILURE(saveAs("Save Program...", "third", "third.fxp"));
    EXPECT_EQ(readFile(root / "third.fxp"), first) << "the cut file changed the instrument";
    EXPECT_TRUE(running());
}

}  // namespace
