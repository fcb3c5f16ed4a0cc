#pragma once
#include "core/FString.h"
#include "gui/graphics/UGraphicFileHandler.h"

// Reads and writes every image format the platform's image codecs know
// (PNG and JPEG), one handler per format identified by its uniform type
// identifier; the handler without an identifier, registered under the meta
// type, lets the codecs detect the format from the bytes. registerTypes runs
// once, from the unit's static initialiser. Failures answer false; the
// handler keeps no error text. Main thread only.
class QuartzGraphicHandler : public UGraphicFileHandler
{
    CM_REGISTERED_CLASS(QuartzGraphicHandler, CmObject)

public:
    explicit QuartzGraphicHandler(const char* typeIdentifier = nullptr);
    QuartzGraphicHandler(const QuartzGraphicHandler& other) = default;

    bool load(UDIBitmap* bitmap, FStream* stream, int32 depth, int32 flags, FAttributeList* attributes) override;
    bool canSave() override;
    bool save(UDIBitmap* bitmap, FStream* stream, int32 flags) override;

    const FString& getTypeIdentifier() const { return typeIdentifier; }
    void setCanSave(bool state) { canSaveType = state; }

    // Registers a file type and a handler for every readable platform type
    // except BMP, then the catch-all handler; once per run.
    static void registerTypes();

private:
    FString typeIdentifier;
    bool canSaveType = false;
};
