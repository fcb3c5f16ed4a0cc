/*
 * Parses skin texts and gathers them into the one description a wizard holds. parseDescription and
 * addTemplateText both go through parseText, which records the error, and then addParsed, which
 * adopts or merges the result. Apart from the wizards there is one process-wide list of skin
 * dependents, which the notify and reset methods walk.
 */
#include "skin/UIWizard.h"

#include <algorithm>
#include <cstring>

#include "gui/dialogs/UModalDialog.h"
#include "gui/values/IController.h"
#include "gui/views/UView.h"
#include "skin/FSkinNode.h"
#include "skin/FTemplateNode.h"
#include "skin/FTemplatesNode.h"
#include "skin/ISkinDependent.h"
#include "skin/UIDescription.h"
#include "skin/UIParser.h"

namespace {

// A plain pointer that holds no reference: the destructor clears it when the global wizard goes.
UIWizard* globalWizard = nullptr;

std::vector<ISkinDependent*>& skinDependents()
{
    // Created on first use, so dependents can register even during static initialisation.
    static std::vector<ISkinDependent*> dependents;
    return dependents;
}

// Calls each dependent in order; one that leaves the list (or makes others
// leave it) during the call is not called again.
template <typename Call>
void forEachSkinDependent(Call call)
{
    // The copy keeps the loop valid while calls change the list. A dependent added during a call
    // is not in the copy and waits for the next round.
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
    // The first wizard made while there is no global one takes the role, and that includes a
    // clone.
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

// The clone shares the description and counts its reference, so either
// wizard can let it go first.
CmObject* UIWizard::clone() const
{
    auto* copy = new UIWizard;
    // Since the description is shared, a text merged through one wizard shows up in the other as
    // well.
    copy->description = description;
    if (description)
        description->addRef();
    copy->lastError = lastError;
    copy->errorPosition = errorPosition;
    copy->conditions = conditions;
    return copy;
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

UIWizard* UIWizard::exchangeGlobal(UIWizard* wizard)
{
    // No reference is counted either way. After passing null, the next call of instance makes a
    // new wizard.
    UIWizard* previous = globalWizard;
    globalWizard = wizard;
    return previous;
}

UIDescription* UIWizard::getDescription()
{
    if (!description)
        description = new UIDescription;
    return description;
}

void UIWizard::setDescription(UIDescription* newDescription)
{
    // The new reference is taken before the old one is released, so setting the description
    // already held cannot destroy it in between.
    if (newDescription)
        newDescription->addRef();
    if (description)
        description->release();
    description = newDescription;
    if (!description)
        return;
    description->loadPresets();
    description->runOnLoad();
    if (description->hasSchemeEntries())
        description->loadSchemeCursors();
}

bool UIWizard::parseDescription(const char* xmlText)
{
    UIDescription* parsed = parseText(xmlText);
    if (!parsed)
        return false;
    addParsed(parsed);
    return true;
}

FTemplateNode* UIWizard::addTemplateText(const char* xmlText)
{
    UIDescription* parsed = parseText(xmlText);
    if (!parsed)
        return nullptr;
    FTemplateNode* first = nullptr;
    if (FTagNode* templates = parsed->getRoot()->findSection(FTemplatesNode::kKind))
        for (int32 i = 0; i < templates->countChildren() && !first; ++i)
            if (templates->getChild(i)->getTagIndex() == FTagNode::kTemplate)
                first = static_cast<FTemplateNode*>(templates->getChild(i));
    if (!first)
    {
        // A text without a template adds nothing, even if it held other elements. lastError is
        // empty in this case, as the parse itself succeeded.
        parsed->release();
        return nullptr;
    }
    // Merging moves the node itself into the wizard's description.
    addParsed(parsed);
    return first;
}

UIDescription* UIWizard::parseText(const char* xmlText)
{
    if (!xmlText)
        return nullptr;
    UIParser parser(xmlText, int32(std::strlen(xmlText)), "description");
    // The wizard goes along as user data so that readVariant can ask it about conditions. The
    // result is not needed here: takeDescription answers null after an error.
    parser.parse(this);
    // A text that did not parse whole adds nothing.
    UIDescription* parsed = parser.takeDescription(true);
    if (!parsed)
    {
        lastError = parser.getErrorMessage();
        parser.getErrorLine(errorPosition);
        return nullptr;
    }
    lastError = "";
    errorPosition = "";
    return parsed;
}

void UIWizard::addParsed(UIDescription* parsed)
{
    if (description)
    {
        description->merge(parsed);
        return;
    }
    description = parsed;  // the parser's reference becomes the wizard's
    description->runOnLoad();
}

void UIWizard::notifySkinDependents()
{
    forEachSkinDependent([](ISkinDependent* dependent) { dependent->skinChanged(); });
}

void UIWizard::notifySkinListeners()
{
    // Dependents take on the new skin before the wizard's own observers hear of the change.
    notifySkinDependents();
    changed(1);
}

void UIWizard::resetSkinDependents()
{
    forEachSkinDependent([](ISkinDependent* dependent) { dependent->resetToSkin(); });
}

void UIWizard::addSkinDependent(ISkinDependent* dependent)
{
    // Duplicates are not filtered: a dependent added twice is called twice per round, and one
    // removal takes out both entries.
    if (dependent)
        skinDependents().push_back(dependent);
}

void UIWizard::removeSkinDependent(ISkinDependent* dependent)
{
    auto& list = skinDependents();
    list.erase(std::remove(list.begin(), list.end(), dependent), list.end());
}

ISkinDependent* UIWizard::findSkinDependent(ISkinDependent* dependent)
{
    const auto& list = skinDependents();
    // Only the pointers are compared, so the argument is not dereferenced and may belong to a
    // dependent that is already gone.
    const auto found = std::find(list.begin(), list.end(), dependent);
    return found == list.end() ? nullptr : *found;
}

int32 UIWizard::countSkinDependents()
{
    return int32(skinDependents().size());
}
