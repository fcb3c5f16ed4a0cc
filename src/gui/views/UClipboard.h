#pragma once
#include "editing/UDataPackage.h"

class CmString;

// The application's clipboard: a data package tied to the system clipboard.
// Adding an object also puts its plain-text form (written by the converter's
// text filter) on the system clipboard, replacing what was there, so other
// programs can paste it; clearing empties both. The static operations read
// and write the system clipboard's text directly, converting between the
// framework's 8-bit encoding and Unicode (characters the encoding lacks are
// lost on the way in). getClipboard answers the one instance, made at start
// and released at exit. Main thread only.
class UClipboard : public UDataPackage
{
    CM_REGISTERED_CLASS(UClipboard, UDataPackage)

public:
    // Data kinds of the static operations.
    static constexpr int32 kText = 0;
    static constexpr int32 kUnicodeText = 1;
    static constexpr int32 kPicture = 2;

    UClipboard() = default;
    UClipboard(const UClipboard& other) = default;

    static UClipboard* getClipboard();

    void clear() override;
    bool add(CmObject* object) override;

    // Whether the system clipboard holds text (kinds 0, 1) or a picture (2).
    static bool hasData(int32 kind);
    // The clipboard's text as a new string (the caller releases it); null
    // for a picture, other kinds or no text.
    static CmString* getData(int32 kind);
    // A CmString's text (kinds 0, 1) added to the system clipboard without
    // clearing it first; false for anything else.
    static bool putData(CmObject* object, int32 kind);
};
