// The controller behind a component's described views: values for its
// parameters, its optional interfaces before the host's delegate, presets
// through its persistence, the node and file-system adapters, and its whole
// view built both ways.
#include <gtest/gtest.h>

#include <fstream>

#include "archive/FAttributes.h"
#include "archive/FPresetList.h"
#include "commands/GAction.h"
#include "core/FComponentRegistry.h"
#include "core/FMessage.h"
#include "gui/WindowTestSupport.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/controls/UControl.h"
#include "gui/dialogs/UPresetController.h"
#include "gui/dialogs/UPresetListValue.h"
#include "gui/graphics/UGraphicFileHandler.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UPlugView.h"
#include "gui/values/FViewNodeWrapper.h"
#include "gui/values/PlugViewFixture.h"
#include "gui/values/UHostView.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UPlugDescriptionView.h"
#include "gui/values/UPlugFileSys.h"
#include "gui/values/UPluginController.h"
#include "gui/values/UPluginValue.h"
#include "gui/views/UDesktop.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"
#include "io/FPath.h"
#include "skin/FPropertyNode.h"
#include "skin/FViewNode.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

using namespace plugfixture;

namespace {

// Index 0 is the first sub-view, and a negative index gives it too. Asking past the last one gives
// null, so a caller that dereferences the result must first know how many sub-views there are.
UView* subViewAt(UView* view, int32 index)
{
    UView* sub = view->getFirstSubView();
    // The null test comes first, so the walk never passes a null to getNextSubView. For index 2
    // the body runs twice and stops on the third sub-view.
    while (sub && index-- > 0)
        sub = view->getNextSubView(sub);
    return sub;
}

// The host's delegate: its own values, views and messages.
class Delegate : public IController
{
public:
    // The map owns one reference to each value in it. A test that puts a new value here hands that
    // reference over and must not release it again.
    ~Delegate() override
    {
        for (auto& entry : values)
            entry.second->release();
    }
    // Returns the stored pointer without counting a reference, and null for an unknown name.
    UValue* findValue(const char* name) override
    {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second;
    }
    // Saying yes to every name makes a false answer from the controller proof that the delegate
    // was not consulted.
    bool checkCondition(const char*) override { return true; }
    // Makes no view but counts the request, so a test can tell a delegate that was asked and had
    // nothing from one that was skipped.
    UView* createView(FViewNode*, UIDescription*) override
    {
        ++viewsAsked;
        return nullptr;
    }
    // The 2 differs from the 1 and -1 the controller gives for the component's answers, so a
    // result of 2 shows that the delegate's own answer came back.
    int32 notify(FMessage*) override
    {
        ++messages;
        return 2;
    }
    std::map<std::string, UValue*> values;
    int32 viewsAsked = 0;
    int32 messages = 0;
};

// A component's controller with two parameters, one with every face and one
// plain, and the controller over it.
class PluginControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        component.parameters["Cutoff"] = cutoff.parameter();
        component.parameters["Mode"] = mode.parameter();
        // Building the controller must leave the log empty: tests below compare the log from its
        // first entry.
        controller = new UPluginController(component.unknown());
    }
    void TearDown() override
    {
        // The controller goes before the counts are read, because it and its values hold
        // references until then. The 1 left over is each fixture object's own count, so a higher
        // number means a leak and a lower one a release too many.
        controller->release();
        EXPECT_EQ(component.references, 1) << "every reference given back";
        EXPECT_EQ(cutoff.references, 1);
        EXPECT_EQ(mode.references, 1);
    }

    // Declared before the objects below, which take it in their constructors: members are built in
    // the order they are declared and destroyed in reverse.
    Log log;
    // The two flags say whether the parameter offers the IValue face and whether a value can
    // connect to it directly. Cutoff has both, Mode neither.
    Parameter cutoff{log, "Cutoff", true, true};
    Parameter mode{log, "Mode", false, false};
    Controller component{log};
    UPluginController* controller = nullptr;
};

// Sends the controller a message that carries an action, as a menu command would, and returns what
// notify answered. The component logs the action's two names joined by a bar, as in "can
// Edit|Undo".
int32 interpret(UPluginController* controller, const char* id)
{
    auto* message = new FMessage(id);
    message->setObjectAttr("Action", new GAction("Edit", "Undo"), 1);
    const int32 result = controller->notify(message);
    message->release();
    return result;
}

}  // namespace

