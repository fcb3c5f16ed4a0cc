/*
 * Views for tests that turn the calls they get into lines of text in a log the test owns, so views
 * sharing one log show the order of calls across the tree. Most overrides write their line before
 * handing the call to UView, so lines caused by the base's work come after it. The root ends the
 * tree at the top: it answers the window questions itself and keeps invalidated and validated
 * rectangles as text in two lists apart from the log.
 */
#pragma once
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "gui/views/UView.h"

// What the probe views and the test root record, in call order.
using ViewLog = std::vector<std::string>;

inline std::string rectText(const FTypes::Rect& r)
{
    // Four edges, not a size: left 10, top 20, right 110, bottom 70 gives "10,20,110,70".
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

inline std::string pointText(const FTypes::Point& p)
{
    return std::to_string(p.h) + "," + std::to_string(p.v);
}

// A view that records the calls the tree makes on it. Its persistent state
// is one integer, "Value"; handles decides what its mouse operations answer.
class ProbeView : public UView
{
public:
    ProbeView(const URect& frameRect, const char* viewName, ViewLog* target)
        : UView(frameRect, viewName), log(target)
    {
    }
    CmObject* clone() const override { return nullptr; }

    bool attached(UView* p) override
    {
        note("attached");
        return UView::attached(p);
    }
    bool detached(UView* p) override
    {
        note("detached");
        return UView::detached(p);
    }
    bool onMouseDown(const UPoint& p) override
    {
        note("down " + pointText(p));
        // The base must stay the left operand: with handles true, the other order would skip it.
        return UView::onMouseDown(p) || handles;
    }
    bool onMouseUp(const UPoint& p) override
    {
        note("up " + pointText(p));
        return UView::onMouseUp(p) || handles;
    }
    bool onMouseDownOutsideBounds(const UPoint& p) override
    {
        note("outside " + pointText(p));
        return handlesOutside;
    }
    bool onActivate(bool active) override
    {
        note(active ? "activate" : "deactivate");
        return UView::onActivate(active);
    }
    bool onSizeChanged(const URect& oldBounds) override
    {
        note("sizeChanged " + rectText(oldBounds));
        return UView::onSizeChanged(oldBounds);
    }
    bool onMoved() override
    {
        note("moved");
        return UView::onMoved();
    }
    bool drawBackground(const URect& r) override
    {
        note("background " + rectText(r));
        // Answers true without calling UView, so the log line is the only effect.
        return true;
    }
    bool draw(const URect& r) override
    {
        note("draw " + rectText(r));
        return UView::draw(r);
    }
    void drawFocus(bool on) override { note(on ? "focus on" : "focus off"); }
    void onFocusGained() override { note("gained"); }
    void onFocusLost() override { note("lost"); }
    bool storeAttributes(FAttributes& a) override
    {
        a.setInt("Value", value);
        return true;
    }
    bool restoreAttributes(FAttributes& a) override
    {
        // The width shows which size the view had when its attributes came back; the line is
        // written before value changes.
        note("restore " + std::to_string(getWidth()));
        return a.getInt("Value", value);
    }
    void setPersistent() { flags |= kPersistent; }

    int32 value = 0;
    bool handles = true;
    bool handlesOutside = false;

private:
    void note(const std::string& what)
    {
        // A null log makes the view silent. A view named "a" clicked at h 5, v 7 logs "a down
        // 5,7".
        if (log)
            log->push_back(std::string(getName().text()) + " " + what);
    }
    // Not owned: it must outlive the view, as a late detached call still writes to it.
    ViewLog* log;
};

// The top of a window-less tree standing in for a window: visible while
// shown, attached, answering itself as window, and recording what reaches
// the window's invalidation and validation (window coordinates).
class TestRoot : public ProbeView
{
public:
    TestRoot(const URect& frameRect, ViewLog* target) : ProbeView(frameRect, "root", target) {}

    UView* getWindow() override { return this; }
    bool isVisible() override { return isShown(); }
    bool isAttached() override { return true; }
    bool isDrawingDeferred() override { return deferred; }
    bool getWindowOffset(UPoint& point) override
    {
        // The root's origin counts as the window's, even if its frame starts elsewhere.
        point = UPoint(0, 0);
        return true;
    }
    bool invalidate(const URect& r) override
    {
        // Only recorded: no draw follows from here.
        invalidated.push_back(rectText(r));
        return true;
    }
    bool validate(const URect& r) override
    {
        validated.push_back(rectText(r));
        return true;
    }

    bool deferred = true;
    std::vector<std::string> invalidated;
    std::vector<std::string> validated;
};
