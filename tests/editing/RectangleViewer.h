/*
 * Edits travel as messages: notify makes the viewer the target of an "Interpret" action and gives
 * it to the processor, and the "Execute", "Undo" and "Redo" messages for that action are handled
 * by the same notify through handleAction. Executing stores the state before and after the change
 * under the action's address, and undo or redo copies one side back. Searches and bounds queries
 * read the same owned list of rectangles that the edits change. Tests read the public fields
 * directly.
 */
#pragma once
// An editing viewer for tests whose objects are rectangles. It finds objects
// by point and by rectangle, gives their bounds and the selection's, keeps a
// log of what it was told, and runs every "Edit" action it is sent as
// "Interpret" through an undo processor of its own: "Size" sets the sized
// object's rectangle (or moves the edges of every selected one),
// "LineManipulation" records a line; undo and redo put the rectangles and
// lines back.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commands/GAction.h"
#include "commands/GActionProcessor.h"
#include "containers/CmArray.h"
#include "core/FMessage.h"
#include "editing/GManipulator.h"
#include "editing/GSelection.h"
#include "editing/GViewer.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

namespace editingtest {

// One object of the viewer: a named rectangle in viewer coordinates.
class TestRectangle : public CmObject
{
public:
    TestRectangle(const char* name, const URect& bounds) : name(name), bounds(bounds) {}
    // Rectangles are known by address, in the selection and in the saved undo records, so a copy
    // would be a different object.
    TestRectangle(const TestRectangle&) = delete;
    TestRectangle& operator=(const TestRectangle&) = delete;
    CmObject* clone() const override { return nullptr; }
    const char* getClassName() const override { return "TestRectangle"; }

    std::string name;
    URect bounds;
};

struct TestLine
{
    UPoint start;
    UPoint end;
};

class RectangleViewer : public GViewer
{
public:
    explicit RectangleViewer(const URect& frame, const char* viewName = "viewer") : GViewer(frame, nullptr)
    {
        setName(viewName);
        // The list owns the rectangles. Pointers held elsewhere in this class, such as
        // currentObject and the undo records, are borrowed.
        objects.setOwnership(CmContainer::kOwned);
        processor = new GActionProcessor;
        processor->setEditMenuNotification(false, false);
    }
    ~RectangleViewer() override
    {
        // The processor's actions name this viewer as their target.
        processor->clear();
        processor->release();
    }
    RectangleViewer(const RectangleViewer&) = delete;
    RectangleViewer& operator=(const RectangleViewer&) = delete;

    // ---- the objects ----
    TestRectangle* addRectangle(const char* objectName, const URect& bounds)
    {
        // The list takes the new object over; the caller gets a pointer to use but not to delete.
        auto* object = new TestRectangle(objectName, bounds);
        objects.add(object);
        return object;
    }
    // The cast holds because the list is private and only addRectangle fills it.
    TestRectangle* rectangle(int32 index) const { return static_cast<TestRectangle*>(objects.at(index)); }
    TestRectangle* findRectangle(const char* objectName) const
    {
        // If a name is used twice, the rectangle added first is found.
        for (int32 i = 0; i < objects.getCount(); ++i)
            if (rectangle(i)->name == objectName)
                return rectangle(i);
        return nullptr;
    }
    int32 countRectangles() const { return objects.getCount(); }
    void select(const char* objectName)
    {
        // An unknown name leaves the selection as it is, without any sign of it.
        if (TestRectangle* object = findRectangle(objectName))
            getSelection()->add(object);
    }
    // The names of the selected objects, in selection order.
    std::vector<std::string> selectedNames()
    {
        std::vector<std::string> names;
        CmIterator* items = getSelection()->newIterator();
        // A missing iterator is treated like an empty selection. The cast expects the selection to
        // hold nothing but this viewer's kind of rectangle.
        while (CmObject* object = items ? items->next() : nullptr)
            names.push_back(static_cast<TestRectangle*>(object)->name);
        delete items;
        return names;
    }

    // ---- what the viewer was told ----
    std::vector<std::string> log;
    CmObject* currentObject = nullptr;
    std::vector<TestLine> lines;
    // The manipulator points the viewer heard through onManipulatorMove.
    std::vector<UPoint> moves;
    // The states heard through onManipulatorState.
    std::vector<int32> states;
    // snapPoint moves points onto a grid of this size (1: no change).
    int32 grid = 1;
    // The last action that reached notify as "Interpret" (not counted; the
    // processor keeps executed ones alive).
    GAction* lastAction = nullptr;
    GActionProcessor* processor = nullptr;

