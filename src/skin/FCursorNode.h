#pragma once
#include "skin/FResNode.h"

class UCursor;

// The "cursor" element of a skin (kind 14): a cursor file. In the
// resources it is found by name (UIDescription::getCursor); in the scheme
// it replaces the standard cursor of its name. The cursor loaded from the
// file is kept here, one reference, until the path changes or the node
// goes. Record: the FResNode record only. Main thread.
class FCursorNode : public FResNode
{
    TW_SKIN_ELEMENT(FCursorNode, FResNode, 14)

public:
    FCursorNode() = default;
    FCursorNode(const char* name, const char* path) : FResNode(name, path) {}
    ~FCursorNode() override;

    // Read again with another path, the node forgets its cursor.
    void parseAttributes(const CmArray& attributes) override;

    // The kept cursor, lent; null until loaded.
    UCursor* getCursor() const { return cursor; }
    // Keeps a reference to newCursor (may be null) and releases the one held.
    void setCursor(UCursor* newCursor);

private:
    UCursor* cursor = nullptr;
};
