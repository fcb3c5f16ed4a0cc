// The controls the preferences build for the editor's pages.
#include "core/FInitializer.h"
#include "frame/GPreference.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/UPasswordDisplay.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UValueBox.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UFrame.h"
#include "gui/values/UValue.h"
#include "gui/views/ULanguageInfo.h"

namespace {

UTranslatableString kTextMin("min");
UTranslatableString kTextMax("max");

// Scheme metrics, fonts and colours the page controls use.
constexpr int32 kMarginMetric = 0;
constexpr int32 kButtonHeightMetric = 1;
constexpr int32 kButtonWidthMetric = 2;
constexpr int32 kCheckBoxHeightMetric = 9;
constexpr int32 kTinyLabelFont = 3;
constexpr int32 kLabelColor = 20;

constexpr int32 kDefaultLabelWidth = 80;
constexpr int32 kDoubleByteLabelWidth = 120;

int32 labelWidth = kDefaultLabelWidth;

// Double-byte languages need wider fields for the same words.
bool chooseLabelWidth()
{
    labelWidth = isDoubleByteLanguage(ULanguageInfo::getLanguage()) ? kDoubleByteLabelWidth : kDefaultLabelWidth;
    return true;
}

FInitializer labelWidthInitializer(chooseLabelWidth, "GPreferenceValue", nullptr);

UScheme* currentScheme()
{
    return UScheme::getScheme();
}

int32 metric(int32 id, int32 fallback)
{
    UScheme* current = currentScheme();
    return current ? current->getMetric(id) : fallback;
}

URect withHeight(const URect& frame, int32 height)
{
    return URect(frame.left, frame.top, frame.right, frame.top + height);
}

}  // namespace

int32 GPreferenceValue::getLabelWidth()
{
    return labelWidth;
}

void GPreferenceValue::setLabelWidth(int32 width)
{
    labelWidth = width;
}

UView* GPreferenceValue::createView(const URect& frame)
{
    prepareEditValue();
    if (!editValue)
        return nullptr;
    const char* title = getName().text();
    const int32 L = labelWidth;
    UView* view = nullptr;
    switch (kind)
    {
    case kOnOff:
        view = new UCheckBox(withHeight(frame, metric(kCheckBoxHeightMetric, 16)), editValue, title);
        break;
    case kText:
        view = new UTextEdit(frame, 1, editValue, title, 2 * L);
        break;
    case kChoice:
        view = new UOptionMenu(frame, 0x10001, editValue, title, 2 * L);
        break;
    case kNumber:
        view = new UValueBox(frame, 1, editValue, title, L);
        break;
    case kRange:
        view = createRangeRow(frame);
        break;
    case kFramedSlider:
        view = createFramedSlider(frame);
        break;
    case kAction:
        if (UScheme* current = currentScheme())
        {
            URect rect(frame.left, frame.top, frame.left + metric(kButtonWidthMetric, 80),
                       frame.top + metric(kButtonHeightMetric, 20));
            UControl* button = current->createControl(UScheme::kTextButton, rect, 0, editValue, title);
            if (button)
            {
                button->setSizeMode(0x100);
                button->sizeToContent(0, 0);
            }
            view = button;
        }
        break;
    case kPassword:
        view = new UPasswordDisplay(frame, 1, editValue, title, 2 * L);
        break;
    default:
        break;
    }
    if (view && !unit.isEmpty() && (kind == kText || kind == kNumber || kind == kPassword))
        static_cast<UTextDisplay*>(view)->setDisplayString(unit.text());
    return view;
}

UView* GPreferenceValue::createRangeRow(const URect& frame)
{
    const int32 L = labelWidth;
    const int32 height = frame.getHeight();
    auto* row = new UView(frame, nullptr);
    UFont labelFont;
    if (UScheme* current = currentScheme())
    {
        labelFont = current->getFont(kTinyLabelFont);
        labelFont.setColor(current->getColor(kLabelColor));
    }
    auto* minLabel = new ULabel(URect(0, 0, 20, height), kTextMin.getText(), 2, 1);
    minLabel->setFont(labelFont);
    row->addSubView(minLabel);
    const int32 sliderRight = 20 + 2 * L - 46;
    if (UScheme* current = currentScheme())
    {
        if (UControl* slider =
                current->createControl(UScheme::kSlider, URect(20, 0, sliderRight, height), 0x408, editValue, nullptr))
            row->addSubView(slider);
    }
    auto* maxLabel = new ULabel(URect(sliderRight + 3, 0, sliderRight + 23, height), kTextMax.getText(), 1, 1);
    maxLabel->setFont(labelFont);
    row->addSubView(maxLabel);
    const int32 nameLeft = sliderRight + 23 + 10;
    if (nameLeft < frame.getWidth())
        row->addSubView(new ULabel(URect(nameLeft, 0, frame.getWidth(), height), getName().text(), 1, 1));
    row->sizeToContent(0, 0);
    return row;
}

UView* GPreferenceValue::createFramedSlider(const URect& frame)
{
    const int32 m = metric(kMarginMetric, 8);
    const int32 height = frame.getHeight();
    auto* box = new UFrame(URect(0, 0, frame.getWidth(), height), 3, getName().text());
    if (UScheme* current = currentScheme())
    {
        if (UControl* slider = current->createControl(
                UScheme::kSlider, URect(m, m, m + 2 * labelWidth, m + height), 0x408, editValue, nullptr))
            box->addSubView(slider);
    }
    box->addSubView(new UTextDisplay(URect(m, m + height, m + 2 * labelWidth, m + 2 * height), 0x202, editValue,
                                     nullptr, -1));
    box->sizeToContent(m, 0);
    auto* holder = new UView(frame, nullptr);
    holder->addSubView(box);
    holder->sizeToContent(0, 0);
    return holder;
}

UView* GPrefBoolValue::createView(const URect& frame)
{
    if (target && getValue())
        getValue()->setValue(*target ? 1 : 0);
    return GPreferenceValue::createView(frame);
}