    // ---- GViewer ----
    CmObject* findObjectAt(const UPoint& point) override
    {
        // Searches from the end, so where rectangles overlap, the one added last counts as being
        // on top.
        for (int32 i = objects.getCount() - 1; i >= 0; --i)
            if (rectangle(i)->bounds.pointInside(point))
                return rectangle(i);
        return nullptr;
    }
    // The objects that meet the rectangle (an empty rectangle meets those
    // that contain its corner).
    bool findObjectsInRect(const URect& rect, CmContainer* list) override
    {
        // Puts the edges in order first, so a rectangle dragged up or to the left works as well:
        // 50,40,10,20 becomes 10,20,50,40.
        URect area(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                   std::max(rect.top, rect.bottom));
        bool found = false;
        for (int32 i = 0; i < objects.getCount(); ++i)
        {
            const URect& b = rectangle(i)->bounds;
            // The left and top edges of an object count as part of it, the right and bottom ones
            // do not. For an object from 10 to 20 across, an area from 0 to 10 meets it, since 10
            // <= 10, but one from 20 to 30 does not, since 20 < 20 fails. This is also how an
            // empty area behaves like a point.
            const bool meets = area.left < b.right && b.left <= area.right && area.top < b.bottom && b.top <= area.bottom;
            if (meets)
            {
                // Adds to whatever the list already holds; the answer speaks only of this search.
                list->add(rectangle(i));
                found = true;
            }
        }
        return found;
    }
    bool getObjectBounds(CmObject* object, URect& rect) override
    {
        // Membership is checked before the cast, and rect stays untouched when the answer is
        // false.
        if (!object || objects.indexOf(object) < 0)
            return false;
        rect = static_cast<TestRectangle*>(object)->bounds;
        return true;
    }
    bool getSelectionBounds(GSelection* chosen, URect& rect) override
    {
        bool any = false;
        CmIterator* items = chosen ? chosen->newIterator() : nullptr;
        while (CmObject* object = items ? items->next() : nullptr)
        {
            const URect& b = static_cast<TestRectangle*>(object)->bounds;
            // The first object sets rect outright, so the value passed in does not matter; later
            // ones widen it. 10,10,30,30 and 20,5,50,25 give 10,5,50,30. With nothing selected,
            // rect is left alone.
            if (!any)
                rect = b;
            else
                rect = URect(std::min(rect.left, b.left), std::min(rect.top, b.top), std::max(rect.right, b.right),
                             std::max(rect.bottom, b.bottom));
            any = true;
        }
        delete items;
        return any;
    }
    void selectionWillChange(GSelection*) override { log.push_back("selectionWillChange"); }
    void selectionChanged(GSelection*) override { log.push_back("selectionChanged"); }
    void setCurrentObject(CmObject* object) override
    {
        currentObject = object;
        // Reads the name, so the object has to be an actual TestRectangle and not null.
        log.push_back("current " + static_cast<TestRectangle*>(object)->name);
    }
    bool snapPoint(UPoint& point, CmObject*) override
    {
        if (grid > 1)
        {
            // Adding half the grid before the division rounds to the nearest line: with a grid of
            // 10, 14 becomes 10 and 15 becomes 20.
            point.h = (point.h + grid / 2) / grid * grid;
            point.v = (point.v + grid / 2) / grid * grid;
        }
        return true;
    }
    void onManipulatorState(GManipulator*, int32 data) override { states.push_back(data); }
    void onManipulatorMove(GManipulator*, const UPoint& point) override { moves.push_back(point); }

    int32 notify(FMessage* message) override
    {
        if (message && message->is("Interpret"))
        {
            CmObject* object = message->getObjectAttr("Action");
            // An "Interpret" without a proper action answers -1, apart from the 0 of an action
            // that was not performed.
            if (!object || !object->isKindOf("GAction"))
                return -1;
            auto* action = static_cast<GAction*>(object);
            // Logged and remembered before it is performed, so a refused action can be seen as
            // well.
            log.push_back(std::string("Interpret ") + action->getCategory() + " " + action->getName());
            lastAction = action;
            // Must be set before perform, so that the action's messages find their way back to
            // this viewer.
            action->setTarget(this);
            return processor->perform(action) ? 1 : 0;
        }
        // A null result means the message is not one of the three handled here, or carries no
        // action; it then goes to the base class.
        if (message && action(message))
            return handleAction(message);
        return GViewer::notify(message);
    }

private:
    // What one executed action changed. Rectangles are listed one by one, while the lines are kept
    // as whole lists. The rectangle pointers stay valid because this class offers no way to remove
    // one.
    struct Saved
    {
        std::vector<std::pair<TestRectangle*, URect>> before;
        std::vector<std::pair<TestRectangle*, URect>> after;
        std::vector<TestLine> linesBefore;
        std::vector<TestLine> linesAfter;
    };

