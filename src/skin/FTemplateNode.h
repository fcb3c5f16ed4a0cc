#pragma once
#include "core/FString.h"
#include "gui/graphics/URect.h"
#include "skin/FViewNode.h"

class IWindowShape;

// The "template" element (kind 47): the root view of a window or dialog.
// Besides the view attributes it names the background bitmap and how it is
// laid ("background-style"), a window shape and a colour scheme, the
// standard buttons ("ok" 0x1, "cancel" 0x2), the window style (one style
// kind OR the style flags; the kind is kept apart too), the size limits
// ("*" for no limit) and a help topic. The window shape built for the
// template is kept here (setShape), counted. Style kind, background style
// and size limit live only in the XML form. Main thread.
class FTemplateNode : public FViewNode
{
    TW_SKIN_ELEMENT(FTemplateNode, FViewNode, 47)

public:
    static constexpr int32 kOkButton = 0x1;
    static constexpr int32 kCancelButton = 0x2;

    FTemplateNode() = default;
    ~FTemplateNode() override;

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;
    // A template is its own template.
    FViewNode* getTemplate() const override;

    const char* getBackground() const { return background.text(); }
    const char* getShapeName() const { return shapeName.text(); }
    const char* getSchemeName() const { return schemeName.text(); }
    int32 getButtons() const { return buttons; }
    int32 getWindowStyle() const { return windowStyle; }
    int32 getStyleKind() const { return styleKind; }
    int32 getBackgroundStyle() const { return backgroundStyle; }
    const URect& getSizeLimit() const { return sizeLimit; }
    const char* getHelp() const { return help.text(); }

    // The window shape built for this template, lent; null when none.
    IWindowShape* getShape() const { return windowShape; }
    // Keeps a reference to shape (may be null) and releases the one held;
    // the same shape again stays held.
    void setShape(IWindowShape* shape);

private:
    FString background;
    FString shapeName;
    FString schemeName;
    uint8 buttons = 0;
    int32 windowStyle = 0;
    int32 styleKind = 0;
    int32 backgroundStyle = 0;
    IWindowShape* windowShape = nullptr;
    FString help;
    URect sizeLimit;
};
