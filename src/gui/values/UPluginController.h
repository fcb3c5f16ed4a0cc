#pragma once
#include "gui/values/FController.h"

class FUnknown;

// The controller behind views that a skin description builds for a
// component: it holds the component's controller object (one reference)
// and an optional delegate controller of the host, asked for what the
// component does not answer. Main thread.
// TODO: the plug-in values work completes this controller: the component's
// controller becomes an IPlugController, its parameters UPluginValues, and
// conditions, sub-controllers, custom views, commands and presets are asked
// of the component's optional interfaces before the delegate.
class UPluginController : public FController
{
public:
    explicit UPluginController(FUnknown* plugController);
    ~UPluginController() override;
    UPluginController(const UPluginController&) = delete;
    UPluginController& operator=(const UPluginController&) = delete;

    const char* getClassName() const override { return "UPluginController"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override { return nullptr; }

    FUnknown* getPlugController() const { return plugController; }

    // Releases the old delegate and takes a reference on the new one.
    void setDelegate(IController* controller);
    IController* getDelegate() const { return delegate; }

    // IController: the delegate's answers for now.
    UValue* findValue(const char* name) override;
    bool checkCondition(const char* name) override;
    IController* getController(const char* name) override;

private:
    FUnknown* plugController;
    IController* delegate = nullptr;
};
