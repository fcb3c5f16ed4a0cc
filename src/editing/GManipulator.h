#pragma once
#include "core/CmObject.h"

class GInterpreter;
class GViewer;

// One mouse manipulation that a tool makes at a mouse press: track runs the
// tracking loop until the button is released and answers whether there is
// something to finish; finish turns it into the viewer's change. Main
// thread only.
// TODO: the editing tools complete it: tracking with idle steps, snapping,
// auto-scroll, overlay feedback and the manipulation hooks.
class GManipulator : public CmObject
{
    CM_CLASS(GManipulator, CmObject)

public:
    // Option: the editor is told that a manipulation runs while tracking.
    static constexpr int32 kBracket = 0x1;

    explicit GManipulator(GViewer* view = nullptr, int32 options = 0) : view(view), options(options) {}
    ~GManipulator() override;
    GManipulator(const GManipulator&) = delete;
    GManipulator& operator=(const GManipulator&) = delete;

    virtual bool track();
    virtual bool finish();

    // The viewer the manipulation ends in; null for the one it began in.
    GViewer* getView() const { return view; }
    int32 getOptions() const { return options; }
    GInterpreter* getInterpreter() const { return interpreter; }
    // Takes over the caller's reference.
    void setInterpreter(GInterpreter* newInterpreter);

private:
    GViewer* view;
    int32 options;
    GInterpreter* interpreter = nullptr;
};
