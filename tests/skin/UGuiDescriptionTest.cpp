// The GUI-description service of components: its identifiers and private
// view builder, skins loaded from paths and resources, and the views,
// plug-in views and windows it builds (windows closed with the service).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../io/FileTestFolder.h"
#include "gui/WindowTestSupport.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UHostPlugView.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UPluginController.h"
#include "gui/views/UAlert.h"
#include "gui/views/UBaseView.h"
#include "gui/views/UWindow.h"
#include "io/FNPath.h"
#include "skin/UGuiDescription.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace fs = std::filesystem;

namespace {

// Drives a UGuiDescription through its public calls: skin text is parsed or loaded from a folder
// or bundle, and its templates are then built into views, plug-in views and windows. The fixture
// makes a fresh service for each test while a default scheme of its own is in place. Many tests
// start from the two templates below, Editor (200 by 120 with one label) and Tools (80 by 60).
// Outcomes are read from return codes, out pointers, reference counts and the alert count. A test
// that releases the service itself must null the member, because TearDown releases what is left.
constexpr const char* kSkin = "<skin><templates>"
                              "<template name=\"Editor\" size=\"0,0,200,120\">"
                              "<label title=\"Cutoff\" size=\"4,4,60,18\"/></template>"
                              "<template name=\"Tools\" size=\"0,0,80,60\"/>"
                              "</templates></skin>";

class GuiDescriptionTest : public WindowFixture
{
protected:
    // The default scheme is swapped before the service is made, so the service lives entirely
    // under the fixture's scheme; TearDown undoes the two steps in reverse order.
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        savedScheme = UScheme::getDefaultScheme();
        UScheme::setDefaultScheme(&scheme);
        service = static_cast<UGuiDescription*>(static_cast<IGuiDescription2*>(UGuiDescription::create()));
    }
    void TearDown() override
    {
        // Null when a test has already released the service; a second release would touch a dead
        // object.
        if (service)
            service->release();
        UScheme::setDefaultScheme(savedScheme);
        // The scheme member dies with the fixture, so the global current pointer must not be left
        // on it.
        UScheme::setCurrentScheme(nullptr);
        WindowFixture::TearDown();
    }

    FileTestFolder folder;
    UScheme scheme;
    UScheme* savedScheme = nullptr;
    UGuiDescription* service = nullptr;
};

}  // namespace

TEST_F(GuiDescriptionTest, IdentifiersAnswerTheServiceAndTheZeroIdTheBuilder)
{
    const int32 before = service->getRefCount();
    void* object = nullptr;
    // The zero identifier hands out the wizard as a borrowed pointer: neither count moves, so it
    // must not be released here, unlike the answers in the loop below.
    ASSERT_EQ(service->queryInterface(FUID().bytes(), &object), 0);
    EXPECT_EQ(object, service->getWizard());
    EXPECT_EQ(service->getRefCount(), before);
    EXPECT_EQ(service->getWizard()->getRefCount(), 1);

    for (const FUID* iid : {&IGuiDescription::iid, &IGuiDescription2::iid})
    {
        object = nullptr;
        ASSERT_EQ(service->queryInterface(iid->bytes(), &object), 0);
        EXPECT_EQ(object, static_cast<IGuiDescription2*>(service));
        EXPECT_EQ(service->getRefCount(), before + 1);
        service->release();
    }
    // The out pointer still holds the service from the loop, so finding null afterwards proves
    // that a refused query clears it.
    EXPECT_EQ(service->queryInterface(IWindow::iid.bytes(), &object), -1);
    EXPECT_EQ(object, nullptr);
    // The two identifiers are the service's own words, most significant byte first.
    EXPECT_EQ(IGuiDescription::iid.bytes()[0], 0x31);
    EXPECT_EQ(IGuiDescription2::iid.bytes()[15], 0xB5);
}

