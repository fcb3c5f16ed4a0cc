/*
 * Checks the command registry, the chain that a fired command travels along, and the interface
 * through which plug-in components reach the manager. Registry tests use a manager of their own,
 * the rest the process-wide one together with windows, handlers and an application that log what
 * they are asked. Firing a command sends an "Interpret" message from receiver to receiver until
 * one gives a non-zero answer, while a mere check sends "CanInterpret". Commands fired during the
 * idle step or from another thread are queued and run on delivery. Handlers, commands and queued
 * messages must be taken out again, because manager and messenger outlive a test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "commands/CommandTestSupport.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "core/FHostClasses.h"
#include "core/FMessenger.h"
#include "gui/WindowTestSupport.h"

namespace {

// A receiver of the chain: logs "name Interpret Cat/Name" and answers.
class Probe : public CmObject
{
    CM_CLASS(Probe, CmObject)

public:
    // The log is held by reference and belongs to the fixture, so several probes write into one
    // list and their order can be compared.
    Probe(std::string name, std::vector<std::string>& log, int32 answer = 0)
        : name(std::move(name)), log(log), answer(answer)
    {
    }
    int32 notify(FMessage* message) override { return answerFor(name, log, answer, message); }

    // Static so that ProbeWindow, which is not a Probe, can share it. Messages other than the two
    // of the chain get 0 and leave no trace in the log.
    static int32 answerFor(const std::string& who, std::vector<std::string>& log, int32 answer, FMessage* message)
    {
        if (!message->is("Interpret") && !message->is("CanInterpret"))
            return 0;
        auto* action = static_cast<GAction*>(message->getObjectAttr("Action"));
        // Builds entries such as "first Interpret Chain/Run", the form that the expected lists
        // use.
        log.push_back(who + " " + message->getID() + " " + action->getCategory() + "/" + action->getName());
        return answer;
    }

    std::string name;
    std::vector<std::string>& log;
    int32 answer;
};

CmObject* Probe::clone() const
{
    return nullptr;
}

// A window of the given kind that answers the chain like a probe.
template <const char* Kind>
class ProbeWindow : public KindWindow<Kind>
{
public:
    // The base class is initialised before the members, so name.c_str() is read while the
    // parameter still has its text; the move comes afterwards.
    ProbeWindow(std::string name, std::vector<std::string>& log, int32 answer)
        : KindWindow<Kind>(URect(10, 10, 100, 100), 0x10, name.c_str()), name(std::move(name)), log(log),
          answer(answer)
    {
    }
    int32 notify(FMessage* message) override
    {
        if (message->is("Interpret") || message->is("CanInterpret"))
            return Probe::answerFor(name, log, answer, message);
        // Messages outside the chain still go to the real window class, so the probe behaves as an
        // ordinary window in its plane.
        return KindWindow<Kind>::notify(message);
    }
    std::string name;
    std::vector<std::string>& log;
    int32 answer;
};

class GCommandManagerTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        manager = GCommandManager::instance();
    }
    void TearDown() override
    {
        // Handlers leave the manager before the owned pointers release them, which happens after
        // TearDown. The other order would leave the manager pointing at released probes.
        for (CmObject* probe : added)
            manager->removeHandler(probe);
        FMessenger::instance()->removePending(manager);
        FMessenger::instance()->removePending(&application);
        manager->unregisterCommand("Chain", "Run");
        manager->removeCategory("Chain");
        WindowFixture::TearDown();
    }

    // The probe is noted in two lists: added tells TearDown what to remove from the manager, and
    // owned keeps the reference that is released at the end.
    Probe* addProbe(const char* name, int32 answer)
    {
        auto* probe = new Probe(name, log, answer);
        manager->addHandler(probe);
        added.push_back(probe);
        owned.emplace_back(probe);
        return probe;
    }

    struct Releaser
    {
        // These objects are reference counted, so the smart pointer has to call release() and not
        // delete.
        void operator()(CmObject* object) const { object->release(); }
    };

    CountingApplication application;
    GCommandManager* manager = nullptr;
    // Declared before owned and so destroyed after it; the probes refer to this log for as long as
    // they live.
    std::vector<std::string> log;
    std::vector<CmObject*> added;
    std::vector<std::unique_ptr<CmObject, Releaser>> owned;
};

TEST(GCommandRegistryTest, RegisterFindsOrCreatesOnce)
{
    GCommandManager manager;
    GCommand* made = manager.registerCommand("File", "Open", "Open...");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getTitle(), "Open...");
    EXPECT_EQ(made->getFlags(), 3);
    // A second registration finds the first command and returns the same object, whatever title
    // comes with it.
    EXPECT_EQ(manager.registerCommand("File", "Open", "Other"), made);
    EXPECT_EQ(manager.findCommand("File", "Open"), made);
    EXPECT_EQ(manager.findCommand("File", "Close"), nullptr);
    EXPECT_EQ(manager.findCommand("Edit", "Open"), nullptr);
    EXPECT_EQ(manager.registerCommand(nullptr, "Open", nullptr), nullptr);
    // Without a title the command shows its name.
    EXPECT_STREQ(manager.registerCommand("Edit", "Undo", nullptr)->getTitle(), "Undo");
    EXPECT_EQ(manager.fireCommand("No", "Such"), 1);  // nobody performs an unknown pair
    EXPECT_EQ(manager.checkCommand("No", "Such"), 1);
}

TEST(GCommandRegistryTest, DefaultKeysBindOnlyWhenFree)
{
    GCommandManager manager;
    const UKeyCode commandS('s', 0, UKeyCode::kCommand);
    GCommand* save = manager.addCommand("File", "Save", commandS);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->countDefaultKeys(), 1);
    GCommand* other = manager.addCommand("Edit", "Other", commandS);
    EXPECT_EQ(other->countDefaultKeys(), 1);  // the default is noted, the key stays with Save
    EXPECT_STREQ(manager.findKeyCommand(commandS)->getName(), "Save");
    EXPECT_EQ(manager.addCommand("File", "Save", UKeyCode('w', 0, UKeyCode::kCommand)), save);
    EXPECT_EQ(save->countDefaultKeys(), 2);
    // Three defaults were noted, but Command+S is among them twice, so the table holds two keys.
    EXPECT_EQ(manager.countKeyCommands(), 2);
}

TEST(GCommandRegistryTest, LockedManagerCreatesNothing)
{
    GCommandManager manager;
    GCommand* existing = manager.registerCommand("File", "Open", nullptr);
    manager.lock();
    // The lock stops new entries but not lookups, so registering an existing command still returns
    // it.
    EXPECT_EQ(manager.registerCommand("File", "Open", nullptr), existing);
    EXPECT_EQ(manager.registerCommand("File", "Close", nullptr), nullptr);
    EXPECT_FALSE(manager.addCategory("New"));
    EXPECT_EQ(manager.bindKey("File", "Open", UKeyCode('o', 0, 4)), 0);
    // Here the refusal is the number 1, whereas a successful call gives 0.
    EXPECT_EQ(manager.registerCommandName("File", "Other"), 1);
}

TEST(GCommandRegistryTest, UnregisteringTakesTheKeysAlong)
{
    GCommandManager manager;
    manager.addCommand("File", "Open", UKeyCode('o', 0, UKeyCode::kCommand));
    manager.unregisterCommand("File", "Open");
    EXPECT_EQ(manager.findCommand("File", "Open"), nullptr);
    EXPECT_EQ(manager.countKeyCommands(), 0);
    manager.unregisterCommand("File", "Open");  // not there: nothing
    manager.registerCommand("A", "One", nullptr);
    manager.registerCommand("B", "Two", nullptr);
    // Takes the categories along with their commands, including A and B, which were never removed
    // by name.
    manager.removeAllCommands();
    EXPECT_EQ(manager.countCategories(), 0);
}

TEST(GCommandRegistryTest, EnabledAndMacroFlags)
{
    struct Case
    {
        const char* category;
        const char* name;
        bool inMacros;
    };
    for (const Case& c : {Case{"File", "Open", false}, Case{"File", "Key Commands", false}, Case{"Edit", "Undo", false},
                          Case{"Edit", "Paste", false}, Case{"Edit", "Delete", true}, Case{"File", "Export", true},
                          Case{"Tools", "Tune", true}}) {
        // The cast gives the null title a type, so that the constructor taking a C string is
        // chosen.
        GCommand command(c.category, c.name, static_cast<const char*>(nullptr));
        EXPECT_EQ(command.canUseInMacro(), c.inMacros) << c.category << "/" << c.name;
        command.setEnabled(false);
        // A command that may not be used in macros also ignores setEnabled(false): File/Open stays
        // enabled, while File/Export is switched off.
        EXPECT_EQ(command.isEnabled(), !c.inMacros) << c.category << "/" << c.name;
    }
    GCommand plugin("Tools", "Plug", static_cast<const char*>(nullptr));
    // Replacing the flags by kEnabled alone takes the macro permission away, although Tools/Tune
    // shows that the category does not forbid it.
    plugin.setFlags(GCommand::kEnabled);
    EXPECT_FALSE(plugin.canUseInMacro());
    // The list of excluded names is compared with regard to case, so "undo" does not match "Undo"
    // and is allowed.
    EXPECT_TRUE(isAllowedInMacro("Edit", "undo"));  // exact comparison
    EXPECT_FALSE(isAllowedInMacro("Edit", "Undo"));
    EXPECT_FALSE(isAllowedInMacro("Edit", "Redo"));
}

TEST_F(GCommandManagerTest, TheChainAsksWindowsThenHandlersThenTheApplication)
{
    // Handlers are asked in the order they were added, so "first" must appear before "second" in
    // the log.
    addProbe("first", 0);
    addProbe("second", 0);
    auto* panel = new ProbeWindow<kPanelKind>("panel", log, 0);
    desktop->getPanelPlane()->addSubView(panel);
    auto* document = new ProbeWindow<kDocKind>("document", log, 0);
    desktop->getDocumentPlane()->addSubView(document);
    GCommand* command = manager->registerCommand("Chain", "Run", nullptr);
    // The application is the last link and the sole receiver to answer 1, so the command has to
    // pass through the whole chain to succeed.
    application.answers = {{"Chain/Run", 1}};
    EXPECT_EQ(command->execute(0), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"panel Interpret Chain/Run", "document Interpret Chain/Run",
                                              "first Interpret Chain/Run", "second Interpret Chain/Run"}));
    EXPECT_EQ(application.interpreted.back(), "Interpret Chain/Run");

    // The first non-zero answer decides; -1 refuses.
    log.clear();
    document->answer = -1;
    EXPECT_EQ(command->execute(0), -1);
    // Panel and document were asked, and the document's -1 ended the chain before the handlers and
    // the application.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(command->canExecute(nullptr));

    // A modal window alone answers while it is open.
    log.clear();
    auto* modal = new ProbeWindow<kModalKind>("modal", log, 0);
    desktop->getModalPlane()->addSubView(modal);
    // The application would still answer 1, but the modal window's 0 is final because nobody else
    // is asked.
    EXPECT_FALSE(command->canExecute(nullptr));
    EXPECT_EQ(log, std::vector<std::string>{"modal CanInterpret Chain/Run"});
}

TEST_F(GCommandManagerTest, CommandsInsideTheIdleHandlersWaitForALaterPass)
{
    GCommand* command = manager->registerCommand("Chain", "Run", nullptr);
    application.answers = {{"Chain/Run", 1}};

    // An idle handler that fires the command while the idle step runs.
    class Firing : public CmObject
    {
    public:
        explicit Firing(GCommand* command) : command(command) {}
        int32 notify(FMessage* message) override
        {
            if (message->is("Idle"))
                result = command->execute(0);
            return 1;
        }
        GCommand* command;
        int32 result = 0;
    };
    Firing firing(command);
    controller->addIdleHandler(&firing);
    controller->onIdle();
    // The handler lives on the stack, so the controller has to forget it before the test ends.
    controller->removeIdleHandler(&firing);
    // The command answers 1 although nothing has run yet; the result means accepted for later.
    EXPECT_EQ(firing.result, 1);
    EXPECT_TRUE(application.interpreted.empty());
    // The idle step's own delivery was the pass the command asked to skip.
    EXPECT_TRUE(FMessenger::instance()->hasPending(manager));
    // The next delivery runs the queued command, and the application sees it exactly once.
    CountingApplication::deliverPosted();
    EXPECT_EQ(application.interpreted, std::vector<std::string>{"Interpret Chain/Run"});
}

TEST_F(GCommandManagerTest, TheLastFiredCommandLeavesOutFileCommands)
{
    struct Case
    {
        const char* category;
        const char* name;
        bool recorded;
    };
    GCommand marker("Chain", "Marker", static_cast<const char*>(nullptr));
    for (const Case& c : {Case{"Chain", "Run", true}, Case{"File", "Save", false},
                          Case{"Tools", "Key Commands", false}, Case{"Tools", "Tune", true}}) {
        // Fires a known command first, so that one which is not recorded leaves "Marker" behind
        // instead of the result of the previous case.
        marker.execute(0);
        GCommand command(c.category, c.name, static_cast<const char*>(nullptr));
        command.execute(0);
        // The category File is left out, and so is the name Key Commands under Tools, while
        // Tools/Tune is recorded.
        EXPECT_STREQ(GCommand::lastFiredCommand().getName(), c.recorded ? c.name : "Marker")
            << c.category << "/" << c.name;
    }
    GCommand disabled("Chain", "Off", static_cast<const char*>(nullptr));
    disabled.setEnabled(false);
    EXPECT_EQ(disabled.execute(0), -1);
    EXPECT_STREQ(GCommand::lastFiredCommand().getName(), "Off");  // recorded before the refusal
}

TEST_F(GCommandManagerTest, KeyCommandsReachTheActionAndTheManagerAnswersToggles)
{
    GCommand* command = manager->registerCommand("Chain", "Run", nullptr);
    class KeyProbe : public CmObject
    {
    public:
        int32 notify(FMessage* message) override
        {
            // The number given to execute() travels in the action as "KeyCommand", so a receiver
            // can tell which key started the command.
            if (message->is("Interpret"))
                key = static_cast<GAction*>(message->getObjectAttr("Action"))->getInt("KeyCommand");
            return message->is("Interpret") ? 1 : 0;
        }
        // Starts at -1, so that a probe which was never asked does not pass for one that received
        // a key.
        int64 key = -1;
    };
    KeyProbe probe;
    manager->addHandler(&probe);
    command->execute(UKeyCode('r', 0, UKeyCode::kCommand).toInt());
    EXPECT_EQ(probe.key, UKeyCode('r', 0, UKeyCode::kCommand).toInt());
    manager->removeHandler(&probe);

    GAction toggle("", "Toggle Alternate Key Commands");
    // The manager answers for this name itself, with no command registered and no handler left. It
    // can interpret the action and still refuses to carry it out.
    EXPECT_TRUE(manager->canInterpret(&toggle));
    EXPECT_EQ(manager->interpret(&toggle), -1);  // there is no other set to switch to
}

TEST_F(GCommandManagerTest, TheMessengerSuspendedRefusesEverything)
{
    GAction action("Chain", "Run");
    // suspend() returns the former state, which is put back afterwards because the messenger is
    // shared with other tests.
    const bool previous = FMessenger::instance()->suspend(true);
    EXPECT_EQ(manager->interpret(&action), -1);
    FMessenger::instance()->suspend(previous);
}

// A component's command handler: counts and answers from a table.
class PluginHandler : public IPlugCommandHandler
{
public:
    virtual ~PluginHandler() = default;
    int32 queryInterface(const uint8*, void** obj) override
    {
        *obj = nullptr;
        return -1;
    }
    // The object lives on the stack, so the count is simply kept and never deletes anything; it
    // lets the test see whether the manager returns its references.
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }
    // Logs "check" or "run" and gives the same answer to both, so the test can compare how the
    // manager passes answers on.
    int32 interpretCommand(const char* category, const char* name, int32 checkOnly) override
    {
        calls.push_back(std::string(checkOnly ? "check " : "run ") + category + "/" + name);
        return answer;
    }
    int32 references = 1;
    int32 answer = 0;
    std::vector<std::string> calls;
};

TEST_F(GCommandManagerTest, TheComponentFace)
{
    FUnknown* found = FHostClasses::findClass(IActionManager::iid.bytes());
    // The host class exists once the start-up functions ran; the face is the
    // manager's either way.
    IActionManager* face = found ? static_cast<IActionManager*>(found) : manager->asActionManager();
    void* queried = nullptr;
    ASSERT_EQ(manager->queryInterface(IActionManager::iid.bytes(), &queried), 0);
    EXPECT_EQ(queried, face);

    EXPECT_EQ(face->registerCommandName("Chain", "Run"), 0);
    // Commands registered by name through this interface may not be used in macros, unlike
    // Tools/Tune, which was built directly.
    EXPECT_FALSE(manager->findCommand("Chain", "Run")->canUseInMacro());

    PluginHandler handler;
    EXPECT_EQ(face->addCommandHandler(&handler), 0);
    // Adding the same handler again counts as a second entry with its own reference, hence 1 + 2 =
    // 3 below.
    EXPECT_EQ(face->addCommandHandler(&handler), 0);
    EXPECT_EQ(handler.references, 3);
    EXPECT_EQ(face->fireCommand("Chain", "Run"), 0);
    EXPECT_EQ(face->checkCommand("Chain", "Run"), 0);
    // An answer of 4 reaches the caller unchanged, whereas 7 below comes back as 1, the result for
    // a command nobody took.
    handler.answer = 4;
    EXPECT_EQ(face->fireCommand("Chain", "Run"), 4);
    handler.answer = 7;
    EXPECT_EQ(face->fireCommand("Chain", "Run"), 1);  // nobody handles it
    EXPECT_EQ(face->checkCommand("Chain", "Run"), 1);
    EXPECT_EQ(face->removeCommandHandler(&handler), 0);
    EXPECT_EQ(face->removeCommandHandler(&handler), 0);
    // Two removals match the two additions. The third finds nothing and answers 1, and the count
    // is back at the test's own reference.
    EXPECT_EQ(face->removeCommandHandler(&handler), 1);
    EXPECT_EQ(handler.references, 1);

    const int32 category = face->getCategoryIndex("Chain");
    ASSERT_GE(category, 0);
    const char* text = nullptr;
    EXPECT_EQ(face->getCategoryName(category, &text), 0);
    EXPECT_STREQ(text, "Chain");
    // A missing result pointer and an index out of range both give 2, while an unknown category
    // name gives -1.
    EXPECT_EQ(face->getCategoryName(category, nullptr), 2);
    EXPECT_EQ(face->getCategoryName(9999, &text), 2);
    EXPECT_EQ(face->getCategoryIndex("No Such"), -1);
    EXPECT_EQ(face->getCommandCount(category), 1);
    EXPECT_EQ(face->getCommandCount(-1), -1);
    EXPECT_EQ(face->getCommandName(category, 0, &text), 0);
    EXPECT_STREQ(text, "Run");
    EXPECT_EQ(face->getCommandTitle(category, 5, &text), 2);
    EXPECT_EQ(face->getCommandIndex(category, "Run"), 0);
    EXPECT_EQ(face->getCommandIndex(category, "Walk"), -1);
    EXPECT_EQ(face->getCommandIndex(-3, "Run"), 2);
    EXPECT_EQ(face->getCommandIndex(category, nullptr), 2);
    const char* lastCategory = nullptr;
    // Both result pointers are required; having one of them is not enough for a partial answer.
    EXPECT_EQ(face->getLastCommand(&lastCategory, nullptr), 2);
    EXPECT_EQ(face->getLastCommand(&lastCategory, &text), 0);
    EXPECT_STREQ(lastCategory, "Chain");
    EXPECT_EQ(face->unregisterCommandName("Chain", "Run"), 0);
}

TEST_F(GCommandManagerTest, FiringFromAnotherThreadFindsTheCommandOnDelivery)
{
    GCommand* command = manager->registerCommand("Chain", "Run", nullptr);
    (void)command;
    application.answers = {{"Chain/Run", 1}};
    int32 result = -1;
    // The thread is joined at once, so result is written before it is read and the order of events
    // is fixed.
    std::thread([&] { result = manager->fireCommand("Chain", "Run"); }).join();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(application.interpreted.empty());  // nothing ran on the other thread
    CountingApplication::deliverPosted();
    EXPECT_EQ(application.interpreted, std::vector<std::string>{"Interpret Chain/Run"});

    // A command unregistered before the main thread delivers is never reached.
    application.interpreted.clear();
    std::thread([&] { result = manager->fireCommand("Chain", "Run"); }).join();
    manager->unregisterCommand("Chain", "Run");
    // The queued request finds its command by name on delivery. After the unregistering there is
    // nothing to find, so no released command is touched.
    CountingApplication::deliverPosted();
    EXPECT_TRUE(application.interpreted.empty());
    std::thread([&] { result = manager->fireCommand("Chain", "Nowhere"); }).join();
    // The same call on the main thread gives 1 for an unknown pair. Another thread gets 0, because
    // the lookup does not take place until delivery.
    EXPECT_EQ(result, 0);
    CountingApplication::deliverPosted();
    EXPECT_TRUE(application.interpreted.empty());
}

TEST_F(GCommandManagerTest, EditorHandlersAreAskedFirst)
{
    class EditorProbe : public CmObject
    {
    public:
        explicit EditorProbe(bool takes) : takes(takes) {}
        int32 notify(FMessage* message) override
        {
            seen.push_back(message->getID());
            // The question gets the answer set by takes; any other message counts as handled, so
            // seen shows which handlers were given the real one.
            return message->is("EditorCanInterpret") ? (takes ? 1 : 0) : 1;
        }
        bool takes;
        std::vector<std::string> seen;
    };
    EditorProbe refusing(false);
    EditorProbe taking(true);
    manager->addHandler(&refusing);
    manager->addHandler(&taking);
    FMessage message("Paste Into");
    // Without an action attached the call ends before any handler is asked, which is why neither
    // seen list has an extra entry below.
    EXPECT_FALSE(manager->askEditorHandlers(&message));  // no "Action"
    GAction action("Edit", "Paste");
    message.setObjectAttr("Action", &action, 0);
    EXPECT_TRUE(manager->askEditorHandlers(&message));
    EXPECT_EQ(refusing.seen, std::vector<std::string>{"EditorCanInterpret"});
    // The handler that agreed receives the original message right after the question; the one that
    // declined never sees it.
    EXPECT_EQ(taking.seen, (std::vector<std::string>{"EditorCanInterpret", "Paste Into"}));
    manager->removeHandler(&refusing);
    manager->removeHandler(&taking);
}

}  // namespace