TEST_F(PluginControllerTest, ParametersBecomeOneValueEach)
{
    UValue* value = controller->findValue("Cutoff");
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->isKindOf("UPluginValue"));
    // The same pointer comes back because the controller keeps the value it made, which is also
    // why the log holds a single getParameter entry for two lookups.
    EXPECT_EQ(controller->findValue("Cutoff"), value);
    EXPECT_EQ(std::count(log.begin(), log.end(), "getParameter Cutoff"), 1) << "the component is asked once";
    EXPECT_EQ(controller->findValue("Missing"), nullptr);
    EXPECT_NE(controller->findValue("Mode"), nullptr);
    // Three different names were looked up, but the failed one leaves no entry behind, so the
    // count is 2.
    EXPECT_EQ(controller->countValues(), 2);
}

TEST_F(PluginControllerTest, TheDelegatesValueWinsWithoutAskingTheComponent)
{
    Delegate delegate;
    auto* own = new UIntValue(0, 5);
    // The delegate takes over the only reference here and releases it in its destructor, so the
    // test does not.
    delegate.values["Cutoff"] = own;
    controller->setDelegate(&delegate);
    EXPECT_EQ(controller->findValue("Cutoff"), own);
    // Asking the component would have logged a getParameter entry, so an empty log shows that the
    // delegate is asked first and its answer ends the search.
    EXPECT_TRUE(log.empty());
    // The delegate lives in this function while the controller lives on until TearDown, so the
    // pointer has to be cleared before the delegate is destroyed.
    controller->setDelegate(nullptr);
}

TEST_F(PluginControllerTest, AHostValueHandedOutComesBackAsItself)
{
    auto* hostValue = new UIntValue(0, 9);
    // The component hands the host one of the host's own values as a parameter. Wrapping it in a
    // UPluginValue would put a second value in front of the first.
    component.parameters["Host"] = static_cast<IParameter*>(hostValue->getFace());
    EXPECT_EQ(controller->findValue("Host"), hostValue);
    // The value is passed through and not stored, so the controller's own count stays at 0.
    EXPECT_EQ(controller->countValues(), 0);
    hostValue->release();
}

TEST_F(PluginControllerTest, AComponentAnsweringTheZeroIdentifierIsNotTakenForAHostValue)
{
    // A parameter that answers every identifier with itself, the all-zero
    // one included, as a careless component might.
    struct Careless : Parameter
    {
        using Parameter::Parameter;
        // Answers one more identifier than the base class does and leaves the rest to it, so the
        // object still works as an ordinary parameter everywhere else.
        int32 queryInterface(const uint8* iid, void** obj) override
        {
            if (FUID().equals(iid)) {
                *obj = this;
                return 0;
            }
            return Parameter::queryInterface(iid, obj);
        }
    } careless(log, "Careless", false, true);
    component.parameters["Careless"] = careless.parameter();
    UValue* value = controller->findValue("Careless");
    ASSERT_NE(value, nullptr);
    // The kind is the proof: the parameter was wrapped like any other and its pointer was not read
    // as a host value.
    EXPECT_TRUE(value->isKindOf("UPluginValue"));
    // The parameter is destroyed when this body ends, before TearDown runs, so the controller that
    // refers to it must go first. The new controller gives TearDown one to release, and the count
    // can already be checked here.
    controller->release();
    controller = new UPluginController(component.unknown());
    EXPECT_EQ(careless.references, 1);
}

TEST_F(PluginControllerTest, ConditionsComeFromTheComponentOnly)
{
    EXPECT_TRUE(controller->checkCondition("hasMeter"));
    EXPECT_FALSE(controller->checkCondition("other"));
    Delegate delegate;
    controller->setDelegate(&delegate);
    // Taking the interfaces away one at a time shows the order: the component's own conditions,
    // then its view factory, then a plain false. The delegate is set throughout and would have
    // said yes.
    component.withConditions = false;
    component.withViewFactory = true;
    EXPECT_TRUE(controller->checkCondition("hasMeter")) << "the view factory's conditions next";
    component.withViewFactory = false;
    EXPECT_FALSE(controller->checkCondition("hasMeter")) << "the delegate is not asked";
    controller->setDelegate(nullptr);
}

