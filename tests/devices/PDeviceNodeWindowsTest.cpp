// Device-node windows and menus: the editor window of a node, the menu of
// the nodes with preset banks searched back by tag, and display names.
#include <gtest/gtest.h>

#include <string>

#include "containers/CmLinkedList.h"
#include "core/FMessage.h"
#include "devices/PDevice.h"
#include "devices/PDeviceNode.h"
#include "devices/PDeviceTree.h"
#include "editing/GEditController.h"
#include "frame/UMenu.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UPanel.h"
#include "gui/views/UWindow.h"

namespace {

// A node with a number of preset banks and the editor view it is given.
class BankNode : public PDeviceNode
{
    CM_CLASS(BankNode, PDeviceNode)

public:
    BankNode(const char* name, int32 banks) : PDeviceNode(name, name, nullptr), banks(banks) {}
    BankNode(const BankNode& other) : PDeviceNode(other), banks(other.banks) {}

    int32 countPresetBanks() override { return banks; }
    UView* createView(int32 kind) override
    {
        lastKind = kind;
        if (editor)
            editor->addRef();
        return editor;
    }

    int32 banks;
    int32 lastKind = -1;
    UView* editor = nullptr;
};
CmObject* BankNode::clone() const { return new BankNode(*this); }

// Stand-ins for the mixer's channel classes, known only by name.
class PChannel : public PDeviceNode
{
    CM_CLASS(PChannel, PDeviceNode)

public:
    PChannel() : PDeviceNode(nullptr, nullptr, nullptr) {}
};
CmObject* PChannel::clone() const { return new PChannel; }

class PMidiChannel : public PChannel
{
    CM_CLASS(PMidiChannel, PChannel)
};
CmObject* PMidiChannel::clone() const { return new PMidiChannel; }

// The tree controller a window edits, known only by name.
class PDeviceTreeController : public CmObject
{
    CM_CLASS(PDeviceTreeController, CmObject)
};
CmObject* PDeviceTreeController::clone() const { return new PDeviceTreeController; }

// A window showing one model, with an edit controller as its controller.
class ModelWindow : public UDocWindow
{
public:
    explicit ModelWindow(CmObject* shown) : UDocWindow(URect(0, 0, 100, 100), 0, "Model"), model(shown)
    {
        setController(&face);
    }
    int32 notify(FMessage* message) override
    {
        if (message && message->is("ModelCompare"))
            return message->getObjectAttr("Model") == model ? 1 : 0;
        return UDocWindow::notify(message);
    }

    struct Face : IController
    {
        CmObject* getObject() override { return object; }
        UValue* findValue(const char*) override { return nullptr; }
        CmObject* object = nullptr;
    } face;
    CmObject* model;
};

std::string displayName(PDeviceNode* node)
{
    FString name;
    PDeviceNode::getDisplayName(node, name);
    return name.text();
}

class NodeWindowsTest : public controltest::ControlFixture
{
protected:
    // A window made here may make the fixture's scheme current, which goes
    // with the test.
    void SetUp() override
    {
        ControlFixture::SetUp();
        schemeBefore = UScheme::getCurrentScheme();
    }
    void TearDown() override
    {
        deliver();
        UScheme::setCurrentScheme(schemeBefore);
        ControlFixture::TearDown();
    }