    static GAction* action(FMessage* message)
    {
        if (!message->is("Execute") && !message->is("Undo") && !message->is("Redo"))
            return nullptr;
        CmObject* object = message->getObjectAttr("Action");
        return object && object->isKindOf("GAction") ? static_cast<GAction*>(object) : nullptr;
    }

    // A missing value, or one of another type, reads as an empty rectangle at the origin.
    static URect rectOf(GAction* from, const char* key)
    {
        CmObject* object = from->getObject(key);
        return object && object->isKindOf("URect") ? *static_cast<URect*>(object) : URect(0, 0, 0, 0);
    }

    static UPoint pointOf(GAction* from, const char* key)
    {
        CmObject* object = from->getObject(key);
        return object && object->isKindOf("UPoint") ? *static_cast<UPoint*>(object) : UPoint(0, 0);
    }

    void restore(const std::vector<std::pair<TestRectangle*, URect>>& rects, const std::vector<TestLine>& kept)
    {
        // Only the recorded rectangles are set back; others keep their present bounds. The list of
        // lines is replaced as a whole.
        for (const auto& [object, bounds] : rects)
            object->bounds = bounds;
        lines = kept;
    }

    int32 handleAction(FMessage* message)
    {
        GAction* act = action(message);
        if (message->is("Undo") || message->is("Redo"))
        {
            // Only actions that were executed here have a record; for others nothing is changed
            // and the answer is 0.
            auto found = saved.find(act);
            if (found == saved.end())
                return 0;
            const bool undo = message->is("Undo");
            restore(undo ? found->second.before : found->second.after,
                    undo ? found->second.linesBefore : found->second.linesAfter);
            log.push_back(std::string(undo ? "Undo " : "Redo ") + act->getName());
            return 1;
        }
        Saved record;
        // Taken before any change, with linesAfter filled in at the end. A "Size" action therefore
        // stores the same lines twice, and undoing it sets them to that list.
        record.linesBefore = lines;
        const std::string name = act->getName();
        if (name == "Size")
        {
            const URect newRect = rectOf(act, "NewSize");
            const URect oldRect = rectOf(act, "OldSize");
            std::vector<TestRectangle*> sized;
            // With "SizeSelection" set, the selected rectangles are sized and "Object" only marks
            // the one being dragged; otherwise "Object" is the sole one sized.
            if (act->getInt("SizeSelection"))
            {
                CmIterator* items = getSelection()->newIterator();
                while (CmObject* object = items ? items->next() : nullptr)
                    sized.push_back(static_cast<TestRectangle*>(object));
                delete items;
            }
            else if (CmObject* object = act->getObject("Object"))
                sized.push_back(static_cast<TestRectangle*>(object));
            for (TestRectangle* object : sized)
            {
                // Has to be noted before the bounds are overwritten below, or undo would have
                // nothing to return to.
                record.before.emplace_back(object, object->bounds);
                URect b = object->bounds;
                if (object == act->getObject("Object") || !act->getInt("SizeSelection"))
                    b = newRect;
                else
                {
                    // Each edge moves as far as the same edge of the dragged object did. If that
                    // went from 10,10,30,30 to 10,10,40,35, a selected 50,50,70,70 becomes
                    // 50,50,80,75.
                    b.left += newRect.left - oldRect.left;
                    b.top += newRect.top - oldRect.top;
                    b.right += newRect.right - oldRect.right;
                    b.bottom += newRect.bottom - oldRect.bottom;
                }
                object->bounds = b;
                record.after.emplace_back(object, b);
            }
        }
        else if (name == "LineManipulation")
            lines.push_back(TestLine{pointOf(act, "Start"), pointOf(act, "End")});
        else
            return 0;
        record.linesAfter = lines;
        // Reached only for the two known names; others have returned 0 by now and leave neither a
        // record nor an executed mark.
        saved[act] = std::move(record);
        act->setExecuted(true);
        return 1;
    }

    CmArray objects{0, 10};
    // The keys serve for lookup only and do not keep the actions alive.
    std::map<GAction*, Saved> saved;
};

}  // namespace editingtest
