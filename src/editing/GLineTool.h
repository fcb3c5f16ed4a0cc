#pragma once
#include "editing/GTool.h"

// The tool that draws lines: a press starts a rubber line from the press
// point to the mouse.
class GLineTool : public GTool
{
    CM_CLASS(GLineTool, GTool)

public:
    static constexpr const char* kCommandName = "Curve Tool";

    explicit GLineTool(GViewer* viewer = nullptr);
    GLineTool(const GLineTool& other) = default;
    GLineTool& operator=(const GLineTool&) = delete;

    GManipulator* createManipulator(GViewer* viewer, const UPoint& point) override;
    UCursor* getCursor(const UPoint& point) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    const char* getCommandName() const override { return kCommandName; }
};
