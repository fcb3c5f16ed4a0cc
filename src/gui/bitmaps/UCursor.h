#pragma once
#include "core/CmObject.h"

class CmBuffer;

// A cursor the controller can show: a theme cursor by its number, or, when
// the number is kResourceCursor, the data of a 'CURS' resource (16 by 16
// one-bit pixels, mask and hot spot). getCursor hands out the cursors of
// the framework's cursor table by index, each a new object with the
// caller's reference. Main thread.
// TODO: the bitmaps layer adds the framework's own cursor table (cursors
// drawn for the views, 'CURS' resources of the application) beyond the
// theme cursors, which the table indexes stand for until then.
class UCursor : public CmObject
{
    CM_CLASS(UCursor, CmObject)

public:
    static constexpr uint16 kResourceCursor = 0xFFFF;
    // Theme numbers the frame uses by name.
    static constexpr uint16 kArrow = 0;
    static constexpr uint16 kCopyArrow = 1;
    static constexpr uint16 kWatch = 7;
    static constexpr int32 kTableSize = 23;

    // A theme cursor; index is its place in the cursor table (-1: none).
    explicit UCursor(uint16 themeCursor, int32 index = -1);
    // A resource cursor over the resource's bytes (a reference is taken);
    // null data makes a cursor without a handle.
    UCursor(CmBuffer* resource, int32 index);
    UCursor(const UCursor& other);
    ~UCursor() override;

    // The table's cursor, null outside the table.
    static UCursor* getCursor(int32 index);

    uint16 getThemeCursor() const { return themeCursor; }
    CmBuffer* getResource() const { return resource; }
    int32 getIndex() const { return index; }
    bool isResourceCursor() const { return themeCursor == kResourceCursor; }
    // Shows the cursor on the desktop; false for a resource cursor without
    // data.
    bool show() const;
    // The arrow, whatever cursor object is current.
    static void showArrow();
    bool isEqual(const CmObject* other) const override;

private:
    uint16 themeCursor;
    int32 index;
    CmBuffer* resource = nullptr;
};
