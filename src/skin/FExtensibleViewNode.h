#pragma once
#include "core/FString.h"
#include "skin/FStyledViewNode.h"

// The "extensible" element (kind 90): a view with a base part and an
// extension part (the template names "base" and "extension"). Its style is
// one side word ("left" 0x20, "right" 0x40, "top" 0x8, "bottom" 0x10) OR the
// Extension words ("separator" 0x1 ... "remember-ext" 0x200). It is valid
// only with both names and a style. Main thread.
class FExtensibleViewNode : public FStyledViewNode
{
    TW_SKIN_ELEMENT(FExtensibleViewNode, FStyledViewNode, 90)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;
    bool isValid() const override { return !base.isEmpty() && !extension.isEmpty() && style != 0; }

    int32 getStyle() const { return style; }
    const char* getBase() const { return base.text(); }
    const char* getExtension() const { return extension.text(); }

protected:
    void readStyle(const CmArray& attributes) override;
    void writeStyle(CmArray& attributes) const override;

private:
    FString base;
    FString extension;
};
