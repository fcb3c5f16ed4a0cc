#pragma once
#include "gui/views/UView.h"

class UIDescription;
class UIScript;

// A view that a skin script draws: each time it is drawn its script runs
// with the view bound ("port" draws on it), then its sub-views are drawn on
// top as any view's. The script is retained. Made by the view builder for a
// "graphics" element whose script the skin has (so only while the user
// interface's script context exists). Main thread only.
class UGraphicsView : public UView
{
    CM_CLASS(UGraphicsView, UView)

public:
    UGraphicsView(const URect& frame, const char* name, UIScript* script);
    UGraphicsView(const UGraphicsView&) = delete;
    UGraphicsView& operator=(const UGraphicsView&) = delete;
    ~UGraphicsView() override;

    // The view of a "graphics" element: only when the description has the
    // script it names (compiled in the user interface's script context),
    // else null: the element makes no view.
    static UGraphicsView* build(const URect& frame, const char* name, const char* scriptName,
                                UIDescription* description);

    bool draw(const URect& updateRect) override;

    UIScript* getScript() const { return script; }

private:
    UIScript* script;
};
