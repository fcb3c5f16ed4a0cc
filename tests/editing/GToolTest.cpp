// Tools: options, cursors, the "ToolConfigure" notice, copies, and what the
// four tools are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FMessage.h"
#include "editing/GDrawTool.h"
#include "editing/GLineTool.h"
#include "editing/GSelectTool.h"
#include "editing/GSizeTool.h"
#include "editing/RectangleViewer.h"
#include "editing/UCrossHairCursor.h"
#include "gui/bitmaps/BitmapTestSupport.h"
#include "gui/bitmaps/UCursor.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

using editingtest::RectangleViewer;

namespace {

// Whether a cursor shows the named cursor (the cached one or a copy of it).
bool showsNamed(UCursor* cursor, int32 namedId)
{
    // getCursor() hands out a reference, so it is released below, after the comparison has been
    // made. A null on either side counts as no match. The isEqual() test is needed for tools that
    // answer a copy, whose address differs from the cached cursor's.
    UCursor* named = UCursor::getCursor(namedId);
    const bool same = cursor && named && (cursor == named || cursor->isEqual(named));
    if (named)
        named->release();
    return same;
}

// The named cursor a tool answers at a point, -1 for another; the answer's
// reference is released.
int32 namedCursorOf(GTool& tool, const UPoint& point)
{
    UCursor* cursor = tool.getCursor(point);
    int32 found = -1;
    // The loop stops at the first match, so the lowest id wins if two named cursors are equal. A
    // null answer matches none and leaves -1.
    for (int32 id = 0; id < UCursor::kNamedCount && found < 0; ++id)
        if (showsNamed(cursor, id))
            found = id;
    if (cursor)
        cursor->release();
    return found;
}

// Records the "ToolConfigure" notices it is sent.
class ConfiguredViewer : public RectangleViewer
{
public:
    // The size of this viewer does not matter to the tests that use it; they look at the notices
    // and at the tool's state.
    ConfiguredViewer() : RectangleViewer(URect(0, 0, 100, 100)) {}
    int32 notify(FMessage* message) override
    {
        // The notice ends here with 0, while other messages go on to the base viewer so that it
        // behaves as usual.
        if (message->is("ToolConfigure"))
        {
            tags.push_back(message->getIntAttr("OptionTag"));
            // The pointer is kept without a reference and is meant for comparison alone.
            tools.push_back(message->getObjectAttr("Tool"));
            return 0;
        }
        return RectangleViewer::notify(message);
    }
    std::vector<int64> tags;
    std::vector<CmObject*> tools;
};

// Counts the changes a tool announces to its dependents.
class ChangeCounter : public CmObject
{
public:
    // The class is never copied in these tests, so a null answer is enough to satisfy the base
    // class.
    CmObject* clone() const override { return nullptr; }
    void update(CmObject*, int32 message) override { messages.push_back(message); }
    std::vector<int32> messages;
};

}  // namespace

