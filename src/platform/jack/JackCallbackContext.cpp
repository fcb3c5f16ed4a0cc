#include "platform/jack/JackCallbackContext.h"

#include <vector>

#include "platform/threads/Threads.h"

namespace tw::platform {

void JackCallbackContext::retire()
{
    retired.store(true, std::memory_order_seq_cst);
    while (calls.load(std::memory_order_seq_cst) != 0)
        sleepMilliseconds(1);
}

void JackCallbackContext::keepForGood(JackCallbackContext* context)
{
    // Never freed, on purpose: a late callback may still come at exit.
    static auto* kept = new std::vector<JackCallbackContext*>;
    kept->push_back(context);
}

}  // namespace tw::platform
