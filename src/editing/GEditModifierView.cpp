#include "editing/GEditModifierView.h"

#include "editing/GEditModifiers.h"
#include "editing/PToolActionDef.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/USeparatorView.h"
#include "gui/controls/UTextButton.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/controls/UTextView.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UFrame.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UValue.h"
#include "gui/views/UAlert.h"
#include "gui/views/UWindow.h"

CM_REGISTER_CLASS(GEditModifierView, UView, 1);

namespace {

UTranslatableString kModifierPageCategories("Categories");
UTranslatableString kModifierPageAction("Action");
UTranslatableString kModifierPageModifiers("Modifiers");
UTranslatableString kModifierPageAssign("Assign");
UTranslatableString kModifierPageHint("Press the 'Assign' Button while Holding Down Modifier Keys");
UTranslatableString kModifierPageUsedBy("This modifier combination is used by %s.\nDo you want to overwrite it?");
UTranslatableString kModifierPageOverwrite("Overwrite");

constexpr int32 kModifierListWidth = 150;
constexpr uint32 kModifierCategoryListStyle = 0x380012;
constexpr uint64 kModifierTableStyle = 0x38001A;
constexpr int32 kModifierTableHeaderHeight = 16;
constexpr int32 kActionColumnWidth = 150;
constexpr int32 kModifierColumnWidth = 80;
constexpr int32 kModifierColumnMinimum = 20;

int32 modifierPageMetric(UScheme* scheme, int32 id)
{
    return scheme ? scheme->getMetric(id) : 0;
}

const char* translatedActionName(const char* text)
{
    UTranslator* translator = UTranslator::instance();
    const char* result = translator ? translator->lookup(text) : text;
    return result ? result : "";
}

}  // namespace

CmObject* GEditModifierView::clone() const
{
    return nullptr;  // bound to one working copy of one preference
}

GEditModifierView::GEditModifierView() = default;

GEditModifierView::GEditModifierView(const URect& frame, GEditModifierPool* edited)
    : UView(frame, nullptr), pool(edited)
{
    setSizeMode(0xF00);
    UScheme* scheme = getScheme();
    const int32 m = modifierPageMetric(scheme, UScheme::kMargin);
    const int32 bh = modifierPageMetric(scheme, UScheme::kButtonHeight);
    const int32 dh = modifierPageMetric(scheme, UScheme::kDataFieldHeight);
    const int32 W = getWidth();
    const int32 H = getHeight();
    const int32 listBottom = (H / 4) * 3;

    categoryList = new UStringList(URect(m, m, m + kModifierListWidth, listBottom), kModifierCategoryListStyle, 0, 0, kModifierPageCategories.getText());
    categoryList->setSizeMode(0xB00);
    if (pool)
        for (int32 index = 0; index < pool->countCategories(); ++index)
            categoryList->addString(pool->getCategoryAt(index)->getName());
    addSubView(categoryList);
    if (categoryList->getStringCount() > 0)
        categoryList->setSelection(0);
    // Only now: the first selection needs no answer from the page.
    categoryList->setController(this, kCategoryTag);

    actionDef = new PToolActionDef;
    auto* columns = new UColumnList;
    columns->addColumn(kActionColumnWidth, kModifierPageAction.getText(), kModifierColumnMinimum, 0);
    columns->addColumn(kModifierColumnWidth, kModifierPageModifiers.getText(), kModifierColumnMinimum, 0);
    actionDef->incRef();  // the page keeps its own
    actionTable = new UMatrixView(URect(m + kModifierListWidth, m, W - m, listBottom), kModifierTableStyle, actionDef, columns,
                                  kModifierTableHeaderHeight, 0);
    actionTable->setSizeMode(actionTable->getSizeMode() | 0x400);
    addSubView(actionTable);

    const int32 tableWidth = W - 2 * m - kModifierListWidth;
    auto* separator = new USeparatorView(categoryList, actionTable, 0, nullptr);
    separator->setFirstMinimum(tableWidth / 6);
    separator->setSecondMinimum(tableWidth / 4);
    addSubView(separator);

    const URect heldFrame(m, listBottom + m, m + kModifierListWidth, listBottom + m + dh);
    heldDisplay = new UTextDisplay(heldFrame, 3, nullptr, "", 0);
    heldDisplay->setSizeMode(0x800);
    addSubView(heldDisplay);

    const int32 buttonTop = heldFrame.bottom + m;
    auto* assign = new UTextButton(URect(m, buttonTop, m + kModifierListWidth, buttonTop + bh), 0, nullptr,
                                   kModifierPageAssign.getText());
    assign->setController(this, kAssignTag);
    assign->setSizeMode(0x800);
    addSubView(assign);

    auto* hintBox = new UFrame(URect(heldFrame.right + m, heldFrame.top, W - m, buttonTop + bh), 3, nullptr);
    hintBox->setSizeMode(0xD00);
    addSubView(hintBox);
    auto* hint = new UTextView(URect(m, m, hintBox->getWidth(), hintBox->getHeight() - m), kModifierPageHint.getText(), 1,
                               nullptr);
    if (scheme)
        hint->setFont(scheme->getFont(0));
    hint->setSizeMode(0xF00);
    hintBox->addSubView(hint);

    update(&categoryList->getSelectionValue(), 1);
}

