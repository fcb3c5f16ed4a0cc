/*
 * Runs short Lua texts through the global script context and checks what they do to views, timers,
 * bitmaps, the colour scheme and the command chain. The fixture makes the context afresh for a
 * test and gives it a capturing console. run() compiles a text to a handle, wraps that in a script
 * object, runs it and lets it go, and integer() reads the result back as a number. Globals set by
 * one text stay in the engine, so a later text in the same test can read what an earlier script, a
 * timer tick or a drawn view left there.
 */
#include "skin/script/UIScriptContext.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/GAction.h"
#include "commands/GCommandManager.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/bitmaps/UDelegatedBitmap.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/CmVariant.h"
#include "gui/views/UView.h"
#include "skin/FScriptNode.h"
#include "skin/FScriptsNode.h"
#include "skin/FSkinNode.h"
#include "skin/FSwitchNode.h"
#include "skin/SkinElementTestSupport.h"
#include "skin/UIDescription.h"
#include "skin/UIEventCollection.h"
#include "skin/UIEventHandler.h"
#include "skin/UIScript.h"
#include "skin/script/FLoadedEngine.h"
#include "skin/script/FScript.h"
#include "skin/script/ScriptTestKit.h"
#include "skin/script/UGraphicsView.h"
#include "skin/script/USDrawDevice.h"
#include "skin/script/USTimer.h"
#include "skin/script/USView.h"
#include "gui/values/UIntValue.h"
#include "gui/values/IController.h"
#include "skin/UIParser.h"
#include "skin/UIWizard.h"

namespace {

// Counts along the siblings, so index 2 takes two steps from the first child. The walk ends early
// when the children run out, and an index past the last one gives null.
UView* subViewAt(UView* root, int32 index)
{
    UView* view = root->getFirstSubView();
    while (view && index-- > 0)
        view = root->getNextSubView(view);
    return view;
}

// Answers the command chain for the category "Script Test" as told, and
// notes each question.
class CommandAnswerer : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    int32 notify(FMessage* message) override
    {
        // Running and merely testing a command come as two different messages but get the same
        // answer here; only the note in "asked" tells them apart.
        if (!message->is("Interpret") && !message->is("CanInterpret"))
            return 0;
        auto* action = static_cast<GAction*>(message->getObjectAttr("Action"));
        // Commands of other categories get 0, as from a handler that does not know them, and leave
        // no note.
        if (!action || std::string(action->getCategory()) != "Script Test")
            return 0;
        asked.push_back(std::string(message->getID()) + " " + action->getName());
        return answer;
    }
    // The same value goes back for both kinds of message, so a test sets it before each script
    // call.
    int32 answer = 0;
    std::vector<std::string> asked;
};

// The global context for one test, gone again at its end with the global
// engine list it made.
class UIScriptContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        scripttest::installLuaEngine();
        // A context left by an earlier test would make initialize() succeed without making a new
        // one, so its absence is checked first.
        ASSERT_EQ(UIScriptContext::instance, nullptr);
        ASSERT_TRUE(UIScriptContext::initialize());
        context = UIScriptContext::instance;
        ASSERT_NE(context, nullptr);
        // The test keeps this pointer to read what was written, and gives up its own reference
        // only in TearDown.
        console = new scripttest::CapturingConsole;
        context->setConsole(console);
    }
    // The order goes from user to used: the context was made over the engine list and prints to
    // the console, so it is released before both.
    void TearDown() override
    {
        if (UIScriptContext::instance)
            UIScriptContext::instance->release();
        if (FLoadedEngineList* engines = FLoadedEngineList::getGlobal())
            engines->release();
        console->release();
    }

    // Runs text in the global context; its result in variant.
    bool run(const char* text, CmVariant* variant = nullptr)
    {
        // A handle of 0 means the text did not compile. The caller sees the same false as for a
        // script that failed while running, and has to look at the console to tell which it was.
        const int64 handle = context->compile(text);
        if (handle == 0)
            return false;
        auto* script = new UIScript(handle);
        // The qualified call reaches the base class's run, which takes a place for the result. The
        // script's own run takes the view to bind, null here, so neither path gives the text a
        // view.
        const bool ran = variant ? script->FScript::run(variant) : script->run(nullptr);
        script->release();
        return ran;
    }

    // A failed run is reported with the text and the console's output but does not stop the test.
    // The result is then read from a variant the script never filled, so a second mismatch may
    // follow from the same cause.
    int64 integer(const char* text)
    {
        CmVariant result;
        EXPECT_TRUE(run(text, &result)) << text << console->written;
        return result.getInt64();
    }

    // Not an extra reference: it is the same pointer as the global instance, and TearDown releases
    // it through that.
    UIScriptContext* context = nullptr;
    scripttest::CapturingConsole* console = nullptr;
};

