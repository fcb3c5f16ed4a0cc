/*
 * Lets tests drive a real edit controller and watch what reaches its units. TwoUnitEditor fills
 * two units with tools and adds them to the controller; command() wraps an action in a message and
 * sends it to the controller, and whatever is passed on to a unit ends up in that unit's notify().
 * There it is written to the log both units share, then answered as the test has set. The viewers
 * exist only after createView() has been called on a unit.
 */
#pragma once
// An editor of two units for the edit controller's tests: each unit offers
// tools of its own (the select tool in both), builds a frame holding one
// rectangle viewer that takes the unit's tool, and logs the messages it is
// sent; its answers, closing and tool bar are set by the test.
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "commands/GAction.h"
#include "core/FMessage.h"
#include "core/FString.h"
#include "editing/GEditController.h"
#include "editing/GEditFrame.h"
#include "editing/GEditUnitController.h"
#include "editing/GTool.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"

#include "RectangleViewer.h"

namespace editortest {

using Log = std::vector<std::string>;

// Tools of distinct classes; the class name is the command name.
#define EDITOR_TEST_TOOL(Name)                                               \
    class Name : public GTool                                                \
    {                                                                        \
        CM_CLASS(Name, GTool)                                                \
                                                                             \
    public:                                                                  \
        explicit Name(int32 flags = 0) : GTool(flags, 0) {}                  \
        Name(const Name& other) = default;                                   \
        const char* getTitle() override { return #Name; }                    \
        const char* getCommandName() const override { return #Name; }        \
    };                                                                       \
    inline CmObject* Name::clone() const { return new Name(*this); }

// The class name also serves as title and command name, so renaming a tool here changes the name a
// test has to send.
EDITOR_TEST_TOOL(ArrowTool)
EDITOR_TEST_TOOL(PencilTool)
EDITOR_TEST_TOOL(SecretTool)
EDITOR_TEST_TOOL(LineTool)
#undef EDITOR_TEST_TOOL

// A rectangle viewer that paints its rectangles, for the pictures.
class DrawnViewer : public editingtest::RectangleViewer
{
public:
    // Background and rectangle colours must stay in step with kViewerColor and kRectangleColor in
    // EditorWindowScene.h: the high bytes of 0x3000, 0x6000, 0xC000 make 0x3060C0.
    DrawnViewer(const URect& frame, const char* name) : RectangleViewer(frame, name) {}
    bool draw(const URect&) override
    {
        UDrawPort port(this);
        port.setBrush(UBrush(UColor(0xFF00, 0xFF00, 0xFF00)));
        // The background covers the whole viewer, so it has to be painted before the rectangles.
        port.fillRect(URect(0, 0, getWidth(), getHeight()));
        port.setBrush(UBrush(UColor(0x3000, 0x6000, 0xC000)));
        for (int32 i = 0; i < countRectangles(); ++i)
            port.fillRect(rectangle(i)->bounds);
        return true;
    }
};

class TestUnit : public GEditUnitController
{
    CM_CLASS(TestUnit, GEditUnitController)

public:
    // log may be null, in which case messages are answered but not recorded. Otherwise it must
    // outlive the unit.
    TestUnit(const char* name, Log* log) : name(name), log(log) {}

    UView* createView(const URect& rect) override
    {
        auto* frame = new GEditFrame(rect, this);
        // Leaves a margin of 4 on every side, in the frame's own coordinates: a rect of (200, 0,
        // 400, 190) gives a viewer at (4, 4, 196, 186). Another call to createView() makes viewer
        // point to the newest one.
        viewer = new DrawnViewer(URect(4, 4, rect.right - rect.left - 4, rect.bottom - rect.top - 4), name.c_str());
        viewer->setOptions(GViewer::kTakesUnitTool);
        viewer->setSizeMode(0xF00);
        // The two rectangles do not touch: a ends at x = 60 and b starts at x = 80, so a point
        // between them hits neither.
        viewer->addRectangle("a", URect(10, 10, 60, 40));
        viewer->addRectangle("b", URect(80, 30, 140, 90));
        frame->addSubView(viewer);
        return frame;
    }
    // A negative height, the default, means no tool bar at all; 0 still creates a view.
    UView* createToolbar() override { return toolbarHeight >= 0 ? new UView(URect(0, 0, 50, toolbarHeight)) : nullptr; }
    bool getTitle(FString& text) override
    {
        text = name.c_str();
        return true;
    }
    bool canClose() override { return closable; }
    int32 notify(FMessage* message) override
    {
        // These two go to the base class and stay out of the log, so tests can compare the log
        // without them.
        if (message->is("Idle") || message->is("ContextMenu"))
            return GEditUnitController::notify(message);
        std::string entry = name + " " + messageName(message);
        if (log)
            log->push_back(entry);
        // The entry is already logged when answerFor runs, and answerFor takes precedence over the
        // fixed answer.
        if (answerFor)
            return answerFor(message);
        return answer;
    }
    bool storeAttributes(FAttributes& attributes) override
    {
        attributes.setString("Unit", name.c_str());
        return true;
    }
    bool restoreAttributes(FAttributes& attributes) override
    {
        FString text;
        // restored stays as it was when the attribute is missing, and the call still reports
        // success; tests must look at restored to tell.
        if (attributes.getString("Unit", text))
            restored = text.text();
        return true;
    }

    // An id missing from this list is logged as a question mark, so a test that needs to recognise
    // another message must add it here.
    static std::string messageName(FMessage* message)
    {
        for (const char* id : {"Interpret", "CanInterpret", "Before Open", "Begin Manipulation", "End Manipulation",
                               "RightMouseClick", "Custom"})
            if (message->is(id))
                return id;
        return "?";
    }

    std::string name;
    Log* log;
    int32 answer = 0;
    // A plain function pointer, so a lambda given here cannot capture anything.
    int32 (*answerFor)(FMessage*) = nullptr;
    bool closable = true;
    int32 toolbarHeight = -1;
    std::string restored;
    DrawnViewer* viewer = nullptr;
};
inline CmObject* TestUnit::clone() const
{
    // Units cannot be copied; a caller of clone() gets null.
    return nullptr;
}

// "first" offers the arrow, the pencil (three options) and a hidden tool;
// "second" the arrow again and the line: the editor's tools are arrow,
// pencil, secret (hidden), line.
struct TwoUnitEditor
{
    TwoUnitEditor()
    {
        first = new TestUnit("first", &log);
        second = new TestUnit("second", &log);
        pencil = new PencilTool;
        // The numbers rise with the options, so a test can tell from the value which of the three
        // was chosen.
        pencil->addOption("thin", 10, nullptr, nullptr);
        pencil->addOption("medium", 20, nullptr, nullptr);
        pencil->addOption("thick", 30, nullptr, nullptr);
        first->addTool(new ArrowTool);
        first->addTool(pencil);
        first->addTool(new SecretTool(GTool::kHidden));
        // A second object of the same class, not the one the first unit has; the two are matched
        // by class, not by pointer.
        second->addTool(new ArrowTool);
        second->addTool(new LineTool);
        editor = new GEditController;
        editor->addUnit(first);
        editor->addUnit(second);
    }
    // Only the editor is released here. The log is a member and outlives this body, so units can
    // still write to it while the editor goes.
    ~TwoUnitEditor() { editor->release(); }
    // A copy would release the same editor twice, and its units would go on writing to the
    // original's log.
    TwoUnitEditor(const TwoUnitEditor&) = delete;
    TwoUnitEditor& operator=(const TwoUnitEditor&) = delete;

    // The class of the tool each unit hands out now.
    std::string unitTool(GEditUnitController* unit) const
    {
        return unit->getTool() ? unit->getTool()->getClassName() : "none";
    }
    // With query set it only asks whether the command could be carried out; otherwise it carries
    // it out. The result is the editor's answer, not a unit's directly.
    int32 command(const char* category, const char* name, bool query)
    {
        auto* action = new GAction(category, name);
        FMessage message(query ? "CanInterpret" : "Interpret");
        message.setObjectAttr("Action", action, 0);
        const int32 answer = editor->notify(&message);
        // Our own reference is dropped only after notify() has returned, so the action stays alive
        // throughout the dispatch.
        action->release();
        return answer;
    }

    Log log;
    TestUnit* first;
    TestUnit* second;
    PencilTool* pencil;
    GEditController* editor;
};

}  // namespace editortest
