#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"

// A window with a scrolling list of texts that a component fills, shows
// and hides. Results: 0 success, 1 false (already open), 5 not opened yet.
class IStringListPanel : public FUnknown
{
public:
    virtual int32 open(const char* title) = 0;
    virtual int32 setVisible(bool show) = 0;
    virtual int32 addString(const char* text) = 0;
    virtual int32 removeAll() = 0;
    // The number of texts; 0 before open.
    virtual int32 getCount() = 0;

    static const FUID iid;

protected:
    ~IStringListPanel() = default;
};