TEST_F(UIScriptContextTest, InitializeMakesOneGlobalContextWithItsGlobalsOnce)
{
    USDrawDevice* port = context->getPortObject();
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(UIScriptContext::initialize());
    EXPECT_EQ(UIScriptContext::instance, context);
    EXPECT_EQ(context->getPortObject(), port);
    // initialize() has registered the globals already, so asking for it again is refused.
    EXPECT_FALSE(context->registerGlobals());
    // integer() carries only a number, so truth is turned into one with "and 1 or 0". That works
    // in Lua because 1 counts as true. DebugPrint must itself answer 0 for the whole chain to
    // hold.
    EXPECT_EQ(integer("return (type(port) == 'userdata' and type(view) == 'userdata' and "
                      "type(console) == 'userdata' and type(Rect) == 'table' and DebugPrint('x') == 0) and 1 or 0"),
              1);

    // A second context does not become the global one, nor clear it.
    IScriptEngineContext* engineContext = FScriptContext::createEngineContext(FLoadedEngineList::getGlobal());
    ASSERT_NE(engineContext, nullptr);
    auto* second = new UIScriptContext(engineContext);
    EXPECT_EQ(UIScriptContext::instance, context);
    second->release();
    EXPECT_EQ(UIScriptContext::instance, context);
}

TEST_F(UIScriptContextTest, ScriptsDrawAndNameOnlyTheViewTheyRunWith)
{
    UController controller;
    UView view(URect(0, 0, 40, 30), "plain");
    // Setting view.title changes the name of the bound view, so a view 40 wide and 30 high ends up
    // named "w40h30".
    const int64 handle = context->compile("view.title = 'w' .. view.width .. 'h' .. view.height "
                                          "drawn = port:moveTo(1, 1) == nil and port:lineTo(5, 5) == nil");
    ASSERT_NE(handle, 0);
    auto* script = new UIScript(handle);
    EXPECT_TRUE(script->run(&view));
    EXPECT_STREQ(view.getName().text(), "w40h30");
    // After the run nothing is bound: "port" draws nothing and "view" is none.
    EXPECT_EQ(context->getViewObject()->getView(), nullptr);
    EXPECT_EQ(context->getPortObject()->getPort(), nullptr);
    // The globals "view" and "port" outlive the run as objects. Using them unbound answers nil and
    // raises no error, otherwise this text would fail to run.
    EXPECT_EQ(integer("return (view.title == nil and port:lineTo(1, 2) == nil) and 1 or 0"), 1);
    script->release();
}

TEST_F(UIScriptContextTest, RectsAreMadeAndChangedByScripts)
{
    struct Case
    {
        const char* text;
        int64 expected;
    };
    // Two arguments are the right and bottom edges: Rect(10, 20) gives 0 * 1000 + 0 * 100 + 10 +
    // 20 = 30, and a value in left or top would show in the weighted sum. Three arguments set
    // nothing, so the sum is 0. Rect(1, 2, 11, 32) is 10 wide and 30 high, hence 1030. Setting
    // width moves the right edge and keeps the left: 3 + 5 = 8.
    const Case cases[] = {
        {"local r = Rect(10, 20) return r.left * 1000 + r.top * 100 + r.right + r.bottom", 30},
        {"local r = Rect(1, 2, 3) return r.right + r.bottom + r.width", 0},
        {"local r = Rect(1, 2, 11, 32) return r.width * 100 + r.height", 1030},
        {"local r = Rect(3, 0, 4, 4) r.width = 5 return r.right", 8},
        {"local r = Rect() r:set(1, 2, 3, 4) return r.bottom", 4},
    };
    for (const Case& test : cases)
        EXPECT_EQ(integer(test.text), test.expected) << test.text;
}

TEST_F(UIScriptContextTest, TheConsoleObjectPrintsToTheContextsConsole)
{
    // The number 12 does not fail the run but is not written either, and no line break is added,
    // so the console holds exactly "hello".
    EXPECT_TRUE(run("console:print('hello') console:print('') console:print(12)"));
    EXPECT_EQ(console->written, "hello");
}

