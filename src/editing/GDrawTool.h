#pragma once
#include "editing/GTool.h"

// The tool that draws: a press starts a direct manipulation that follows
// the mouse, with the cross-hair when the viewer's cross-hair is enabled.
class GDrawTool : public GTool
{
    CM_CLASS(GDrawTool, GTool)

public:
    static constexpr const char* kCommandName = "Draw Tool";

    explicit GDrawTool(GViewer* viewer = nullptr);
    GDrawTool(const GDrawTool& other) = default;
    GDrawTool& operator=(const GDrawTool&) = delete;

    GManipulator* createManipulator(GViewer* viewer, const UPoint& point) override;
    UCursor* getCursor(const UPoint& point) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    int32 getSelectionKinds() const override { return 1; }
    bool drawsFreehand() const override { return true; }
    const char* getCommandName() const override { return kCommandName; }
};