TEST_F(GuiDescriptionTest, EachServiceBuildsFromAPrivateSkin)
{
    // instance() gives a reference, which the last line of the test returns.
    UIWizard* global = UIWizard::instance();
    UIDescription* globalDescription = global->getDescription();
    // A second service that parses nothing shows that the skin stays with the service that read
    // it.
    auto* other = static_cast<UGuiDescription*>(static_cast<IGuiDescription2*>(UGuiDescription::create()));
    EXPECT_EQ(service->parseDescription(kSkin), 0);
    EXPECT_EQ(service->parseDescription("<skin><broken"), 0) << "a parse error is the builder's to keep";

    EXPECT_NE(service->getWizard(), global);
    EXPECT_EQ(UIWizard::getGlobal(), global) << "the global builder is back after the parse";
    EXPECT_EQ(global->getDescription(), globalDescription);
    EXPECT_EQ(globalDescription->findTemplate("Editor"), nullptr);
    EXPECT_NE(service->getWizard()->getDescription()->findTemplate("Editor"), nullptr);
    EXPECT_EQ(other->getWizard()->getDescription()->findTemplate("Editor"), nullptr);
    other->release();
    global->release();
}

TEST_F(GuiDescriptionTest, LoadSkinTakesNativePathsOnly)
{
    const int32 alerts = UAlert::countAlerts();
    auto* notAPath = new UIntValue(0, 1);
    // loadSkin tells three outcomes apart: 0 for a loaded skin, 1 for a path whose skin fails to
    // parse, 2 for an argument that is no native path.
    EXPECT_EQ(service->loadSkin(notAPath), 2);
    notAPath->release();
    EXPECT_EQ(service->loadSkin(nullptr), 2);
    EXPECT_EQ(UAlert::countAlerts(), alerts) << "no alert for what is no path";

    fs::create_directories(folder.path() / "Skin");
    fs::create_directories(folder.path() / "Broken");
    folder.write("Skin/skin.xml", kSkin);
    // The path names the folder; the service finds skin.xml inside it.
    FNPath skin((folder.path() / "Skin").string().c_str(), FPath::kFolder);
    EXPECT_EQ(service->loadSkin(&skin), 0);
    EXPECT_NE(service->getWizard()->getDescription()->findTemplate("Tools"), nullptr);

    // The unexpected tag sits on the third line, after an empty one, which fixes the line number
    // in the alert text below.
    folder.write("Broken/skin.xml", "<skin>\n\n<view/>\n</skin>");
    FNPath broken((folder.path() / "Broken").string().c_str(), FPath::kFolder);
    EXPECT_EQ(service->loadSkin(&broken), 1);
    EXPECT_EQ(UAlert::countAlerts(), alerts + 1);
    EXPECT_STREQ(UAlert::getLastMessage(), "Skin validation failed: Unexpected Tag!\nLine 3");
    EXPECT_NE(service->getWizard()->getDescription()->findTemplate("Tools"), nullptr) << "the skin before stays";
}

TEST_F(GuiDescriptionTest, ResourcesOfABundle)
{
    fs::create_directories(folder.path() / "Bundle" / "Contents" / "Resources");
    folder.write("Bundle/Contents/Resources/plain.xml", kSkin);
    folder.write("Bundle/Contents/Resources/broken.xml", "<skin>\n<view/></skin>");
    FNPath bundle((folder.path() / "Bundle").string().c_str(), FPath::kFolder);

    EXPECT_EQ(service->loadDescriptionResource("plain.xml", &bundle), 0);
    EXPECT_NE(service->getWizard()->getDescription()->findTemplate("Editor"), nullptr);
    EXPECT_EQ(service->loadDescriptionResource("broken.xml", &bundle), 1);
    EXPECT_STREQ(UAlert::getLastMessage(), "Skin validation failed: Unexpected Tag!\nLine 2");
    EXPECT_EQ(service->loadSkinResource("plain.xml", &bundle), 1) << "no resource archive";
    auto* notAPath = new UIntValue(0, 1);
    // A wrong kind of path object gives 1 here, the same code as a failed parse, where loadSkin
    // gives 2.
    EXPECT_EQ(service->loadDescriptionResource("plain.xml", notAPath), 1);
    notAPath->release();
}

