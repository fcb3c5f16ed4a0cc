#include "skin/theme/UColorThemeManager.h"

namespace {

UColorThemeManager* theThemeManager = nullptr;

}  // namespace

UColorThemeManager::UColorThemeManager()
{
    if (!theThemeManager)
        theThemeManager = this;
}

UColorThemeManager::~UColorThemeManager()
{
    if (theThemeManager == this)
        theThemeManager = nullptr;
}

CmObject* UColorThemeManager::clone() const
{
    return nullptr;
}

UColorThemeManager* UColorThemeManager::getInstance()
{
    return theThemeManager;
}

void UColorThemeManager::selectTheme(const char* name)
{
    selected = name && *name ? name : "UColorTheme";
}