    UScheme* schemeBefore = nullptr;
};

TEST_F(NodeWindowsTest, PlainEditorGetsADocumentWindowOfItsOwnSize)
{
    auto* node = new BankNode("Synth", 0);
    node->editor = new UView(URect(30, 40, 30 + 320, 40 + 200), "Synth Editor");
    UWindow* window = PDeviceNode::openEditorWindow(node, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(node->lastKind, 0);
    EXPECT_EQ(window->getFrame(), URect(100, 100, 420, 300));
    EXPECT_STREQ(window->getName().text(), "Synth Editor");
    EXPECT_EQ(node->editor->getParent(), window);
    EXPECT_EQ(node->editor->getFrame(), URect(0, 0, 320, 200));
    EXPECT_EQ(window->getParentWindow(), UDesktop::getDesktop());

    // Asked again, the editor's window is the one it sits in.
    EXPECT_EQ(PDeviceNode::openEditorWindow(node, false), window);
    node->editor->release();
    window->close();
    node->release();
}

TEST_F(NodeWindowsTest, EditorThatIsAWindowOrSitsInAViewGivesItselfOrNothing)
{
    auto* node = new BankNode("Synth", 0);
    auto* panel = new UPanel(URect(20, 20, 220, 140), 0, "Tools");
    node->editor = panel;
    EXPECT_EQ(PDeviceNode::openEditorWindow(node, false), panel);

    auto* holder = new UView(URect(0, 0, 100, 100), "Holder");
    auto* inner = new UView(URect(0, 0, 50, 50), "Inner");
    holder->addSubView(inner);
    node->editor = inner;
    EXPECT_EQ(PDeviceNode::openEditorWindow(node, true), nullptr);

    node->editor = nullptr;
    EXPECT_EQ(PDeviceNode::openEditorWindow(node, true), nullptr);
    EXPECT_EQ(PDeviceNode::openEditorWindow(nullptr, true), nullptr);
    holder->release();
    panel->release();
    node->release();
}

TEST_F(NodeWindowsTest, OpenSelectedNodeOpensTheFirstNodeOnly)
{
    auto* node = new BankNode("Synth", 0);
    node->editor = new UView(URect(0, 0, 80, 60), "Editor");
    CmLinkedList selection;
    auto* other = new UView(URect(0, 0, 10, 10), "Other");
    selection.add(other);
    selection.add(node);
    EXPECT_EQ(PDeviceNode::openSelectedNode(&selection), 0);
    EXPECT_EQ(node->editor->getParent(), nullptr);
    selection.removeAll();
    selection.add(node);
    EXPECT_EQ(PDeviceNode::openSelectedNode(&selection), 0);
    ASSERT_NE(node->editor->getParent(), nullptr);
    static_cast<UWindow*>(node->editor->getParent())->close();
    EXPECT_EQ(PDeviceNode::openSelectedNode(nullptr), 0);
    node->editor->release();
    other->release();
    node->release();
}

TEST_F(NodeWindowsTest, DeviceTreeControllerIsTheEditedObjectOfTheModelsWindow)
{
    CmObject model;
    EXPECT_EQ(PDeviceNode::findDeviceTreeController(&model), nullptr);
    auto* window = new ModelWindow(&model);
    UDesktop::getDesktop()->addChildWindow(window);
    EXPECT_EQ(PDeviceNode::findDeviceTreeController(&model), nullptr);
    GEditController editing;
    window->face.object = &editing;
    EXPECT_EQ(PDeviceNode::findDeviceTreeController(&model), nullptr);
    CmObject other;
    editing.setEditedObject(&other);
    EXPECT_EQ(PDeviceNode::findDeviceTreeController(&model), nullptr);
    PDeviceTreeController controller;
    editing.setEditedObject(&controller);
    EXPECT_EQ(PDeviceNode::findDeviceTreeController(&model), &controller);
    CmObject unshown;
    EXPECT_EQ(PDeviceNode::findDeviceTreeController(&unshown), nullptr);
    window->close();
}

TEST(NodeMenuTest, MenuListsNodesWithBanksAndTagsFindThemAgain)
{
    PDeviceTree tree;
    PDeviceNode* root = tree.getRootNode();
    auto* synth = new BankNode("Synth", 1);
    auto* empty = new BankNode("Empty", 0);
    auto* rack = new BankNode("Rack", 0);
    auto* fx = new BankNode("FX", 2);
    auto* bare = new BankNode("Bare", 0);
    root->addChild(synth);
    root->addChild(empty);
    empty->addChild(bare);
    root->addChild(rack);
    rack->addChild(fx);

    auto* menu = new UMenu("Nodes");
    int32 counter = 0;
    EXPECT_EQ(PDeviceNode::buildNodeMenu(&tree, &tree, menu, root, counter, -1), nullptr);
    EXPECT_EQ(counter, 2);
    // Root children at the top; "Empty children" had nothing and is gone.
    ASSERT_EQ(menu->getItemCount(), 2);
    EXPECT_STREQ(menu->getItem(0)->getTitle(), "Synth");
    EXPECT_STREQ(menu->getItem(1)->getTitle(), "Rack children");
    ASSERT_NE(menu->findItemByTag(1), nullptr);
    EXPECT_STREQ(menu->findItemByTag(1)->getTitle(), "FX");

    for (const auto& [tag, node] : {std::pair<int32, PDeviceNode*>{0, synth}, {1, fx}, {2, nullptr}}) {
        int32 again = 0;
        EXPECT_EQ(PDeviceNode::buildNodeMenu(&tree, nullptr, nullptr, root, again, tag), node) << tag;
    }
    menu->release();
}

TEST(NodeMenuTest, NoNodeWithBanksLeavesTheMenuUnchanged)
{
    PDeviceTree tree;
    auto* rack = new BankNode("Rack", 0);
    rack->addChild(new BankNode("Inner", 0));
    tree.getRootNode()->addChild(rack);
    auto* menu = new UMenu("Nodes");
    int32 counter = 0;
    EXPECT_EQ(PDeviceNode::buildNodeMenu(&tree, nullptr, menu, tree.getRootNode(), counter, -1), nullptr);
    EXPECT_EQ(menu->getItemCount(), 0);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(PDeviceNode::buildNodeMenu(&tree, nullptr, menu, nullptr, counter, 0), nullptr);
    menu->release();
}

TEST(NodeDisplayNameTest, TitleElseMixerChannelWithNumber)
{
    auto* device = new PDevice("Mixer", "Mixer");
    auto* titled = new BankNode("Bus", 0);
    auto* first = new PChannel;
    auto* second = new PChannel;
    auto* third = new PChannel;
    auto* midi = new PMidiChannel;
    for (PDeviceNode* channel : {first, second, third})
        device->addChannel(channel);
    device->addChannel(midi);
    EXPECT_EQ(displayName(titled), "Bus");
    EXPECT_EQ(displayName(third), "Mixerchannel 3");
    EXPECT_EQ(displayName(midi), "Mixerchannel");
    EXPECT_EQ(displayName(nullptr), "");
    auto* plain = new PDeviceNode(nullptr, nullptr, nullptr);
    EXPECT_EQ(displayName(plain), "");
    plain->release();
    titled->release();
    device->release();
}

}  // namespace
