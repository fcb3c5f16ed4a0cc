#pragma once
#include "core/CmObject.h"
#include "gui/views/UView.h"

class CmBuffer;
class FNPath;
class FStream;

// A mouse cursor as the framework hands it around: a theme cursor of the
// platform by number, or a 16 × 16 cursor record (kRecordSize bytes: 16 data
// rows, 16 mask rows, each 16 bits most significant byte first, then the hot
// spot's v and h) loaded from a 'CURS' resource or converted from a Windows
// cursor file. Nineteen cursors have names and ids (getName, getIdByName);
// getCursor hands them out from a cache, loading each once: the 'CURS'
// resource 1000 + id of the application's resource file, else the record we
// draw for it, else the nearest theme cursor. A skin replaces them with
// setCursor. Reference counted; main thread only.
class UCursor : public CmObject
{
    CM_CLASS(UCursor, CmObject)

public:
    // themeCursor of a cursor that shows its record.
    static constexpr uint16 kResourceCursor = 0xFFFF;
    // Theme numbers the frame uses by name.
    static constexpr uint16 kArrow = 0;
    static constexpr uint16 kCopyArrow = 1;
    static constexpr uint16 kWatch = 7;
    static constexpr int32 kRecordSize = 68;
    static constexpr int32 kNamedCount = 19;
    static constexpr int32 kFirstNamedResource = 1000;
    static constexpr int32 kThemeTableSize = 12;

    // No record and no theme cursor: shows nothing.
    UCursor();
    // A theme cursor; index is what UController::getCursor answers for it.
    explicit UCursor(uint16 themeCursor, int32 index = -1);
    // A record cursor over a record's bytes (a reference is taken); null or
    // short data makes a cursor without a record.
    UCursor(CmBuffer* record, int32 index);
    // A cursor converted from a Windows cursor file (Algorithms in the .cpp):
    // no record when the stream is not a sound cursor file, the arrow's
    // record when the file has no 32 × 32 image.
    explicit UCursor(FStream* stream);
    UCursor(const UCursor& other);
    ~UCursor() override;

    // The cached named cursor (counted for the caller); null outside 0..18.
    static UCursor* getCursor(int32 namedId);
    // The cached cursor of the 'CURS' resource of a resource file (0: the
    // application's), counted for the caller.
    static UCursor* getCursor(int32 resourceId, int32 resourceFile);
    // Replaces the cached named cursor (the cache takes a reference).
    static void setCursor(int32 namedId, UCursor* cursor);
    // The skin's form of setCursor.
    static void setSkinCursor(int32 namedId, UCursor* cursor) { setCursor(namedId, cursor); }
    // Exact, case-sensitive; -1 for any other name.
    static int32 getIdByName(const char* name);
    // Null outside 0..18.
    static const char* getName(int32 namedId);
    static UCursor* getCursorByName(const char* name);
    // A new theme cursor by table index 0..11 (another index: the arrow).
    static UCursor* createThemeCursor(int32 themeIndex);
    static UCursor* createFromStream(FStream* stream);
    // Null when the file cannot be opened.
    static UCursor* createFromFile(FNPath* file);
    // Drops the cache's references (the terminator at application end).
    static void releaseCache();
    static int32 countCached();

    uint16 getThemeCursor() const { return themeCursor; }
    CmBuffer* getResource() const { return handle; }
    int32 getIndex() const { return index; }
    bool isResourceCursor() const { return themeCursor == kResourceCursor; }
    bool ownsRecord() const { return ownedHandle; }
    // Shows the cursor on the desktop; false, changing nothing, for a
    // cursor without record or theme cursor.
    bool show() const;
    // The arrow, whatever cursor object is current.
    static void showArrow();
    bool isEqual(const CmObject* other) const override;

private:
    // Takes the record of named cursor 0 (the arrow) without owning it.
    void useArrowRecord();
    void setRecord(CmBuffer* record, bool owned);

    CmBuffer* handle = nullptr;
    bool ownedHandle = false;
    int32 resourceId = 0;
    uint16 themeCursor = kResourceCursor;
    int32 index = -1;
};

// An invisible view that sets its cursor when the mouse enters it.
class UCursorView : public UView
{
    CM_CLASS(UCursorView, UView)

public:
    UCursorView(const URect& frame, UCursor* cursor, const char* name);
    ~UCursorView() override;

    bool onMouseEnter() override;
    bool draw(const URect&) override { return true; }
    UCursor* getCursor() const { return cursor; }

private:
    UCursor* cursor = nullptr;
};
