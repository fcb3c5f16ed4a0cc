#pragma once
#include "core/FTypes.h"

class FTagNode;

// The element table of skin descriptions: row k holds the tag of kind k and
// the factory of its node class ("fontresource", "brush" and "pen" have
// none). Tags compare exactly (case-sensitive). Constant; any thread.
struct FTagTableRow
{
    const char* tag;
    FTagNode* (*factory)();
};

constexpr int32 kTagTableSize = 93;
extern const FTagTableRow kTagTable[kTagTableSize];

// A new, empty node of the kind (the caller owns it); null outside 0..92
// and for rows without a factory.
FTagNode* createTagNode(int32 kind);
// The kind of the first row whose tag equals tag; -1 for none.
int32 findTagKind(const char* tag);
// The tag of the kind; "" outside the table.
const char* getTagName(int32 kind);
