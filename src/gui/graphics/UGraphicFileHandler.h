#pragma once
#include "core/CmObject.h"

class CmLinkedList;
class FAttributeList;
class FFileType;
class FNPath;
class FPath;
class FStream;
class UDIBitmap;
class UView;

// Reads image files into device-independent bitmaps and writes them out, one
// handler per file type, all kept in one registry in registration order.
// Register a handler with registerHandler (the registry owns it), look one up
// with findHandler. The meta file type "Meta Bitmap Importer" holds the
// catch-all handler that detects the format itself. The loading constructors
// of UDIBitmap, saveBitmap and the image dialogs sit on top of it.
// Handlers keep the text of their last failure (getErrorText).
// Main thread only; the registry has no lock.
class UGraphicFileHandler : public CmObject
{
public:
    const char* getClassName() const override { return "UGraphicFileHandler"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override { return UGraphicFileHandler::isA(name) || CmObject::isKindOf(name); }
    CmObject* clone() const override = 0;

    UGraphicFileHandler() = default;
    UGraphicFileHandler(const UGraphicFileHandler& other) = default;

    // Reads an image from the stream's position into bitmap; depth is 32 from
    // every caller; flags and attributes are the reader's business.
    virtual bool load(UDIBitmap* bitmap, FStream* stream, int32 depth, int32 flags, FAttributeList* attributes) = 0;
    virtual bool canSave();
    virtual bool save(UDIBitmap* bitmap, FStream* stream, int32 flags);
    // A new view with export options, or null.
    virtual UView* createOptionsView();
    // The text of the last failure, or null.
    virtual const char* getErrorText();

    static FFileType& getMetaFileType();
    // Takes over handler; false (handler released) when an equal type is
    // already registered.
    static bool registerHandler(const FFileType& type, UGraphicFileHandler* handler);
    // The handler whose registered type equals type; no fallback.
    static UGraphicFileHandler* findHandler(const FFileType& type);
    // Appends the registry's own types (not owned by list) in registration
    // order, without the meta type and, forSaving, without unwritable ones.
    static void getFileTypes(CmLinkedList& list, bool forSaving);
    // The image open dialog; a new path or null.
    static FNPath* selectImageToOpen(const char* title, bool withPreview);
    // The image save dialog; a new path or null.
    static FNPath* selectImageToSave(const char* title, FPath* startPath, UView* accessory);
    // Writes bitmap in the stream's content type, else as BMP.
    static bool saveBitmap(UDIBitmap* bitmap, FStream* stream, bool showOptions, int32 flags);
    // Writes into a temporary file beside path, renamed over it on success,
    // so a failed save keeps the old file.
    static bool saveBitmapToFile(UDIBitmap* bitmap, FNPath* path, bool showOptions, int32 flags);

    // Loads a bitmap from a stream of the given type through the registry
    // (the handler of the type, else the catch-all one); what the loading
    // constructors of UDIBitmap call.
    static bool loadBitmap(UDIBitmap* bitmap, FStream* stream, const FFileType& type);
};
