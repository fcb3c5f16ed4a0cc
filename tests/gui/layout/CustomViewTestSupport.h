#pragma once
// Customisable views in tests: item templates registered in code, a
// counted outer controller with conditions and messages, and custom
// settings elements added to the wizard's description.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "archive/FDefaultPool.h"
#include "core/FMessage.h"
#include "gui/layout/UCustomSettingsItem.h"
#include "gui/layout/UCustomViewSettings.h"
#include "gui/values/IController.h"
#include "gui/views/UView.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace customviewtest {

// An outer controller: counted, answers conditions from a table and logs
// the messages it gets.
class OuterController : public IController
{
public:
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }
    int32 notify(FMessage* message) override
    {
        heard.emplace_back(message->getID());
        return 0;
    }
    UValue* findValue(const char*) override { return nullptr; }
    bool checkCondition(const char* name) override
    {
        auto found = conditions.find(name);
        return found != conditions.end() && found->second;
    }
    int32 references = 1;
    std::map<std::string, bool> conditions;
    std::vector<std::string> heard;
};

// Templates built in code: a plain view of the given size, named after the
// template; each registration lasts as long as the object.
class Templates
{
public:
    ~Templates()
    {
        for (const std::string& name : names)
            UIWizard::registerTemplate(name.c_str(), nullptr);
    }
    void add(const char* name, int32 width, int32 height)
    {
        names.emplace_back(name);
        std::string viewName(name);
        UIWizard::registerTemplate(name, [width, height, viewName, this](IController* controller) {
            lastController = controller;
            ++built;
            return new UView(URect(0, 0, width, height), viewName.c_str());
        });
    }
    IController* lastController = nullptr;
    int32 built = 0;

private:
    std::vector<std::string> names;
};

// The names of the settings' items in list order, a hidden one with a "-"
// in front.
inline std::string itemOrder(const UCustomViewSettings& settings)
{
    std::string text;
    for (int32 i = 0; i < settings.countItems(); ++i)
    {
        const UCustomSettingsItem* item = settings.getItem(i);
        if (!text.empty())
            text += ",";
        text += (item->isHidden() ? "-" : "") + std::string(item->name.text());
    }
    return text;
}

// The names of a view's sub-views in order.
inline std::string subViewNames(const UView& view)
{
    std::string text;
    for (UView* sub = view.getFirstSubView(); sub; sub = view.getNextSubView(sub))
    {
        if (!text.empty())
            text += ",";
        text += sub->getName().text();
    }
    return text;
}

inline UIDescription::CustomItemElement itemElement(const char* name, const char* style = "",
                                                    const char* condition = "", const char* group = "")
{
    UIDescription::CustomItemElement element;
    element.name = name;
    element.title = (std::string("Title ") + name).c_str();
    element.style = style;
    element.condition = condition;
    element.group = group;
    return element;
}

// The wizard works on a description of its own for the life of the object.
class FreshDescription
{
public:
    FreshDescription() : kept(UIWizard::instance()->getDescription())
    {
        kept->addRef();
        auto* fresh = new UIDescription;
        UIWizard::instance()->setDescription(fresh);
        fresh->release();
    }
    ~FreshDescription()
    {
        UIWizard::instance()->setDescription(kept);
        kept->release();
    }
    FreshDescription(const FreshDescription&) = delete;
    FreshDescription& operator=(const FreshDescription&) = delete;
    UIDescription* get() const { return UIWizard::instance()->getDescription(); }

private:
    UIDescription* kept;
};

inline void forgetStored(const char* group)
{
    FDefaultPool::instance()->removeGroup(group, 0);
}

}  // namespace customviewtest
