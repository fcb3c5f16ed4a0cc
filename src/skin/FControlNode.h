#pragma once
#include <memory>

#include "containers/CmArray.h"
#include "core/FString.h"
#include "skin/FViewNode.h"

// The "control" element of a skin (kind 48): a view element whose "class"
// attribute names a creator registered with UIWizard::registerControlClass.
// The node keeps a copy of every attribute of its element, known or not, in
// document order, for that creator to read; it writes them back in that
// order with the view attributes updated in place. Valid when the kept
// attributes hold a "class" (even an empty one). Record after the FViewNode
// record: the number of kept attributes (int32), then name and value of
// each. Main thread.
class FControlNode : public FViewNode
{
    TW_SKIN_ELEMENT(FControlNode, FViewNode, 48)

public:
    FControlNode() = default;
    FControlNode(const char* name, const URect& rect) : FViewNode(name, rect) {}

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;
    bool isValid() const override;

    // Replaces the kept attribute of the same name, else appends one.
    void setAttribute(const char* attributeName, const char* value);
    int32 countAttributes() const { return kept ? kept->getCount() : 0; }

    // ---- readers of the kept attributes (none kept: an empty list) ----
    // The attribute's text, "" when absent.
    const char* getAttribute(const char* attributeName) const;
    // Copies the attribute's text; true when it is not empty.
    bool copyAttribute(const char* attributeName, FString& value) const;
    // False when absent or empty; else its decimal number (value unchanged
    // when it holds none) and true.
    bool getIntAttribute(const char* attributeName, int32& value) const;
    // "just": false when absent or empty; exactly "center" gives 0, else the
    // Justify flags.
    bool getJustification(int32& value) const;
    // "style": false with 0 when absent or empty; else the display-style
    // flags of text elements, with an edit field's words too, or a switch's
    // mode OR its flags.
    bool getDisplayStyle(int32& value) const;
    bool getEditStyle(int32& value) const;
    bool getSwitchStyle(int32& value) const;
    // The "class" text; true when it is not empty.
    bool getClassName(FString& value) const;

private:
    // The "style" text, or null when absent or empty.
    const char* styleText() const;

    std::unique_ptr<CmArray> kept;
};