TEST_F(PluginControllerTest, SubControllersAreMadeOnceAndPresetIsThePresetController)
{
    Log subLog;
    Controller voice(subLog);
    // The fixture component returns this object when asked for the sub-controller "Voice"; the
    // host then wraps it in a controller of its own.
    component.sub = voice.unknown();
    IController* sub = controller->getController("Voice");
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->getObject()->isKindOf("UPluginController"));
    EXPECT_EQ(controller->getController("Voice"), sub);
    EXPECT_EQ(std::count(log.begin(), log.end(), "getController Voice"), 1);
    EXPECT_EQ(controller->getController("Other"), nullptr);

    // The controller answers the exact name "Preset" itself and keeps what it made. Names are
    // compared with their case, so "preset" further down is passed on to the component, which has
    // none.
    IController* presets = controller->getController("Preset");
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(controller->getController("Preset"), presets);
    // The cast is unchecked and relies on the object behind "Preset" being a UPresetController.
    auto* presetController = static_cast<UPresetController*>(presets->getObject());
    EXPECT_STREQ(presetController->getPresetValue()->getPresetList()->getName().text(),
                 "0123ABCD4567000089AB0000CDEF0001");
    EXPECT_EQ(controller->getController("preset"), nullptr) << "a sub-controller request like any other";
    EXPECT_EQ(std::count(log.begin(), log.end(), "getController preset"), 1);
    // The sub-controller holds a reference to voice, which is destroyed at the end of this body,
    // so the outer controller is replaced before the count is read.
    controller->release();
    controller = new UPluginController(component.unknown());
    EXPECT_EQ(voice.references, 1);
}

TEST_F(PluginControllerTest, PresetsAreTheComponentsState)
{
    // The component writes its state into a new FAttributes, and the caller owns the result and
    // must release it.
    CmObject* preset = controller->createPresetObject(nullptr);
    ASSERT_NE(preset, nullptr);
    EXPECT_TRUE(preset->isKindOf("FAttributes"));
    EXPECT_TRUE(controller->applyPresetObject(nullptr, preset));
    auto* notAttributes = new UIntValue(0, 1);
    // An object of another kind is refused before the component hears of it, which is why the log
    // at the end shows a single loadState.
    EXPECT_FALSE(controller->applyPresetObject(nullptr, notAttributes));
    notAttributes->release();
    preset->release();
    // A nonzero result from saveState counts as failure. The caller then gets null and not a
    // partly filled object.
    component.saveResult = 1;
    EXPECT_EQ(controller->createPresetObject(nullptr), nullptr);
    component.withPersistence = false;
    // This is the first request for "Preset" in this test, so no preset controller kept from
    // earlier can answer it. Without persistence none is made.
    EXPECT_EQ(controller->getController("Preset"), nullptr);
    // Two createPresetObject calls and one accepted applyPresetObject make three entries; the
    // refused object and the missing persistence add none.
    EXPECT_EQ(log, (Log{"saveState", "loadState", "saveState"}));
}

TEST_F(PluginControllerTest, CommandsApplyAndSelectionGoToTheComponentFirst)
{
    struct Case
    {
        const char* message;
        int32 commandResult;
        int32 applyResult;
        // False takes the apply interface away from the component, so "Apply" goes on to the
        // delegate.
        bool withApply;
        int32 expected;
        int32 delegateMessages;
    };
    // A component result of 0 means done and comes back as 1. For a command, 1 means not taken:
    // the message goes on and the delegate's 2 comes back. A 4 becomes -1 and ends there, with the
    // delegate not told. "modal apply" gives 1 even when the component answers 7, while plain
    // "Apply" reports a failure as -1.
    const Case cases[] = {
        {"CanInterpret", 0, 0, true, 1, 0},
        {"CanInterpret", 4, 0, true, -1, 0},
        {"CanInterpret", 1, 0, true, 2, 1},
        {"Interpret", 0, 0, true, 1, 0},
        {"Apply", 0, 4, true, -1, 0},
        {"modal apply", 0, 7, true, 1, 0},
        {"Apply", 0, 0, false, 2, 1},
        {"Something", 0, 0, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " " + std::to_string(c.commandResult));
        // A new delegate for each row starts its message count at 0, so the expected counts do not
        // add up over the table.
        Delegate delegate;
        controller->setDelegate(&delegate);
        // The component is shared by all the rows, so each one sets all three switches and
        // inherits nothing from the row before.
        component.commandResult = c.commandResult;
        component.applyResult = c.applyResult;
        component.withApply = c.withApply;
        EXPECT_EQ(interpret(controller, c.message), c.expected);
        EXPECT_EQ(delegate.messages, c.delegateMessages);
        controller->setDelegate(nullptr);
    }
    // The log is not cleared between rows. Entries 0 to 2 come from the three CanInterpret rows
    // and entry 3 from the Interpret row, so moving or adding rows above them shifts these
    // indices.
    EXPECT_EQ(log[0], "can Edit|Undo");
    EXPECT_EQ(log[3], "do Edit|Undo");
}

