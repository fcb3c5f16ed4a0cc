#pragma once
#include "core/FString.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"
#include "skin/FTagNode.h"

// A view element of a skin description (kind 46) and the base of every
// view element: the sub-controller it binds to (data), its geometry relative
// to the parent (position, width, height, given by "size", "rect" or a rect
// expression that resolve evaluates), the sides it stays attached to
// ("attach"), a title, a tip, a cursor and whether it may take the focus.
// The view builder reads these through getRect and the accessors. Geometry
// that a "*" or an expression pushes past 32 bits is saturated, never
// wrapped. Main thread.
class FViewNode : public FTagNode
{
    TW_SKIN_ELEMENT(FViewNode, FTagNode, 46)

public:
    // Attach bits of "attach".
    static constexpr int32 kAttachLeft = 0x100;
    static constexpr int32 kAttachTop = 0x200;
    static constexpr int32 kAttachRight = 0x400;
    static constexpr int32 kAttachBottom = 0x800;
    static constexpr int32 kAttachAll = 0xF00;

    FViewNode() = default;
    FViewNode(const char* name, const URect& rect);

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    // Evaluates the rect expression, then resolves the children.
    void resolve() override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    // The template the node belongs to: the nearest ancestor of kind 47
    // (a template answers itself); null without one.
    virtual FViewNode* getTemplate() const;
    // Evaluates the rect expression into the geometry and clears it. True
    // when there is none or it was handled; false only when depth is above
    // 10 (a failed evaluation keeps expression and geometry).
    virtual bool evaluateRect(int32 depth);

    // left, top, left + width, top + height (the sums saturated to 32 bits).
    URect getRect() const;
    void setRect(const FTypes::Rect& rect);
    // The own rect unless it is empty; else the union of the bounds of the
    // view descendants (the own empty rect when there are none).
    URect getBounds() const;

    const UPoint& getPosition() const { return position; }
    int32 getWidth() const { return width; }
    int32 getHeight() const { return height; }
    const char* getRectExpression() const { return rectExpression.text(); }
    void setRectExpression(const char* text) { rectExpression = text ? text : ""; }
    int32 getAttach() const { return attach; }
    void setAttach(int32 value) { attach = value; }
    const char* getTitle() const { return title.text(); }
    void setTitle(const char* text) { title = text ? text : ""; }
    const char* getTip() const { return tip.text(); }
    void setTip(const char* text) { tip = text ? text : ""; }
    const char* getCursor() const { return cursor.text(); }
    void setCursor(const char* text) { cursor = text ? text : ""; }
    bool isNoFocus() const { return noFocus; }
    void setNoFocus(bool state) { noFocus = state; }

    // The geometry keyword of the node ("left", "top", "right", "bottom",
    // "width", "height", exact); 0 for any other word.
    int32 getGeometryValue(const char* keyword) const;

private:
    UPoint position;
    int32 width = 0;
    int32 height = 0;
    FString rectExpression;
    int32 attach = 0;
    FString title;
    FString tip;
    FString cursor;
    bool noFocus = false;
};

// The geometry keyword of a view node; 0 for a null node or another word.
int32 viewGeometryValue(const FViewNode* node, const char* keyword);