TEST_F(UIScriptContextTest, SkinScriptsCompileOnceAndOnLoadRunsWithoutAView)
{
    UIDescription description;
    auto onLoad = skintest::parseNode(FScriptNode::kKind, {{"name", "onLoad"}});
    // 1 means "port" was there as an object and drew nothing. Without that object the script would
    // fail and leave "loaded" unset.
    onLoad->setText("loaded = (port:lineTo(1, 2) == nil) and 1 or 2");
    auto broken = skintest::parseNode(FScriptNode::kKind, {{"name", "broken"}});
    broken->setText("x = = 1");
    // release() gives the node up to the skin's tree, so the local pointer must not be used after
    // this.
    description.getRoot()->getScripts()->appendChild(onLoad.release());
    description.getRoot()->getScripts()->appendChild(broken.release());

    UIScript* script = description.getScript("onLoad");
    ASSERT_NE(script, nullptr);
    // The second request returns the very same object, which shows the text is not compiled again.
    EXPECT_EQ(description.getScript("onLoad"), script);
    description.runOnLoad();
    EXPECT_EQ(integer("return loaded"), 1);

    EXPECT_EQ(description.getScript("broken"), nullptr);
    // A script from the skin is named in its errors, with the line in brackets. Only the beginning
    // of the message is compared.
    EXPECT_NE(console->written.find("@broken(1): Error 1: 'unexpected symbol near '='' "), std::string::npos)
        << console->written;
    EXPECT_EQ(description.getScript("missing"), nullptr);
}

TEST_F(UIScriptContextTest, SwitchTextsAttachScriptsThatRunWithTheSwitch)
{
    UController controller;
    UIDescription description;
    auto named = skintest::parseNode(FScriptNode::kKind, {{"name", "off"}});
    named->setText("view.title = 'off'");
    description.getRoot()->getScripts()->appendChild(named.release());
    // "inline:" carries the source itself and "script:" names one of the skin's scripts. Of the
    // four attributes, one holds a text that does not compile and one names a script that does not
    // exist, so two handlers are attached and the count below is 2.
    auto node = skintest::parseNode(FSwitchNode::kKind, {{"onSwitchon", "inline:view.title = 'on'"},
                                                         {"onSwitchoff", "script:off"},
                                                         {"onMousedown", "inline:this is no script"},
                                                         {"onMouseup", "script:missing"}});
    UView view(URect(0, 0, 10, 10), "switch");
    UIEventCollection events;
    EXPECT_EQ(events.addSwitchHandlers(&view, static_cast<const FSwitchNode*>(node.get()), &description, nullptr),
              2);
    events.fireEvent(&view, UIEventCollection::kOnSwitchOn);
    EXPECT_STREQ(view.getName().text(), "on");
    events.fireEvent(&view, UIEventCollection::kOnSwitchOff);
    EXPECT_STREQ(view.getName().text(), "off");
    EXPECT_EQ(events.getEntry(&view)->getHandler(UIEventCollection::kOnMouseDown), nullptr);
    EXPECT_EQ(events.getEntry(&view)->getHandler(UIEventCollection::kOnMouseUp), nullptr);
    events.removeView(&view);
}

}  // namespace