TEST_F(PluginControllerTest, CustomViewsFromTheNodeFactory)
{
    Log viewLog;
    // The hosted view writes to a log of its own, so the last entry in the fixture's log is always
    // the component's.
    HostedView hosted(viewLog);
    auto* node = new FViewNode("Scope", URect(0, 0, 80, 40));
    node->setTitle("Scope view");
    auto* property = new FPropertyNode;
    property->setName("trace");
    property->setData("green");
    // The node takes the property over: the test deletes the node at the end and not the property.
    node->appendChild(property);

    // A component view comes back wrapped in a plug-in view titled by the node.
    component.viewFor = static_cast<IPlugView2*>(&hosted);
    UView* view = controller->createView(node, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isKindOf("UPlugView"));
    EXPECT_STREQ(view->getName().text(), "Scope view");
    // The entry shows what the component could read about the node: 80x40 from its rectangle, the
    // title, one property, and -1 for the colour, which was never set.
    EXPECT_EQ(log.back(), "createView Scope 80x40 title=Scope view color=-1 props=1");
    view->release();
    // Releasing the wrapping view must also give back its reference to the component's view.
    EXPECT_EQ(hosted.references, 1);

    // A host view the component made through the host-class table is used
    // as it is.
    auto* hostView = new UHostView;
    hostView->setPlugView(hosted.unknown());
    component.viewFor = static_cast<IHostView*>(hostView);
    view = controller->createView(node, nullptr);
    EXPECT_EQ(view, hostView);
    // Two releases are needed: one for the reference createView handed out and one for the test's
    // own from new. Handing the view out uncounted would make the second a release too many.
    view->release();
    hostView->release();

    // Nothing from the component: the delegate decides.
    Delegate delegate;
    controller->setDelegate(&delegate);
    component.viewFor = nullptr;
    EXPECT_EQ(controller->createView(node, nullptr), nullptr);
    // The null alone could also mean that nobody was asked; the count shows that the delegate was.
    EXPECT_EQ(delegate.viewsAsked, 1);
    controller->setDelegate(nullptr);

    // Without the node factory the view factory makes the component view.
    component.withNodeFactory = false;
    component.withViewFactory = true;
    component.viewFor = static_cast<IPlugView2*>(&hosted);
    view = controller->createView(node, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isKindOf("UPlugView"));
    // The entry now begins with createPlugView where the node factory wrote createView, so it
    // shows which of the two made the view.
    EXPECT_EQ(log.back(), "createPlugView Scope 80");
    view->release();
    delete node;
    EXPECT_EQ(hosted.references, 1);
}

