#pragma once
// Alerts on the headless window system: windows with their handlers, a
// default and a dialog colour scheme, an empty answer script and the default
// answer 1, all put back after the test.
#include "WindowEventsTestSupport.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UAlert.h"
#include "gui/views/UDialog.h"
#include "gui/views/UThreadUI.h"
#include "platform/window/UserAttention.h"

class AlertFixture : public HandledWindowFixture
{
protected:
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        savedDefaultScheme = UScheme::getDefaultScheme();
        savedCurrentScheme = UScheme::getCurrentScheme();
        scheme = new UScheme;
        scheme->loadDefaults();
        UScheme::setDefaultScheme(scheme);
        UDialog::setDialogScheme(scheme);
        UAlert::clearScript();
        savedAnswer = UAlert::getDefaultAnswer();
        UAlert::setDefaultAnswer(1);
        UThreadUI::acceptRequests();
        tp::resetUserAttention();
    }
    void TearDown() override
    {
        UAlert::clearScript();
        UAlert::setDefaultAnswer(savedAnswer);
        UAlert::useStandardAlerts = true;
        UThreadUI::acceptRequests();
        HandledWindowFixture::TearDown();
        UDialog::setDialogScheme(nullptr);
        UScheme::setDefaultScheme(savedDefaultScheme);
        UScheme::setCurrentScheme(savedCurrentScheme);
        scheme->release();
    }

    int32 metric(const char* key) const { return scheme->getMetric(UScheme::getMetricId(key)); }

    UScheme* scheme = nullptr;
    UScheme* savedDefaultScheme = nullptr;
    UScheme* savedCurrentScheme = nullptr;
    int32 savedAnswer = 1;
};
