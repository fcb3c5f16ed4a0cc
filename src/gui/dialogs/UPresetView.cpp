#include "gui/dialogs/UPresetView.h"

#include "archive/FPresetPool.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UControl.h"
#include "gui/dialogs/UPresetListValue.h"
#include "gui/dialogs/UPresetOptionMenu.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UFrame.h"

namespace {

UTranslatableString textPresets("Presets");
UTranslatableString textStore("Store");
UTranslatableString textRemove("Remove");

// Widths of the row layout's menu and buttons, and of the column layout.
constexpr int32 kRowMenuWidth = 88;
constexpr int32 kRowButtonWidth = 78;
constexpr int32 kColumnWidth = 100;
// The menu's own style bit 0x20 besides the pop-down every preset menu has.
constexpr int32 kMenuStyle = 0x10020;

struct Metrics
{
    int32 margin = 0;
    int32 buttonHeight = 0;
    int32 fieldHeight = 0;
};

Metrics metricsOf(const UScheme* scheme)
{
    Metrics metrics;
    if (scheme)
    {
        metrics.margin = scheme->getMetric(UScheme::kMargin);
        metrics.buttonHeight = scheme->getMetric(UScheme::kButtonHeight);
        metrics.fieldHeight = scheme->getMetric(UScheme::kDataFieldHeight);
    }
    return metrics;
}

}  // namespace

URect UPresetView::getViewRect(const UPoint& origin, bool row)
{
    const Metrics m = metricsOf(UScheme::getDefaultScheme());
    const int32 width = row ? 4 * m.margin + 248 : kColumnWidth;
    const int32 height = row ? m.buttonHeight + m.margin + 20
                                   : m.fieldHeight + 2 * m.buttonHeight + m.margin + 34;
    return URect(origin.h, origin.v, origin.h + width, origin.v + height);
}

UPresetView::UPresetView(const UPoint& origin, UPresetListValue* value, bool row)
    : UView(getViewRect(origin, row)), rowLayout(row)
{
    buildContents(value);
}

UPresetView::UPresetView(const UPoint& origin, CmObject* edited, const char* listName, bool row)
    : UView(getViewRect(origin, row)), rowLayout(row)
{
    FPresetList* list = FPresetPool::instance()->getList(listName, 0);
    auto* value = new UPresetListValue(edited, list, int16(0));
    buildContents(value);
    value->release();
}

UPresetView::~UPresetView() = default;

CmObject* UPresetView::clone() const
{
    UValue* value = presetMenu ? presetMenu->getValue() : nullptr;
    auto* presets = value && value->isKindOf("UPresetListValue") ? static_cast<UPresetListValue*>(value) : nullptr;
    const URect& place = getFrame();
    return new UPresetView(UPoint(place.left, place.top), presets, rowLayout);
}

void UPresetView::buildContents(UPresetListValue* value)
{
    const int32 width = getFrame().getWidth();
    const int32 height = getFrame().getHeight();
    auto* group = new UFrame(URect(0, 0, width, height), UFrame::kGroupFrame, UScheme::kButtonHilight,
                             textPresets.getText());
    addSubView(group);

    UScheme* scheme = getScheme();
    const Metrics m = metricsOf(scheme);
    URect menuRect;
    URect storeRect;
    URect removeRect;
    if (rowLayout)
    {
        menuRect = URect(m.margin, 0, m.margin + kRowMenuWidth, m.buttonHeight);
        storeRect = menuRect;
        storeRect.offset(m.margin + kRowMenuWidth, 0);
        storeRect.right = storeRect.left + kRowButtonWidth;
        removeRect = storeRect;
        removeRect.offset(m.margin + kRowButtonWidth, 0);
    }
    else
    {
        URect inner(0, 0, width, height);
        inner.inset(m.margin, m.margin);
        removeRect = URect(inner.left, inner.bottom - m.buttonHeight, inner.right, inner.bottom);
        storeRect = removeRect;
        storeRect.offset(0, -(m.buttonHeight + m.margin));
        menuRect = storeRect;
        menuRect.offset(0, -(m.fieldHeight + m.margin));
        menuRect.bottom = menuRect.top + m.fieldHeight;
    }

    presetMenu = new UPresetOptionMenu(menuRect, kMenuStyle, value);
    group->addSubView(presetMenu);

    auto addButton = [&](const URect& rect, const char* title, int32 tag) {
        UControl* button = scheme ? scheme->createControl(UScheme::kTextButton, rect, 0, nullptr, title) : nullptr;
        if (!button)
            return;
        button->setController(this, tag);
        group->addSubView(button);
    };
    addButton(storeRect, textStore.getText(), kStoreTag);
    addButton(removeRect, textRemove.getText(), kRemoveTag);
}

void UPresetView::update(CmObject* changedObject, int32)
{
    if (!changedObject || !changedObject->isKindOf("UValue") || !presetMenu)
        return;
    auto* button = static_cast<UValue*>(changedObject);
    if (button->getValue() == 0)
        return;
    UValue* value = presetMenu->getValue();
    if (!value || !value->isKindOf("UPresetListValue"))
        return;
    auto* presets = static_cast<UPresetListValue*>(value);
    if (button->getTag() == kStoreTag)
        presets->storePreset(nullptr);
    else if (button->getTag() == kRemoveTag)
        presets->removePreset();
}