TEST(FViewNodeWrapper, AttributesAndPropertiesOfTheNode)
{
    auto* node = new FViewNode("Meter", URect(1, 2, 30, 40));
    node->setTitle("Level");
    node->setTip("The level");
    // The properties keep the order they were added in, so index 0 is a=1 and index 1 is b=2 in
    // the checks below.
    for (const char* name : {"a", "b"}) {
        auto* property = new FPropertyNode;
        property->setName(name);
        property->setData(name[0] == 'a' ? "1" : "2");
        node->appendChild(property);
    }
    auto* wrapper = new FViewNodeWrapper(node);
    EXPECT_STREQ(wrapper->getName(), "Meter");
    EXPECT_STREQ(wrapper->getTitle(), "Level");
    EXPECT_STREQ(wrapper->getTooltip(), "The level");
    EXPECT_STREQ(wrapper->getAttribute("name"), "Meter");
    EXPECT_EQ(wrapper->getAttribute("nosuch"), nullptr);
    EXPECT_EQ(wrapper->countProperties(), 2);
    EXPECT_STREQ(wrapper->getPropertyName(1), "b");
    EXPECT_STREQ(wrapper->getPropertyValue(0), "1");
    // With two properties the valid indices are 0 and 1. Both ends are tried, 2 here and -1 on the
    // next line, and each gives null.
    EXPECT_EQ(wrapper->getPropertyName(2), nullptr);
    EXPECT_EQ(wrapper->getPropertyValue(-1), nullptr);
    EXPECT_STREQ(wrapper->findProperty("b"), "2");
    EXPECT_EQ(wrapper->findProperty("c"), nullptr);
    struct IntCase
    {
        const char* text;
        int32 expected;
    };
    // A leading # means hexadecimal, so "#FF" is 255. "12" is read as decimal, and "x1" is no
    // number, so the caller's default of 7 comes back.
    for (const IntCase& c : {IntCase{"#FF", 255}, IntCase{"12", 12}, IntCase{"x1", 7}}) {
        SCOPED_TRACE(c.text);
        // The wrapper reads the node at each call and keeps no copy, so a new title shows through
        // the same wrapper. It also means the node must outlive it.
        node->setTitle(c.text);
        EXPECT_EQ(wrapper->getIntAttribute("title", 7), c.expected);
    }
    EXPECT_EQ(wrapper->getIntAttribute("nosuch", 7), 7);
    void* face = nullptr;
    EXPECT_EQ(wrapper->queryInterface(IViewNode::iid.bytes(), &face), 0);
    // The successful query added a reference, so the count was 2 and this release leaves 1. The
    // failed query on the next line adds none, and the last release reaches 0.
    EXPECT_EQ(wrapper->release(), 1);
    EXPECT_EQ(wrapper->queryInterface(IPlugView::iid.bytes(), &face), -1);
    EXPECT_EQ(wrapper->release(), 0);
    // The wrapper does not own its node, so the test still has to delete it.
    delete node;
}

TEST(UPlugFileSys, ResourcesOpenAsMemoryStreams)
{
    Log log;
    Controller controllerObject(log);
    Component component(log, controllerObject);
    component.resources["img/knob.png"] = "PNGDATA";
    component.resources["empty"] = "";
    // The file system takes over a reference and does not add its own, so one is counted for it
    // here. The count goes from 1 to 2, to 3 with the clone, and back to 1 after both releases.
    component.addRef();
    auto* fileSystem = new UPlugFileSys(static_cast<IPlugResources*>(&component));
    FPath path("img/knob.png", FPath::kFile);
    EXPECT_TRUE(fileSystem->fileExists(&path));
    EXPECT_EQ(fileSystem->getFileSize(&path), 7);
    FStream* stream = fileSystem->openForRead(&path, 1 | 4, nullptr);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(fileSystem->getStreamSize(stream), 7);
    EXPECT_TRUE(fileSystem->closeStream(stream));
    EXPECT_EQ(fileSystem->openForRead(&path, 2, nullptr), nullptr) << "no writing modes";
    FPath empty("empty", FPath::kFile);
    // An empty resource gives no stream, just as a missing one does.
    EXPECT_EQ(fileSystem->openForRead(&empty, 1, nullptr), nullptr);
    FPath missing("missing", FPath::kFile);
    // The answer does not depend on the component having the resource. Only opening the file shows
    // whether there is anything to read.
    EXPECT_TRUE(fileSystem->fileExists(&missing));
    EXPECT_EQ(fileSystem->openForRead(&missing, 1, nullptr), nullptr);
    auto* copy = static_cast<UPlugFileSys*>(fileSystem->clone());
    EXPECT_EQ(component.references, 3);
    copy->release();
    fileSystem->release();
    EXPECT_EQ(component.references, 1);
}

// ---- whole views ----

namespace {

// The order of the three elements matters, since the tests reach them by index: the value box is
// 0, the image 1 and the custom view 2. "Cutoff" has to match the parameter's name, and the
// bitmap's path has to match a key in the component's resources.
constexpr const char* kDescription = R"(<skin>
<resources><bitmap name="knob" path="img/knob.png"/></resources>
<templates>
<template name="Main" size="0,0,200,100">
<valuebox name="Cutoff" size="4,4,60,20"/>
<image bitmap="knob" size="70,4,4,4"/>
<view name="Scope" title="Scope" size="100,4,80,40"/>
</template>
</templates></skin>)";

