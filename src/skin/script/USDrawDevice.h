#pragma once
#include "skin/script/FScriptObject.h"

class UDrawPort;

// "port": draws on the view a script runs with. Methods lineTo(x, y),
// moveTo(x, y), setPen(colour 0x00BBGGRR), drawString(text, x, y) and
// drawBitmap(bitmap, x, y); without a draw port each answers 1, and a call
// with fewer arguments than it takes does nothing.
class USDrawDevice : public FScriptObject
{
    CM_CLASS(USDrawDevice, FScriptObject)

public:
    USDrawDevice() = default;
    ~USDrawDevice() override;

    const FScriptClassDescription* getClassDescription() override;
    int32 invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result) override;

    // Takes over port (null: none); the old one is released, which finishes
    // its drawing.
    void setPort(UDrawPort* port);
    UDrawPort* getPort() const { return port; }

private:
    UDrawPort* port = nullptr;
};