TEST_F(GuiDescriptionTest, ViewsAndPlugViewsFromTemplates)
{
    ASSERT_EQ(service->parseDescription(kSkin), 0);
    auto* component = new UIntValue(0, 1);  // any object stands for the component's controller
    const int32 componentRefs = component->getRefCount();

    UBaseView* view = nullptr;
    ASSERT_EQ(service->createView("Editor", component, &view), 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getWidth(), 200);
    // The component is not the view's controller itself: a wrapper stands between them, and the
    // component's count must be back at its start once the view is released.
    auto* controller = dynamic_cast<UPluginController*>(view->getController());
    ASSERT_NE(controller, nullptr) << "bound through a plug-in controller";
    EXPECT_EQ(controller->getPlugController(), component);
    view->release();
    EXPECT_EQ(component->getRefCount(), componentRefs) << "the wrapper went with the view";

    EXPECT_EQ(service->createView("Editor", component, nullptr), 1) << "built, but nowhere to put it";
    // Any non-null value will do, since it is not dereferenced; the null check below then proves
    // that a failed call clears the pointer.
    view = reinterpret_cast<UBaseView*>(&view);
    EXPECT_EQ(service->createView("Missing", component, &view), 1);
    EXPECT_EQ(view, nullptr);

    IPlugView* plugView = nullptr;
    ASSERT_EQ(service->createPlugView("Tools", component, &plugView), 0);
    UHostPlugView* host = UHostPlugView::findHostPlugView(plugView);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->getView()->getWidth(), 80);
    plugView->release();
    // plugView still holds the address released above, so the null check shows that it was
    // overwritten.
    EXPECT_EQ(service->createPlugView("Missing", component, &plugView), 1);
    EXPECT_EQ(plugView, nullptr);
    component->release();
}

TEST_F(GuiDescriptionTest, WindowsCloseWithTheServiceUnlessClosedBefore)
{
    ASSERT_EQ(service->parseDescription(kSkin), 0);
    IWindow* document = nullptr;
    IWindow* panel = nullptr;
    ASSERT_EQ(service->createDocumentWindow("Editor", nullptr, &document), 0);
    ASSERT_EQ(service->createPanelWindow("Tools", nullptr, &panel), 0);
    // A null out pointer is accepted for windows, unlike createView: the service keeps the window
    // in its list.
    ASSERT_EQ(service->createPanelWindow("Tools", nullptr, nullptr), 0);
    IWindow* missing = document;
    EXPECT_EQ(service->createDocumentWindow("Missing", nullptr, &missing), 1);
    EXPECT_EQ(missing, nullptr);
    ASSERT_EQ(service->createDocumentWindow("Editor", nullptr, nullptr), 0);
    // Two documents and two panels; the call for the missing template added nothing.
    EXPECT_EQ(service->countWindows(), 4);

    auto* documentWindow = static_cast<UWindow*>(document);
    auto* panelWindow = static_cast<UWindow*>(panel);
    EXPECT_STREQ(documentWindow->getClassName(), "UDocWindow");
    EXPECT_STREQ(panelWindow->getClassName(), "UPanel");
    EXPECT_STREQ(documentWindow->getName().text(), "Editor");

    // One closed and gone before the service leaves the list.
    panelWindow->close();
    panel->release();
    EXPECT_EQ(service->countWindows(), 3);

    std::vector<std::string> closed;
    CloseLog log(closed);
    // Three windows are still open, but the log listens to this one alone, so exactly one name is
    // expected.
    documentWindow->addCloseNotification(&log);
    service->release();
    service = nullptr;
    EXPECT_EQ(closed, std::vector<std::string>{"Editor"}) << "the open windows closed with the service";
    // The reference from createDocumentWindow kept the window object alive after the service
    // closed it.
    document->release();
}
