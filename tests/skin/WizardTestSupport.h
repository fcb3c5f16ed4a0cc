#pragma once
// The view builder's tests: a wizard over one template, and a controller
// for them: values, conditions and
// sub-controllers by name, and a record of the views it was told of (it
// can drop the views of one name).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gui/graphics/UScheme.h"
#include "gui/values/IController.h"
#include "gui/values/UValue.h"
#include "gui/views/UView.h"
#include "skin/FViewNode.h"
#include "skin/SkinTestSupport.h"
#include "skin/UIWizard.h"

namespace wizardtest {

class TestController : public IController
{
public:
    TestController() = default;
    TestController(const TestController&) = delete;
    TestController& operator=(const TestController&) = delete;
    ~TestController() override
    {
        for (auto& entry : values)
            entry.second->release();
    }

    // Takes over the value's reference.
    void addValue(const char* name, UValue* value) { values[name] = value; }
    void addCondition(const char* name) { conditions.emplace_back(name); }
    void addController(const char* name, IController* controller) { controllers[name] = controller; }

    UValue* findValue(const char* name) override
    {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second;
    }
    bool checkCondition(const char* name) override
    {
        for (const std::string& condition : conditions)
            if (condition == name)
                return true;
        return false;
    }
    IController* getController(const char* name) override
    {
        const auto found = controllers.find(name);
        return found == controllers.end() ? nullptr : found->second;
    }
    UView* onViewCreated(UView* view, FViewNode* node) override
    {
        created.emplace_back(node->getName());
        return !dropped.empty() && dropped == node->getName() ? nullptr : view;
    }
    void onViewsCreated(UView* root, FViewNode*) override { finished = root; }

    std::map<std::string, UValue*> values;
    std::vector<std::string> conditions;
    std::map<std::string, IController*> controllers;
    std::vector<std::string> created;
    std::string dropped;
    UView* finished = nullptr;
};

// A wizard over one template "T" of a fixed size whose body is the text,
// with a default scheme for the metrics.
class Builder
{
public:
    // resources: the text of the skin's "resources" section.
    explicit Builder(const std::string& body, const char* templateAttributes = "size=\"0,0,400,300\"",
                     const char* resources = "")
    {
        scheme = new UScheme;
        UScheme::setDefaultScheme(scheme);
        wizard = new UIWizard;
        const std::string text = std::string("<skin><resources>") + resources +
                                 "</resources><templates><template name=\"T\" " + templateAttributes + ">" + body +
                                 "</template></templates></skin>";
        UIDescription* description = skintest::parse(text);
        EXPECT_NE(description, nullptr);
        wizard->setDescription(description);
        if (description)
            description->release();
    }
    ~Builder()
    {
        if (root)
            root->release();
        wizard->release();
        UScheme::setDefaultScheme(nullptr);
        UScheme::setCurrentScheme(nullptr);
        scheme->release();
    }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    UView* build(IController* controller = nullptr)
    {
        root = wizard->createTemplateView("T", controller, nullptr);
        return root;
    }

    UIWizard* wizard = nullptr;
    UScheme* scheme = nullptr;
    UView* root = nullptr;
};

}  // namespace wizardtest
