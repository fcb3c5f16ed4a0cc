#include "skin/UIWizard.h"

#include <algorithm>
#include <cstring>

#include "skin/ISkinDependent.h"
#include "skin/UIDescription.h"
#include "skin/UIParser.h"

namespace {

UIWizard* globalWizard = nullptr;

std::vector<ISkinDependent*>& skinDependents()
{
    static std::vector<ISkinDependent*> dependents;
    return dependents;
}

// Calls each dependent in order; one that leaves the list (or makes others
// leave it) during the call is not called again.
template <typename Call>
void forEachSkinDependent(Call call)
{
    const std::vector<ISkinDependent*> snapshot = skinDependents();
    for (ISkinDependent* dependent : snapshot)
    {
        auto& current = skinDependents();
        if (std::find(current.begin(), current.end(), dependent) != current.end())
            call(dependent);
    }
}

}  // namespace

UIWizard::UIWizard()
{
    if (!globalWizard)
        globalWizard = this;
}

UIWizard::~UIWizard()
{
    if (globalWizard == this)
        globalWizard = nullptr;
    if (description)
        description->release();
}

// A wizard is not copied: the clone is a fresh one.
CmObject* UIWizard::clone() const
{
    return new UIWizard;
}

UIWizard* UIWizard::instance()
{
    if (!globalWizard)
        new UIWizard;  // becomes the global one; lives until it is released
    return globalWizard;
}

UIWizard* UIWizard::getGlobal()
{
    return globalWizard;
}

UIDescription* UIWizard::getDescription()
{
    if (!description)
        description = new UIDescription;
    return description;
}

void UIWizard::setDescription(UIDescription* newDescription)
{
    if (newDescription)
        newDescription->addRef();
    if (description)
        description->release();
    description = newDescription;
}

bool UIWizard::parseDescription(const char* xmlText)
{
    if (!xmlText)
        return false;
    UIParser parser(xmlText, int32(std::strlen(xmlText)), "description");
    parser.parse(this);
    // A text that did not parse whole adds nothing.
    UIDescription* parsed = parser.takeDescription(true);
    if (!parsed)
    {
        lastError = parser.getErrorMessage();
        parser.getErrorLine(lastContext);
        return false;
    }
    getDescription()->merge(parsed);
    lastError = "";
    lastContext = "";
    return true;
}

bool UIWizard::loadSkin(FNPath* path)
{
    lastError = path ? "Skins cannot be parsed yet" : "No skin file";
    lastContext = "";
    return false;
}

void UIWizard::notifySkinListeners()
{
    forEachSkinDependent([](ISkinDependent* dependent) { dependent->skinChanged(); });
    changed(1);
}

void UIWizard::resetSkinDependents()
{
    forEachSkinDependent([](ISkinDependent* dependent) { dependent->skinReset(); });
}

void UIWizard::addSkinDependent(ISkinDependent* dependent)
{
    if (dependent)
        skinDependents().push_back(dependent);
}

void UIWizard::removeSkinDependent(ISkinDependent* dependent)
{
    auto& list = skinDependents();
    list.erase(std::remove(list.begin(), list.end(), dependent), list.end());
}

int32 UIWizard::countSkinDependents()
{
    return int32(skinDependents().size());
}