namespace {

// Delivers the tick by hand, so the tests need not wait for real time and decide themselves how
// often the function is called.
void tickTimer(CmObject* timerObject)
{
    FMessage tick("Timer");
    timerObject->notify(&tick);
}

TEST_F(UIScriptContextTest, TimersCallTheirFunctionUntilItAnswersZero)
{
    UController controller;
    CmVariant made;
    // The first tick raises n to 1 and answers 1, which keeps the timer going. The second raises
    // it to 2, answers 0 and stops it.
    ASSERT_TRUE(run("n = 0 "
                    "t = Timer(10, function() n = n + 1 return (n < 2) and 1 or 0 end) "
                    "started = t:start() return t",
                    &made))
        << console->written;
    // The script's global "t" and the variant refer to this object; the test takes no reference of
    // its own.
    auto* timer = static_cast<USTimer*>(made.getObject("USTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getPeriod(), 10u);
    EXPECT_NE(timer->getTimer(), nullptr);
    EXPECT_EQ(integer("return started"), 1);
    tickTimer(timer);
    EXPECT_EQ(integer("return n"), 1);
    EXPECT_NE(timer->getTimer(), nullptr);
    tickTimer(timer);
    EXPECT_EQ(integer("return n"), 2);
    EXPECT_EQ(timer->getTimer(), nullptr);
    // Started again and killed by the script.
    EXPECT_EQ(integer("t:start() return t:kill()"), 1);
    EXPECT_EQ(timer->getTimer(), nullptr);

    // Without a function the script stops with the timer's error.
    console->written.clear();
    EXPECT_FALSE(run("local lonely = Timer(5)\nreturn lonely:start()"));
    EXPECT_EQ(console->written, "(2): Error 2: 'Timer::onTimer not assigned!' \n");
    // A period of zero or less is not kept as given: the two read back 200 together, which is 100
    // each if both get the same replacement.
    EXPECT_EQ(integer("local p = Timer(0) local q = Timer(-5) return p.period + q.period"), 200);
}

TEST_F(UIScriptContextTest, BitmapsOfSaneSizesAndTheirSections)
{
    struct Case
    {
        const char* text;
        int64 expected;
    };
    // Width * 10 + height packs both into one number, so a 4 by 3 bitmap gives 43, and so does the
    // section from (2, 2) to (6, 5). Bitmap() is 1 by 1. A size that is refused still gives an
    // object, but its width is nil. A section is clipped to its bitmap: from -5 to 1000000000
    // leaves the 10 pixels there are, and an empty rectangle gives nil.
    const Case cases[] = {
        {"local b = Bitmap(4, 3) return b.width * 10 + b.height", 43},
        {"local b = Bitmap() return b.width * 10 + b.height", 11},
        {"return (Bitmap(100000, 2).width == nil and Bitmap(8192, 8192).width == nil) and 1 or 0", 1},
        {"local s = Bitmap(10, 10):getSection(Rect(2, 2, 6, 5)) return s.width * 10 + s.height", 43},
        {"local s = Bitmap(10, 10):getSection(Rect(-5, 0, 1000000000, 1000000000)) return s.width", 10},
        {"return (Bitmap(10, 10):getSection(Rect()) == nil) and 1 or 0", 1},
        {"return (port:drawBitmap(Bitmap(2, 2), 0, 0) == nil) and 1 or 0", 1},
    };
    for (const Case& test : cases)
        EXPECT_EQ(integer(test.text), test.expected) << test.text;
}

// A timer whose function runs away in a string search returns within the
// budget, reports it and stops: the player's idle step goes on.
TEST_F(UIScriptContextTest, ATimerWhoseSearchRunsAwayIsStoppedAndKilled)
{
    UController controller;
    CmVariant made;
    // There is no 'b' among the 300 letters, so the search tries every way to split them between
    // the three lazy parts, hundreds of millions in all. Both outcomes answer 1, so a stopped
    // timer cannot be explained by an answer of zero.
    ASSERT_TRUE(run("t = Timer(10, function() return string.rep('a', 300):find('.-.-.-b') and 1 or 1 end) "
                    "t:start() return t",
                    &made))
        << console->written;
    auto* timer = static_cast<USTimer*>(made.getObject("USTimer"));
    ASSERT_NE(timer, nullptr);
    console->written.clear();
    // The call has to come back by itself: the budget ends the search inside the function, not
    // between two script steps.
    tickTimer(timer);
    EXPECT_NE(console->written.find("Error 4"), std::string::npos) << console->written;
    EXPECT_EQ(timer->getTimer(), nullptr);
}

// Bitmaps a script makes count against its memory cap: past it, the call
// that makes one fails with the cap's error at once; the memory of bitmaps
// let go of is given back.
TEST_F(UIScriptContextTest, BitmapsCountAgainstTheScriptsMemoryCap)
{
    // The table "keep" holds on to every bitmap, so the collector cannot free any. The second text
    // shows that sections count as well: its bitmap and eight sections come to nine times 1024 by
    // 1024 pixels.
    for (const char* text : {"local keep = {} for i = 1, 8 do keep[i] = Bitmap(4096, 4096) end return 1",
                             "local b = Bitmap(1024, 1024) local keep = {} "
                             "for i = 1, 8 do keep[i] = b:getSection(Rect(0, 0, 1024, 1024)) end return 1"}) {
        SCOPED_TRACE(text);
        console->written.clear();
        EXPECT_FALSE(run(text));
        EXPECT_NE(console->written.find("Error 3: 'not enough memory'"), std::string::npos) << console->written;
    }
    // Forty bitmaps of the size that fails above at nine or fewer, but none is kept. The loop can
    // only finish if the memory of dropped ones is counted back.
    EXPECT_EQ(integer("local n = 0 for i = 1, 40 do n = n + Bitmap(1024, 1024).width end return n"), 40 * 1024);
}

TEST_F(UIScriptContextTest, TheSchemeAnswersMetricsAndColoursAsBlueGreenRed)
{
    // The default scheme is shared by the whole process, so it is remembered here and put back at
    // the end.
    UScheme* savedDefault = UScheme::getDefaultScheme();
    auto* scheme = new UScheme;
    scheme->loadColors();
    UScheme::setDefaultScheme(scheme);
    // The property name is taken from the scheme's own table, so the script's lookup by name has
    // to arrive at the same entry as index 0.
    const std::string metric = std::string("return scheme.") + UScheme::getMetricName(0);
    const std::string colour = std::string("return scheme.") + UScheme::getColorName(0);
    EXPECT_EQ(integer(metric.c_str()), scheme->getMetric(0));
    EXPECT_EQ(integer(colour.c_str()), FScriptObject::toScriptColor(scheme->getColor(0)));
    // An unknown colour name answers 0 and lets the script go on, while assigning to a property of
    // the scheme fails the run.
    EXPECT_EQ(integer("return scheme:getColor('no colour of this skin')"), 0);
    EXPECT_FALSE(run("scheme.x = 1"));
    // The old default returns before the test's scheme is released, so the global pointer never
    // refers to a scheme that is gone.
    UScheme::setDefaultScheme(savedDefault);
    scheme->release();
}

}  // namespace

namespace {

TEST_F(UIScriptContextTest, AGraphicsViewRunsItsScriptEachTimeItIsDrawn)
{
    UController controller;
    // "draws" is nil before the first drawing, and "or 0" gives the count its start.
    const int64 handle = context->compile("draws = (draws or 0) + 1 seen = view.width");
    ASSERT_NE(handle, 0);
    auto* script = new UIScript(handle);
    auto* view = new UGraphicsView(URect(0, 0, 33, 10), "drawn", script);
    // The view holds the script from here on; both drawings below run it after the test has let
    // go.
    script->release();
    view->draw(URect(0, 0, 33, 10));
    view->draw(URect(0, 0, 33, 10));
    // Two drawings and a width of 33 give 2 * 100 + 33 = 233.
    EXPECT_EQ(integer("return draws * 100 + seen"), 233);
    EXPECT_EQ(context->getViewObject()->getView(), nullptr);
    view->release();

    // An element naming a script the skin does not have makes no view.
    UIDescription description;
    auto named = skintest::parseNode(FScriptNode::kKind, {{"name", "dial"}});
    named->setText("x = 1");
    description.getRoot()->getScripts()->appendChild(named.release());
    UGraphicsView* built = UGraphicsView::build(URect(0, 0, 5, 5), "g", "dial", &description);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getScript(), description.getScript("dial"));
    built->release();
    EXPECT_EQ(UGraphicsView::build(URect(0, 0, 5, 5), "g", "none", &description), nullptr);
}

}  // namespace

namespace {

// What the view builder makes of script texts while the context exists.
TEST_F(UIScriptContextTest, BuiltSwitchesAndGraphicsViewsRunTheSkinsScripts)
{
    UController application;
    // One value, "power".
    struct PowerController : IController
    {
        UValue* findValue(const char* name) override { return std::string(name) == "power" ? &power : nullptr; }
        UIntValue power{0, 1};
    } controller;
    // The template has four elements, but the second graphics element names a script the skin
    // lacks and makes no view. So the root has three children, and the switches are at index 1 and
    // 2.
    const std::string text = R"(<skin><templates><template name="T" size="0,0,200,100">
        <graphics script="dial" title="meter" size="0,0,30,30"/>
        <graphics script="missing" size="0,0,30,30"/>
        <switch name="power" style="onoff immediate" size="40,0,20,20" onSwitchon="inline:view.title = 'on'"
                onSwitchoff="script:off" onMousedown="inline:this is no script"/>
        <switch name="power" title="Go" style="onoff immediate" size="70,0,40,20"
                onSwitchon="inline:view.title = 'titled on'"/>
        </template></templates></skin>)";
    UIParser parser(text.data(), int32(text.size()), "test.xml");
    parser.parse(nullptr);
    UIDescription* description = parser.takeDescription(true);
    ASSERT_NE(description, nullptr);
    for (const auto& [name, source] : {std::pair{"dial", "drawn = view.width"}, std::pair{"off", "view.title = 'off'"}})
    {
        auto script = skintest::parseNode(FScriptNode::kKind, {{"name", name}});
        script->setText(source);
        description->getRoot()->getScripts()->appendChild(script.release());
    }
    auto* wizard = new UIWizard;
    wizard->setDescription(description);
    // The wizard keeps the description it was given, so the test's reference can go before the
    // view is built.
    description->release();
    UView* root = wizard->createTemplateView("T", &controller, nullptr);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->countSubViews(), 3);

