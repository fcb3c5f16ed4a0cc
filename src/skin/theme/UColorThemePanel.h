#pragma once
#include "gui/values/UValueContainer.h"
#include "gui/views/UPanel.h"
#include "skin/ISkinDependent.h"

class UColorThemeView;
class UControl;

// The colour theme editor's window, "Color Theme": the current theme's
// view (UColorThemeView) above a "Close" button. It closes itself when the
// button is pressed and when the skin changes. Opened by the theme manager
// (UColorThemeManager::openPanel), one at a time. Main thread.
class UColorThemePanel : public UPanel, public ISkinDependent
{
public:
    static constexpr const char* kClassName = "UColorThemePanel";
    static constexpr int32 kWidth = 400;
    static constexpr int32 kHeight = 300;
    static constexpr uint32 kStyle = 12499;
    // The tag of the close button's value.
    static constexpr int32 kCloseTag = 0;

    UColorThemePanel();
    UColorThemePanel(const UColorThemePanel&) = delete;
    UColorThemePanel& operator=(const UColorThemePanel&) = delete;
    ~UColorThemePanel() override;

    const char* getClassName() const override { return kClassName; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    UColorThemeView* getThemeView() const { return themeView; }
    UControl* getCloseButton() const { return closeButton; }

    // The close button's value: a non-zero value closes the panel.
    void update(CmObject* changedObject, int32 message) override;
    void skinChanged() override;

private:
    UValueContainer values;
    UColorThemeView* themeView = nullptr;
    UControl* closeButton = nullptr;
};
