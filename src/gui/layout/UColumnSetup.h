#pragma once
#include "core/FTypes.h"

class FAttributes;
class UColumnList;

// The user's column order, widths and visibility kept in the settings pool
// under a group name and the key "ColumnListSetup": an attribute tree with
// one "columns" entry per column in display order ("width", "number",
// "visible" 0 or 1). The column header saves it when it goes and applies it
// when the table is built. Main thread.
class UColumnSetup
{
public:
    static constexpr const char* kKey = "ColumnListSetup";

    // The tree of the list's set-up; the caller owns it.
    static FAttributes* capture(const UColumnList& list);
    // Orders the list after the entries and sets widths and visibility from
    // them; columns the set-up does not name follow in their old order.
    // Entries without a number, naming an unknown column or naming one twice
    // are skipped; widths are raised to the column's minimum and columns
    // that cannot hide stay visible, so any tree leaves a usable list. No
    // notification is sent.
    static void apply(UColumnList& list, FAttributes& setup);

    // Through the global settings pool; nothing for an empty group name.
    static void save(const UColumnList& list, const char* group);
    // False (the list unchanged) when the pool has no tree under the name.
    static bool restore(UColumnList& list, const char* group);
};
