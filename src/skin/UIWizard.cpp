#include "skin/UIWizard.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "gui/dialogs/UModalDialog.h"
#include "gui/values/IController.h"
#include "gui/views/UView.h"
#include "skin/FSkinNode.h"
#include "skin/FTemplatesNode.h"
#include "skin/ISkinDependent.h"
#include "skin/UIDescription.h"
#include "skin/UIParser.h"

namespace {

UIWizard* globalWizard = nullptr;

std::map<std::string, UIWizard::TemplateBuilder>& templateBuilders()
{
    static std::map<std::string, UIWizard::TemplateBuilder> builders;
    return builders;
}

std::map<std::string, UIWizard::ControlCreator>& controlCreators()
{
    static std::map<std::string, UIWizard::ControlCreator> creators;
    return creators;
}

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

// The clone shares the description and counts its reference, so either
// wizard can let it go first.
CmObject* UIWizard::clone() const
{
    auto* copy = new UIWizard;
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

FTagNode* UIWizard::addTemplateText(const char* xmlText)
{
    UIDescription* parsed = parseText(xmlText);
    if (!parsed)
        return nullptr;
    FTagNode* first = nullptr;
    if (FTagNode* templates = parsed->getRoot()->findSection(FTemplatesNode::kKind))
        for (int32 i = 0; i < templates->countChildren() && !first; ++i)
            if (templates->getChild(i)->getTagIndex() == FTagNode::kTemplate)
                first = templates->getChild(i);
    if (!first)
    {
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

UView* UIWizard::createTemplateView(const char* templateName, IController* controller, UView* base)
{
    if (!templateName)
        return nullptr;
    const auto& builders = templateBuilders();
    const auto found = builders.find(templateName);
    if (found == builders.end())
        return nullptr;
    // A copy: a builder may register templates while it runs.
    const TemplateBuilder builder = found->second;
    UView* view = builder(controller);
    if (view && base && base->addSubView(view))
        view->addRef();  // the caller keeps a reference besides the base's
    return view;
}

bool UIWizard::runModalDialog(const char* templateName, IController* controller, uint32 style, const char* title)
{
    return UModalDialog::runTemplate(templateName, controller, style, title, this);
}

void UIWizard::registerTemplate(const char* templateName, TemplateBuilder builder)
{
    if (!templateName)
        return;
    if (builder)
        templateBuilders()[templateName] = std::move(builder);
    else
        templateBuilders().erase(templateName);
}

void UIWizard::registerControlClass(const char* className, ControlCreator create)
{
    if (!className)
        return;
    if (create)
        controlCreators()[className] = create;
    else
        controlCreators().erase(className);
}

UView* UIWizard::createControl(const char* className, FControlNode* node, IController* controller)
{
    if (!className)
        return nullptr;
    const auto found = controlCreators().find(className);
    return found == controlCreators().end() ? nullptr : found->second(node, controller);
}

void UIWizard::addCondition(const char* name)
{
    if (name && *name && !hasCondition(name))
        conditions.emplace_back(name);
}

bool UIWizard::hasCondition(const char* name) const
{
    for (const FString& condition : conditions)
        if (condition.compare(name, 1) == 0)
            return true;
    return false;
}

bool UIWizard::evaluateCondition(const char* text, IController* controller) const
{
    if (!text)
        return false;
    enum class Join
    {
        None,
        And,
        Or
    };
    bool result = false;
    bool negate = false;
    Join join = Join::None;
    const char* p = text;
    while (*p)
    {
        while (*p && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        const char* start = p;
        while (*p && !std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (p == start)
            continue;
        const FString word(start, int32(p - start));
        if (word.compare("NOT", 0) == 0)
            negate = !negate;
        else if (word.compare("AND", 0) == 0)
            join = Join::And;
        else if (word.compare("OR", 0) == 0)
            join = Join::Or;
        else
        {
            bool value = (controller && controller->checkCondition(word.text())) || hasCondition(word.text()) ||
                         std::strcmp(word.text(), "MAC") == 0;
            if (negate)
                value = !value;
            if (join == Join::And)
                result = result && value;
            else if (join == Join::Or)
                result = result || value;
            else
                result = value;
            negate = false;
            join = Join::None;
        }
    }
    return result;
}

void UIWizard::notifySkinDependents()
{
    forEachSkinDependent([](ISkinDependent* dependent) { dependent->skinChanged(); });
}

void UIWizard::notifySkinListeners()
{
    notifySkinDependents();
    changed(1);
}

void UIWizard::resetSkinDependents()
{
    forEachSkinDependent([](ISkinDependent* dependent) { dependent->resetToSkin(); });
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

ISkinDependent* UIWizard::findSkinDependent(ISkinDependent* dependent)
{
    const auto& list = skinDependents();
    const auto found = std::find(list.begin(), list.end(), dependent);
    return found == list.end() ? nullptr : *found;
}

int32 UIWizard::countSkinDependents()
{
    return int32(skinDependents().size());
}