GEditModifierView::~GEditModifierView()
{
    if (actionDef)
        actionDef->release();
}

GEditModifiers* GEditModifierView::getShownCategory() const
{
    return actionDef ? actionDef->getCategory() : nullptr;
}

void GEditModifierView::update(CmObject* subject, int32 message)
{
    if (!subject)
        return;
    if (!subject->isKindOf("UValue")) {
        // The preference reset the working copy.
        if (subject == pool && actionTable)
            actionTable->redrawVisible();
        else
            UView::update(subject, message);
        return;
    }
    auto* value = static_cast<UValue*>(subject);
    const int32 index = value->getValue();
    if (index < 0)
        return;
    if (value->getTag() == kCategoryTag)
        showCategory(index);
    else if (value->getTag() == kAssignTag)
        assignHeldModifiers();
}

void GEditModifierView::showCategory(int32 index)
{
    if (!actionTable || !actionDef)
        return;
    GEditModifiers* category = nullptr;
    if (pool && categoryList && index >= 0 && index < categoryList->getStringCount())
        category = pool->findCategory(categoryList->getString(index).text());
    actionDef->setCategory(category);
    UWindow::DrawingDeferrer deferrer(static_cast<UView*>(actionTable));
    actionTable->invalidate(actionTable->getBounds());
    actionTable->setRowCount(category ? category->countActions() : 0);
    actionTable->selectRow(0);
}

void GEditModifierView::assignHeldModifiers()
{
    GEditModifiers* category = getShownCategory();
    if (!category || !actionTable)
        return;
    const int32 row = actionTable->getSelection().findFirstSet();
    if (row < 0 || row >= category->countActions())
        return;
    if (heldModifiers != 0) {
        const int32 count = category->countActions();
        for (int32 other = 0; other < count; ++other) {
            if (other == row || category->getModifiersAt(other) != heldModifiers)
                continue;
            // Only the one "%s" is replaced: neither a translation nor the
            // action's name is ever read as a format.
            FString message(kModifierPageUsedBy.getText());
            const int32 at = message.findText("%s");
            if (at >= 0)
                message.replace(at, 2, translatedActionName(category->getActionName(other)));
            if (UAlert::show(message.text(), kModifierPageOverwrite.getText(), kTextCancel.getText()) != 1)
                return;
            category->setModifiersAt(other, 0);
            actionTable->redrawRow(other);
            break;
        }
    }
    category->setModifiersAt(row, heldModifiers);
    actionTable->redrawRow(row);
}

void GEditModifierView::onIdle(int64 ticks)
{
    UView::onIdle(ticks);
    const int32 held = UController::getKeyModifiers();
    if (held == heldModifiers)
        return;
    heldModifiers = held;
    if (heldDisplay)
        heldDisplay->setText(held ? PToolActionDef::getModifierDisplayText(held).text() : "");
}

bool GEditModifierView::attached(UView* newParent)
{
    setMouseTracking(true);
    return UView::attached(newParent);
}

bool GEditModifierView::detached(UView* oldParent)
{
    setMouseTracking(false);
    return UView::detached(oldParent);
}