TEST(GToolTest, TheFirstOptionBecomesCurrentAndAnUnknownTagLeavesNone)
{
    GTool tool;
    // Without options the current tag is 0 and the index -1, so the index is what tells "none"
    // apart from an option.
    EXPECT_EQ(tool.getCurrentOption(), 0);
    EXPECT_EQ(tool.getOptionIndex(), -1);
    auto* pencil = UCursor::getCursor(11);
    tool.addOption("Fine", 7, nullptr, pencil);
    tool.addOption("Coarse", 9, nullptr, nullptr);
    EXPECT_EQ(tool.getCurrentOption(), 7);
    EXPECT_EQ(tool.getOptionIndex(), 0);
    EXPECT_EQ(namedCursorOf(tool, UPoint(1, 1)), 11);

    tool.selectOptionAt(1);
    EXPECT_EQ(tool.getOptionIndex(), 1);
    EXPECT_EQ(namedCursorOf(tool, UPoint(1, 1)), 0);  // an option without cursor: the arrow
    // Two options have the indexes 0 and 1, so 2 is the first one out of range and the choice
    // stays at tag 9.
    tool.selectOptionAt(2);
    EXPECT_EQ(tool.getCurrentOption(), 9);  // out of range: nothing

    // Unlike an index out of range, an unknown tag does take effect: it drops the current option,
    // and the cursor and icon fall back to the arrow and null.
    tool.setOption(42);
    EXPECT_EQ(tool.getOptionIndex(), -1);
    EXPECT_EQ(namedCursorOf(tool, UPoint(1, 1)), 0);
    EXPECT_EQ(tool.getIcon(), nullptr);

    struct Case
    {
        const char* name;
        int32 tag;
        bool found;
    };
    // Name and tag must belong to the same option: "Fine" with 9 fails although both occur in the
    // tool.
    const Case cases[] = {{"Fine", 7, true}, {"Fine", 9, false}, {"Coarse", 9, true}, {"Other", 7, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(tool.hasOption(c.name, c.tag), c.found) << c.name << " " << c.tag;
    }
    // Gives back the reference from getCursor(); it is held until here so that the cursor lives
    // through the checks above.
    pencil->release();
}

TEST(GToolTest, TheCurrentOptionsIconIsTheBaseToolsIcon)
{
    UBitmap* first = makeTestBitmap(4, 4, {255, 1, 2, 3});
    GTool tool;
    tool.addOption("With icon", 1, first, nullptr);
    tool.addOption("Without", 2, nullptr, nullptr);
    // The base tool has no icon of its own and passes on the very bitmap of the current option,
    // hence the comparison of pointers.
    EXPECT_EQ(tool.getIcon(), first);
    tool.setOption(2);
    EXPECT_EQ(tool.getIcon(), nullptr);
    first->release();
}

TEST(GToolTest, CursorModesGiveFixedCursors)
{
    struct Case
    {
        int32 mode;
        int32 named;
        bool fresh;  // a cursor object of its own on every call
    };
    // Modes 2 and 4 show the same named cursor, 7, but mode 2 answers the cached object and mode 4
    // a new one on each call.
    const Case cases[] = {{1, 6, false}, {2, 7, false}, {3, 8, true}, {4, 7, true}, {5, 11, false}};
    for (const Case& c : cases)
    {
        GTool tool;
        tool.addOption("Option", 1, nullptr, nullptr);
        // The result tells whether the mode changed, so setting the same mode a second time
        // answers false.
        EXPECT_TRUE(tool.setCursorMode(c.mode));
        EXPECT_FALSE(tool.setCursorMode(c.mode));
        UCursor* once = tool.getCursor(UPoint());
        EXPECT_TRUE(showsNamed(once, c.named)) << c.mode;
        // The first answer is still held here. Were it released earlier, a new cursor could get
        // the same address and a fresh one would look cached.
        UCursor* twice = tool.getCursor(UPoint());
        UCursor* cached = UCursor::getCursor(c.named);
        EXPECT_EQ(once != twice, c.fresh) << c.mode;
        EXPECT_EQ(once != cached, c.fresh) << c.mode;
        once->release();
        twice->release();
        cached->release();
    }
}

TEST(GToolTest, ChoosingAnOptionTellsTheDependentsAndTheViewer)
{
    ConfiguredViewer viewer;
    auto* tool = new GTool;
    tool->addOption("A", 3, nullptr, nullptr);
    tool->addOption("B", 5, nullptr, nullptr);
    // Joined after the options were added, so the first option becoming current is not among the
    // changes it counts.
    ChangeCounter counter;
    tool->addDependent(&counter);
    viewer.setTool(tool);
    // Installing the tool sends the viewer the current tag at once, but is no change of the tool:
    // the counter below has one message, from setOption(5).
    EXPECT_EQ(viewer.tags, (std::vector<int64>{3}));
    EXPECT_EQ(viewer.tools, (std::vector<CmObject*>{tool}));

    tool->setOption(5);
    EXPECT_EQ(counter.messages, (std::vector<int32>{1}));
    EXPECT_EQ(viewer.tags, (std::vector<int64>{3, 5}));

    // Taken out of the viewer: the dependents still hear, the viewer not.
    viewer.setTool(nullptr);
    tool->setOption(3);
    EXPECT_EQ(counter.messages, (std::vector<int32>{1, 1}));
    EXPECT_EQ(viewer.tags, (std::vector<int64>{3, 5}));

    // Without a current option nothing is sent on installation.
    tool->setOption(-1);
    viewer.setTool(tool);
    EXPECT_EQ(viewer.tags.size(), 2u);
    viewer.setTool(nullptr);
    // The counter lives on the stack and must be taken off the tool's dependents before it goes
    // out of scope.
    tool->removeDependent(&counter);
    tool->release();
}

TEST(GToolTest, ACopyKeepsTheSettingsAndOptionsButNoViewer)
{
    ConfiguredViewer viewer;
    auto* tool = new GSizeTool(nullptr, GSizeTool::kRight);
    tool->addOption("A", 3, nullptr, nullptr);
    tool->addOption("B", 5, nullptr, nullptr);
    tool->setOption(5);
    tool->setCursorMode(2);
    tool->setFlags(tool->getFlags() | GTool::kHidden);
    // The viewer and the modifiers belong to the tool's present use. They are set here to differ
    // from a new tool's, so that a copy carrying them over would be noticed.
    viewer.setTool(tool);
    tool->setModifiers(4);

    auto* copy = static_cast<GSizeTool*>(tool->clone());
    // clone() is called on a GSizeTool and must give one back, with its edges, rather than a plain
    // GTool.
    EXPECT_TRUE(copy->isA("GSizeTool"));
    EXPECT_EQ(copy->getEdges(), GSizeTool::kRight);
    EXPECT_EQ(copy->getFlags(), tool->getFlags());
    EXPECT_EQ(copy->getCurrentOption(), 5);
    EXPECT_EQ(copy->getCursorMode(), 2);
    EXPECT_EQ(copy->getView(), nullptr);
    EXPECT_EQ(copy->getModifiers(), 0);
    ASSERT_EQ(copy->countOptions(), 2);
    // Different objects at the same index show that the options were copied. The check after the
    // original's release confirms that the copy does not depend on them.
    EXPECT_NE(copy->getOptionAt(1), tool->getOptionAt(1));
    EXPECT_TRUE(copy->hasOption("B", 5));
    viewer.setTool(nullptr);
    tool->release();
    EXPECT_TRUE(copy->hasOption("A", 3));  // the options are the copy's own
    copy->release();
}

TEST(GToolTest, TheSizeToolsCursorFollowsTheEdgeUnderTheMouse)
{
    RectangleViewer viewer(URect(0, 0, 200, 100));
    viewer.addRectangle("box", URect(20, 20, 60, 40));
    struct Case
    {
        int32 edges;
        UPoint point;
        int32 named;
    };
    // The box spans 20 to 60 by 20 to 40, with its middle at (40, 30). Two edges meeting in a
    // corner give the arrow. With the bottom edge alone, (25, 25) gives cursor 7 although it lies
    // in the upper half.
    const Case cases[] = {
        {GSizeTool::kLeft | GSizeTool::kRight, UPoint(25, 30), 7},   // left half
        {GSizeTool::kLeft | GSizeTool::kRight, UPoint(55, 30), 7},   // right half
        {GSizeTool::kLeft | GSizeTool::kRight, UPoint(40, 30), 7},   // the middle
        {GSizeTool::kLeft | GSizeTool::kRight, UPoint(100, 30), 0},  // away from objects
        {GSizeTool::kLeft | GSizeTool::kTop, UPoint(25, 25), 0},     // a corner
        {GSizeTool::kBottom, UPoint(25, 25), 7},
        {0, UPoint(25, 25), 0},                                      // no edge
    };
    for (const Case& c : cases)
    {
        auto* tool = new GSizeTool(nullptr, c.edges);
        // The tool finds the object under the mouse through its viewer, so it has to be installed
        // before it is asked for a cursor.
        viewer.setTool(tool);
        EXPECT_EQ(namedCursorOf(*tool, c.point), c.named) << c.edges << " at " << c.point.h;
        viewer.setTool(nullptr);
        tool->release();
    }
    // The point and edge would give cursor 7 in the viewer above; without a viewer the answer is
    // the arrow.
    GSizeTool uninstalled(nullptr, GSizeTool::kRight);
    EXPECT_EQ(namedCursorOf(uninstalled, UPoint(25, 30)), 0);

    // Which edge: the middle belongs to the right and bottom halves.
    const GSizeTool all(nullptr, 15);
    const URect box(20, 20, 60, 40);
    // One pixel short of the middle in both directions gives left and top; the middle itself, (40,
    // 30), already counts as right and bottom.
    EXPECT_EQ(all.getEdgeAt(UPoint(39, 29), box), GSizeTool::kLeft | GSizeTool::kTop);
    EXPECT_EQ(all.getEdgeAt(UPoint(40, 30), box), GSizeTool::kRight | GSizeTool::kBottom);
}

TEST(GToolTest, TheFourToolsNameThemselves)
{
    GSelectTool select(nullptr, true);
    GSizeTool size(nullptr, 1);
    GDrawTool draw;
    GLineTool line;
    struct Case
    {
        GTool* tool;
        const char* title;
        const char* command;
        int32 flags;
        int32 kinds;
        bool freehand;
    };
    // The order matters: the names of the icons further down are matched to these rows by index.
    const Case cases[] = {
        {&select, "Object Selection", "Select Tool", GTool::kEditsObjects | GTool::kUsesCrossHair, 1, false},
        {&size, "Size Objects", nullptr, GTool::kEditsObjects, 0, false},
        {&draw, "Draw", "Draw Tool", GTool::kUsesCrossHair, 1, true},
        {&line, "Line", "Curve Tool", 0, 0, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.tool->getTitle(), c.title);
        // EXPECT_STREQ accepts null and takes it as equal to null alone, which is what the size
        // tool's missing command name needs.
        EXPECT_STREQ(c.tool->getCommandName(), c.command);
        EXPECT_EQ(c.tool->getFlags(), c.flags) << c.title;
        EXPECT_EQ(c.tool->getSelectionKinds(), c.kinds) << c.title;
        EXPECT_EQ(c.tool->drawsFreehand(), c.freehand) << c.title;
        EXPECT_TRUE(c.tool->acceptsClicks());
        EXPECT_EQ(c.tool->getIcon(), nullptr);  // no skin loaded
    }
    // The cross-hair flag comes from the second argument; the selection tool made with true above
    // has it as well.
    EXPECT_EQ(GSelectTool(nullptr, false).getFlags(), GTool::kEditsObjects);
    EXPECT_EQ(namedCursorOf(draw, UPoint()), 11);
    EXPECT_EQ(namedCursorOf(line, UPoint()), 1);

    // Icons are the loaded skin's bitmaps of their names.
    auto* wizard = new UIWizard;
    auto* description = new UIDescription;
    const char* names[] = {"bmArrowIcon", "bmTrimIcon", "bmDrawIcon", "bmLineIcon"};
    for (const char* name : names)
    {
        UBitmap* bitmap = makeTestBitmap(8, 8, {255, 0, 0, 0});
        description->addBitmap(name, bitmap, nullptr, false);
        // The description keeps the bitmap under its name, so the test's reference can go at once.
        bitmap->release();
    }
    wizard->setDescription(description);
    for (int32 i = 0; i < 4; ++i)
    {
        EXPECT_EQ(cases[i].tool->getIcon(), description->getBitmap(names[i])) << names[i];
        EXPECT_NE(cases[i].tool->getIcon(), nullptr);
    }
    description->release();
    wizard->release();
}

TEST(GToolTest, EachToolMakesItsManipulation)
{
    RectangleViewer viewer(URect(0, 0, 200, 100));
    viewer.addRectangle("a", URect(0, 0, 10, 10));
    viewer.addRectangle("b", URect(20, 0, 30, 10));
    viewer.select("a");

    // The size tool: nothing away from objects; an unselected object
    // becomes the only selected one.
    GSizeTool size(nullptr, GSizeTool::kRight);
    // (100, 50) lies outside both rectangles. This call comes first, while "a" is still the
    // selected object.
    EXPECT_EQ(size.createManipulator(&viewer, UPoint(100, 50)), nullptr);
    GManipulator* sizing = size.createManipulator(&viewer, UPoint(25, 5));
    ASSERT_NE(sizing, nullptr);
    EXPECT_TRUE(sizing->isA("GSizeManipulator"));
    sizing->release();
    // "a" was selected and the tool was used on "b" at (25, 5): the selection is replaced and not
    // extended. It changes in createManipulator(), before any dragging.
    EXPECT_EQ(viewer.selectedNames(), (std::vector<std::string>{"b"}));

    GLineTool line;
    GManipulator* lining = line.createManipulator(&viewer, UPoint(5, 5));
    EXPECT_TRUE(lining->isA("GLineManipulator"));
    lining->release();

    // The draw tool follows the mouse, with the cross-hair when it is on.
    GDrawTool draw;
    // The switch is global to the program, so its old state is kept and put back at the end for
    // the tests that follow.
    const bool wasEnabled = UCrossHairCursor::isEnabled();
    for (bool enabled : {false, true})
    {
        UCrossHairCursor::setEnabled(enabled);
        GManipulator* drawing = draw.createManipulator(&viewer, UPoint(5, 5));
        EXPECT_TRUE(drawing->isA("GDirectManipulator"));
        // The cross-hair comes as one hook on the manipulator; switched off, there is none.
        EXPECT_EQ(drawing->countHooks(), enabled ? 1 : 0);
        drawing->release();
    }
    UCrossHairCursor::setEnabled(wasEnabled);
}