// A 4 x 4 PNG, all red.
std::string redPng()
{
    FileTestFolder folder;
    std::string bytes;
    auto* bitmap = new UDIBitmap(FTypes::Point(4, 4), 32);
    for (int32 y = 0; y < 4; ++y)
        for (int32 x = 0; x < 4; ++x) {
            // Rows are stepped by getRowBytes and not by width times 4, because a bitmap row may
            // be longer than its pixels.
            uint8* p = bitmap->getBits() + size_t(y) * bitmap->getRowBytes() + size_t(x) * 4;
            p[0] = 0xFF;
            p[1] = 0xFF;
            p[2] = 0;
            p[3] = 0;
        }
    // The pixels were written straight into the buffer, so the bitmap is told before it is saved.
    bitmap->pixelsChanged();
    FNPath path((folder.path() / "red.png").string().c_str(), FPath::kFile);
    EXPECT_TRUE(UGraphicFileHandler::saveBitmapToFile(bitmap, &path, false, 0));
    bitmap->release();
    // Binary mode keeps the bytes as they are; text mode on Windows would change line endings
    // inside the PNG.
    std::ifstream in(folder.path() / "red.png", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

FUnknown* createFixture(CmObject*, FComponentDescription*);

// The log comes first and the component last, because each member takes earlier ones in its
// constructor.
struct Fixture
{
    Log log;
    Parameter cutoff{log, "Cutoff", true, true};
    Controller controller{log};
    HostedView hosted{log};
    Component component{log, controller};
};
// The registry takes a plain function, which can carry no state, so createFixture finds its
// objects through this pointer. It is set for the length of one test and is null outside it.
Fixture* fixture = nullptr;

FUnknown* createFixture(CmObject*, FComponentDescription*)
{
    // Every call hands out the same component, with a reference added as if it were newly made.
    // The caller owns that reference and must release it.
    fixture->component.addRef();
    return fixture->component.unknown();
}

class PlugViewFromRegistry : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        scheme = new UScheme;
        UScheme::setDefaultScheme(scheme);
        fixture = new Fixture;
        fixture->controller.parameters["Cutoff"] = fixture->cutoff.parameter();
        fixture->controller.viewFor = static_cast<IPlugView2*>(&fixture->hosted);
        fixture->component.description = kDescription;
        fixture->component.resources["img/knob.png"] = redPng();
        const FUID classId(0x11112222, 0x33334444, 0x55556666, 0x77778888);
        registry.registerClass("Plug Views", "Fixture", 1, createFixture, &classId);
    }
    void TearDown() override
    {
        // The counts are read while the fixture still exists, so a test must have released its
        // views and components before it ends.
        EXPECT_EQ(fixture->component.references, 1);
        EXPECT_EQ(fixture->controller.references, 1);
        EXPECT_EQ(fixture->cutoff.references, 1);
        EXPECT_EQ(fixture->hosted.references, 1);
        delete fixture;
        fixture = nullptr;
        // The default is cleared before the scheme is released, so it is not left pointing at a
        // scheme that may be gone.
        UScheme::setDefaultScheme(nullptr);
        scheme->release();
        WindowFixture::TearDown();
    }

    // The fixture as the registry describes it: the class found by name,
    // made by its create function.
    FUnknown* create()
    {
        // The class was registered as "Fixture", so finding it as "fixture" shows that the lookup
        // ignores case.
        FComponentDescription* description = registry.findClassNamed("Plug Views", "fixture");
        return description ? description->getCreateFunction()(nullptr, description) : nullptr;
    }

    FComponentRegistry registry;
    UScheme* scheme = nullptr;
};

}  // namespace

