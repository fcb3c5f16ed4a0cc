#pragma once
// A controller for the view builder's tests: values, conditions and
// sub-controllers by name, and a record of the views it was told of (it
// can drop the views of one name).
#include <map>
#include <string>
#include <vector>

#include "gui/values/IController.h"
#include "gui/values/UValue.h"
#include "gui/views/UView.h"
#include "skin/FViewNode.h"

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

}  // namespace wizardtest