    auto* graphics = static_cast<UGraphicsView*>(subViewAt(root, 0));
    ASSERT_TRUE(graphics->isA("UGraphicsView"));
    EXPECT_STREQ(graphics->getName().text(), "meter");
    graphics->draw(URect(0, 0, 30, 30));
    EXPECT_EQ(integer("return drawn"), 30);

    // Clicks run the switch's scripts with the switch bound; the source that
    // does not compile attaches nothing.
    UView* plain = subViewAt(root, 1);
    // With the "immediate" style the press alone switches and no release is needed. The first
    // press turns the value on and runs the inline text, the second turns it off and runs the
    // script named "off".
    plain->onMouseDown(UPoint(2, 2));
    EXPECT_STREQ(plain->getName().text(), "on");
    plain->onMouseDown(UPoint(2, 2));
    EXPECT_STREQ(plain->getName().text(), "off");
    UIEventEntry* entry = UIEventCollection::getGlobal()->getEntry(plain);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getHandler(UIEventCollection::kOnMouseDown), nullptr);

    // A switch with a title has no animated picture but runs its scripts.
    UView* titled = subViewAt(root, 2);
    ASSERT_NE(UIEventCollection::getGlobal()->getEntry(titled), nullptr);
    // Both switches show the same "power" value. Setting it to 0 makes the next press one that
    // switches on, whatever the presses on the other switch left.
    controller.power.setValue(0);
    titled->onMouseDown(UPoint(2, 2));
    EXPECT_STREQ(titled->getName().text(), "titled on");
    root->release();
    wizard->release();
}

}  // namespace