TEST_F(PlugViewFromRegistry, TheDescriptionBuildsTheViewBoundToTheParameters)
{
    UIWizard* globalBefore = UIWizard::getGlobal();
    FUnknown* component = create();
    ASSERT_NE(component, nullptr);
    UView* view = UPluginController::createPlugView(component, 0, nullptr);
    // Released as soon as the view is built: from here on the view must hold whatever references
    // to the component it needs.
    component->release();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(UIWizard::getGlobal(), globalBefore) << "the component's builder never becomes the global one";
    EXPECT_TRUE(view->isKindOf("UPlugDescriptionView"));
    EXPECT_EQ(view->getWidth(), 200);
    ASSERT_EQ(view->countSubViews(), 3);
    auto* box = static_cast<UControl*>(subViewAt(view, 0));
    ASSERT_TRUE(box->isKindOf("UControl"));
    ASSERT_NE(box->getValue(), nullptr);
    EXPECT_TRUE(box->getValue()->isKindOf("UPluginValue"));
    // 3 is the value the fixture's parameter starts with, so the box reads the component's
    // parameter and not a value of its own.
    EXPECT_EQ(box->getValue()->getValue(), 3);
    // The third element became a plug-in view because the component supplied the view for the node
    // named "Scope".
    EXPECT_TRUE(subViewAt(view, 2)->isKindOf("UPlugView"));

    // The description and its file system outlive the build: the bitmap is
    // read from the component when first asked for.
    auto* described = static_cast<UPlugDescriptionView*>(view);
    UBitmap* knob = described->getWizard()->getDescription()->getBitmap("knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->getWidth(), 4);
    EXPECT_NE(std::find(fixture->log.begin(), fixture->log.end(), "readResource img/knob.png data"),
              fixture->log.end());
    view->release();
}

TEST_F(PlugViewFromRegistry, HostileDescriptionsGiveADefinedResult)
{
    struct Case
    {
        const char* name;
        std::string templateName;
        std::string description;
        int32 reportedSize;
        bool built;
    };
    const Case cases[] = {
        {"no such template", "Other", kDescription, 0, false},
        {"text that does not parse", "Main", "<skin><templates>", 0, false},
        {"size beyond the cap", "Main", kDescription, UPluginController::kMaxDescriptionSize + 1, false},
        {"negative size", "Main", kDescription, -5, false},
        {"name filling its buffer", std::string(200, 'M'), kDescription, 0, false},
        {"size shorter than the text", "Main", kDescription, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three fields are set in every round because the component is shared by the whole
        // table.
        fixture->component.templateName = c.templateName;
        fixture->component.description = c.description;
        fixture->component.reportedSize = c.reportedSize;
        // Only the row reporting 20 gets here. Its text is cut to 19 characters, one less than the
        // reported size, so it ends in the middle of the markup.
        if (c.reportedSize > 0 && c.reportedSize < int32(c.description.size()))
            fixture->component.description.resize(size_t(c.reportedSize) - 1);
        FUnknown* component = create();
        UView* view = UPluginController::createPlugView(component, 0, nullptr);
        // The component is released whether or not a view came back. TearDown then checks the
        // counts, so a failed build that kept a reference shows up there.
        component->release();
        EXPECT_EQ(view != nullptr, c.built);
        if (view)
            view->release();
    }
}

TEST_F(PlugViewFromRegistry, AnEditorViewSitsInABaseView)
{
    EditorComponent editor(fixture->hosted);
    UView* view = UPluginController::createPlugView(editor.unknown(), 0, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isKindOf("UBaseView"));
    // The base view takes the editor's own rectangle, here 120 wide (130 - 10) and 80 high (100 -
    // 20). The plug-in view inside has the same size but starts at 0,0, since its frame is
    // relative to its parent.
    EXPECT_EQ(view->getFrame(), URect(10, 20, 130, 100));
    ASSERT_EQ(view->countSubViews(), 1);
    EXPECT_TRUE(view->getFirstSubView()->isKindOf("UPlugView"));
    EXPECT_EQ(view->getFirstSubView()->getFrame(), URect(0, 0, 120, 80));
    view->release();
    EXPECT_EQ(editor.references, 1);

    // Sizes beyond the desktop are held within it.
    editor.viewRect[2] = 0x7FFFFFFF;
    view = UPluginController::createPlugView(editor.unknown(), 0, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_LE(view->getWidth(), UDesktop::getDesktopRect().getWidth());
    view->release();

    Log log;
    // This object offers neither a description nor an editor, so there is nothing to build and the
    // result is null.
    Controller nothing(log);
    EXPECT_EQ(UPluginController::createPlugView(nothing.unknown(), 0, nullptr), nullptr);
}
