#pragma once
// Helpers for the tests of column lists and the views over them.
#include <vector>

#include "gui/layout/UColumnList.h"

namespace columntest {

// The column numbers in display order.
inline std::vector<int32> numbersOf(const UColumnList& list)
{
    std::vector<int32> numbers;
    for (int32 i = 0; i < list.getCount(); ++i)
        numbers.push_back(list.getColumn(i)->number);
    return numbers;
}

}  // namespace columntest
