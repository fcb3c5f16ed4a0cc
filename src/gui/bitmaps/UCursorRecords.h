#pragma once
#include "core/FTypes.h"

// The cursors we draw for the named cursors that have no theme cursor of
// their own, as pictures of 16 rows of 16 characters: '#' black, '.' white,
// ' ' transparent, with the hot spot.
struct UDrawnCursor
{
    int32 namedId;
    int16 hotH;
    int16 hotV;
    const char* rows[16];
};

// The drawn cursor of a named id, or null.
const UDrawnCursor* findDrawnCursor(int32 namedId);
// Fills a 68-byte cursor record from a drawn cursor.
void makeCursorRecord(const UDrawnCursor& drawn, uint8* record);