TEST_F(UIScriptContextTest, TheAppRunsOrTestsACommandThroughTheCommandManager)
{
    UController controller;
    CommandAnswerer answerer;
    // The manager is shared and outlives the test while the answerer is on the stack, so it has to
    // be removed again before the test ends.
    GCommandManager::instance()->addHandler(&answerer);
    struct Case
    {
        const char* call;
        int32 answer;  // the chain's: 1 done, -1 refused, 0 nobody
        int64 result;
        const char* asked;
    };
    // Only an answer of 1 from the chain becomes 1 for the script; refused and unknown both become
    // 0. A third argument of 1 or 'yes' still runs the command.
    const Case cases[] = {
        {"theApp:command('Script Test', 'Go')", 1, 1, "Interpret Go"},
        {"theApp:command('Script Test', 'Go')", -1, 0, "Interpret Go"},
        {"theApp:command('Script Test', 'Go')", 0, 0, "Interpret Go"},
        {"theApp:command('Script Test', 'Go', 1)", 1, 1, "Interpret Go"},
        {"theApp:command('Script Test', 'Go', 'yes')", 1, 1, "Interpret Go"},
        // The integer 0 only asks.
        {"theApp:command('Script Test', 'Go', 0)", 1, 1, "CanInterpret Go"},
        {"theApp:command('Script Test', 'Go', 0)", 0, 0, "CanInterpret Go"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.call);
        answerer.answer = test.answer;
        answerer.asked.clear();
        EXPECT_EQ(integer((std::string("return ") + test.call).c_str()), test.result);
        ASSERT_FALSE(answerer.asked.empty());
        // Last and first note must be the same, so however often the chain was asked, it began and
        // ended with the expected kind of question.
        EXPECT_EQ(answerer.asked.back(), test.asked);
        EXPECT_EQ(answerer.asked.front(), test.asked);
    }
    GCommandManager::instance()->removeHandler(&answerer);
}
