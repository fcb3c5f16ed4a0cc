#include "gui/controls/UStringList.h"

#include <cstring>

#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UStringValue.h"

namespace {

constexpr int32 kListRowHeight = 16;
constexpr int32 kListTextMargin = 4;

}  // namespace

CmObject* UStringList::clone() const
{
    return nullptr;
}

UStringList::UStringList(const URect& frame, int32 style, UValue* value)
    : UMatrixView(frame, style, value, kListRowHeight)
{
    setRowCount(getRowCount());
}

UStringList::~UStringList() = default;

UStringListValue* UStringList::getList() const
{
    UValue* value = getValue();
    return value && value->isKindOf("UStringListValue") ? static_cast<UStringListValue*>(value) : nullptr;
}

int32 UStringList::getRowCount() const
{
    UStringListValue* list = getList();
    return list ? list->countStrings() : 0;
}

const char* UStringList::getRowText(int32 row) const
{
    UStringListValue* list = getList();
    const char* text = list && row >= 0 && row < list->countStrings() ? list->getStringAt(row) : nullptr;
    return text ? text : "";
}

void UStringList::update(CmObject* subject, int32 code)
{
    // A list that changed its length starts without a selection.
    if (subject == getValue() && code == 1 && getRowCount() != UMatrixView::getRowCount())
        setRowCount(getRowCount());
    UMatrixView::update(subject, code);
}

bool UStringList::draw(const URect&)
{
    UDrawPort port(this);
    UScheme* scheme = getScheme();
    const UColor back = scheme ? scheme->getColor(UScheme::kListBack) : UColor(1);
    const UColor fore = scheme ? scheme->getColor(UScheme::kListFore) : UColor(0);
    const UColor selectBack = scheme ? scheme->getColor(UScheme::kListSelect) : UColor(0);
    const UColor selectFore = scheme ? scheme->getColor(UScheme::kListSelectText) : UColor(1);
    port.setBrush(UBrush(back));
    port.fillRect(URect(0, 0, getWidth(), getHeight()));
    UFont font = scheme ? scheme->getFont(UScheme::kListFont) : UFont();
    font.setMode(0);
    for (int32 row = 0; row < getRowCount(); ++row)
    {
        const URect rect = getRowRect(row);
        const char* text = getRowText(row);
        if (std::strcmp(text, UScheme::kSeparatorTitle) == 0)
        {
            port.setPen(UPen(fore));
            const int32 middle = (rect.top + rect.bottom) / 2;
            port.moveTo(UPoint(rect.left + 2, middle));
            port.lineTo(UPoint(rect.right - 2, middle));
            continue;
        }
        if (isRowSelected(row))
        {
            port.setBrush(UBrush(selectBack));
            port.fillRect(rect);
        }
        font.setColor(isRowSelected(row) ? selectFore : fore);
        port.setFont(font);
        port.drawString(text, rect, UDrawDevice::kAlignLeft, kListTextMargin);
    }
    if ((getStyle() & kPopupListStyle) == kPopupListStyle)
    {
        port.setPen(UPen(fore));
        port.drawRect(URect(0, 0, getWidth(), getHeight()));
    }
    return true;
}
