#pragma once
// The control panel's part in the tests that run the driver's control panel
// (setAsioControlPanelRunner(&ControlPanelAnswer::run)): it notes the sizes
// offered, those not greyed and the one the pop-up starts on, and answers
// the size the test picks (0: Cancel).
#include <vector>

#include "core/FTypes.h"

namespace tw::test {

struct ControlPanelAnswer
{
    static inline int32 size = 0;         // the size to pick; 0: Cancel
    static inline int32 offered = 0;      // the sizes shown
    static inline int32 shownFirst = -1;  // the size the pop-up started on
    static inline std::vector<int32> choosable;  // the sizes not greyed
    static bool run(const int32* sizes, const bool* enabled, int32 count, int32& chosen)
    {
        offered = count;
        shownFirst = chosen >= 0 ? sizes[chosen] : -1;
        choosable.clear();
        for (int32 i = 0; i < count; ++i)
            if (enabled[i])
                choosable.push_back(sizes[i]);
        for (int32 i = 0; i < count && size; ++i)
            if (sizes[i] == size) {
                chosen = i;
                return true;
            }
        return false;
    }
};

}  // namespace tw::test
