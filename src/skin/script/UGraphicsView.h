#pragma once
#include "gui/views/UView.h"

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

    bool draw(const URect& updateRect) override;

    UIScript* getScript() const { return script; }

private:
    UIScript* script;
};
