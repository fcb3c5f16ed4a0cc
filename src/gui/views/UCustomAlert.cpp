#include "gui/views/UCustomAlert.h"

#include "frame/UController.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UAlert.h"
#include "skin/UIWizard.h"

UCustomAlert::UCustomAlert(UView* readyView) : view(readyView)
{
}

UCustomAlert::UCustomAlert(const char* descriptionText, const char* name, uint32 styleFlags)
    : description(descriptionText), templateName(name), style(styleFlags)
{
}

UCustomAlert::~UCustomAlert() = default;

CmObject* UCustomAlert::clone() const
{
    if (view)
        return new UCustomAlert(view);
    return new UCustomAlert(description, templateName, style);
}

int32 UCustomAlert::run(int32* result, const char* message, const char* button1, const char* button2,
                        const char* button3, bool* dontShowAgain)
{
    int32 own = 0;
    if (!result)
        result = &own;
    *result = 0;
    alert = new UAlert(result, message, button1, button2, button3, dontShowAgain, style);
    if (view)
        alert->insertCustomView(view);
    else if (description)
    {
        if (templateName)
        {
            auto* wizard = new UIWizard;
            wizard->parseDescription(description);
            if (UView* built = wizard->createTemplateView(templateName, this, nullptr))
            {
                alert->insertCustomView(built);
                built->release();
            }
            wizard->release();
        }
    }
    else if (templateName)
    {
        auto* value = static_cast<UStringValue*>(findValue("message"));
        if (!value)
            value = newStringValue(this, 0, "message");
        if (value)
            value->setString(message);
        if (UView* built = UIWizard::instance()->createTemplateView(templateName, this, nullptr))
        {
            alert->adoptTemplateView(built);
            built->release();
        }
    }
    alert->setSizeLimits(URect(alert->getWidth(), alert->getHeight(), 0x7FFFFFFF, 0x7FFFFFFF));

    const bool busy = UController::isBusyCursor();
    if (busy)
        UController::setBusyCursor(false);
    UAlert* running = alert;
    UAlert::runAlert(running, result);  // releases the alert
    alert = nullptr;
    if (busy)
        UController::setBusyCursor(true);
    return *result;
}

int32 UCustomAlert::run(const char* message, const char* button1, const char* button2, const char* button3,
                        bool* dontShowAgain)
{
    int32 result = 0;
    return run(&result, message, button1, button2, button3, dontShowAgain);
}

int32 UCustomAlert::run(const char* message, const char* button1, const char* button2, const char* button3)
{
    return run(message, button1, button2, button3, nullptr);
}
