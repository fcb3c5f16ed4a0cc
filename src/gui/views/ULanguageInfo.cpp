#include "gui/views/ULanguageInfo.h"

// Constant-initialised, so a conversion made by another unit's static
// initialiser already sees "no language chosen".
constinit std::atomic<int32> ULanguageInfo::overrideLanguage{0};
constinit std::atomic<bool> ULanguageInfo::overrideValid{false};

int32 ULanguageInfo::getLanguage()
{
    if (overrideValid.load(std::memory_order_acquire))
        return overrideLanguage.load(std::memory_order_relaxed);
    return detectLanguage();
}

int32 ULanguageInfo::detectLanguage()
{
    // TODO: detection comes with the view layer; until then English.
    return 0;
}

void ULanguageInfo::setLanguage(int32 index)
{
    overrideLanguage.store(index, std::memory_order_relaxed);
    overrideValid.store(true, std::memory_order_release);
}
