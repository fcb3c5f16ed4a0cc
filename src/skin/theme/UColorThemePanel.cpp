/*
 * Builds the editor window around a theme view and a close button and decides when it closes. The
 * constructor lays both out from the scheme's metrics. The button works through a value that
 * reports to the panel, so a press arrives in update, which closes the window just as a skin
 * change does.
 */
#include "skin/theme/UColorThemePanel.h"

#include <cstring>

#include "frame/UTranslatableString.h"
#include "gui/controls/UControl.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "skin/theme/UColorThemeManager.h"
#include "skin/theme/UColorThemeView.h"

namespace {

UTranslatableString textPanelTitle("Color Theme");
UTranslatableString textCloseButton("Close");

constexpr int32 kNoLimit = 0x7FFFFFFF;

}  // namespace

UColorThemePanel::UColorThemePanel()
    : UPanel(URect(0, 0, kWidth, kHeight), kStyle, textPanelTitle.getText())
{
    // Without a scheme the metrics are 0 and no button is made, so the view fills the whole
    // window.
    UScheme* scheme = UScheme::getDefaultScheme();
    const int32 margin = scheme ? scheme->getMetric(0) : 0;
    const int32 buttonWidth = scheme ? scheme->getMetric(2) : 0;
    const int32 buttonHeight = scheme ? scheme->getMetric(1) : 0;

    // With a margin of 10 and a button height of 20 the view is (0, 0, 400, 270), inset to (10,
    // 10, 390, 260). The button then spans 270 to 290, which leaves a margin of 10 below it.
    URect viewRect(0, 0, kWidth, kHeight - buttonHeight - margin);
    viewRect.inset(margin, margin);
    UColorThemeManager* manager = UColorThemeManager::instance();
    themeView = new UColorThemeView(viewRect, manager ? manager->getCurrentTheme() : nullptr);
    themeView->setSizeMode(kAttachAll);
    addSubView(themeView);

    if (scheme)
    {
        // The value is made first because the control is created on it.
        UValue* close = values.newValue(this, kCloseTag, "close");
        const URect buttonRect(viewRect.right - buttonWidth, viewRect.bottom + margin, viewRect.right,
                               viewRect.bottom + margin + buttonHeight);
        closeButton = scheme->createControl(UScheme::kTextButton, buttonRect, 0, close, textCloseButton.getText());
        if (closeButton)
        {
            closeButton->setSizeMode(kAttachRight | kAttachBottom);
            addSubView(closeButton);
        }
    }
    // The opening size is also the smallest, so the layout never has to shrink below it.
    setSizeLimits(URect(kWidth, kHeight, kNoLimit, kNoLimit));
}

UColorThemePanel::~UColorThemePanel() = default;

bool UColorThemePanel::isA(const char* name) const
{
    return name && std::strcmp(name, kClassName) == 0;
}

bool UColorThemePanel::isKindOf(const char* name) const
{
    return UColorThemePanel::isA(name) || UPanel::isKindOf(name);
}

CmObject* UColorThemePanel::clone() const
{
    return nullptr;
}

void UColorThemePanel::update(CmObject* changedObject, int32 message)
{
    if (changedObject && changedObject->isKindOf("UValue"))
    {
        auto* value = static_cast<UValue*>(changedObject);
        // A change back to zero closes nothing, yet it is still handled here and not passed to the
        // base.
        if (value->getTag() == kCloseTag && value->getValue() != 0)
            postClose(this);
        return;
    }
    UPanel::update(changedObject, message);
}

void UColorThemePanel::skinChanged()
{
    postClose(this);
}
