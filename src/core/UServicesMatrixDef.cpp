/*
 * Fills, draws and reacts for a table of services whose rows are component descriptions collected
 * once from the service manager. Every per-row method goes through getDescription and gives up on
 * a null description, so a row without one shows nothing and ignores clicks. Display texts come
 * from getCellText alone, which both drawCell and the width measurement in createServicesView use.
 * Clicks and link tests read the stored addresses instead, prefix included. The column numbers 0
 * to 7 are shared by the title table, the switches and the drawing code and must change together.
 */
#include "core/UServicesMatrixDef.h"

#include <algorithm>

#include "core/FComponentDescription.h"
#include "core/FServiceManager.h"
#include "frame/GHTMLBrowser.h"
#include "frame/UTranslatableString.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/URect.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixClient.h"
#include "gui/layout/UMatrixView.h"
#include "gui/views/UAlert.h"
#include "io/FPath.h"

namespace {

// The position in this table is the column number used by the switches below, so a title that
// moves needs its case labels moved too.
UTranslatableString kColumnTitles[UServicesMatrixDef::kColumnCount] = {
    UTranslatableString("Active"),  UTranslatableString("Name"),    UTranslatableString("Vendor"),
    UTranslatableString("File"),    UTranslatableString("Path"),    UTranslatableString("Website"),
    UTranslatableString("Contact"), UTranslatableString("Version"),
};
UTranslatableString kTextFailedToInitialize("The Component failed to initialize!");

constexpr const char* kWebPrefix = "http://";
constexpr const char* kMailPrefix = "mailto:";

// The text without the prefix, compared over the prefix's length.
const char* withoutPrefix(const char* text, const char* prefix)
{
    const FString value(text ? text : "");
    const int32 length = FString(prefix).length();
    if (value.length() >= length && value.compareN(prefix, length, 1) == 0)
        return text + length;
    return text ? text : "";
}

GHTMLBrowser* browser()
{
    return GHTMLBrowser::getBrowser();
}

}  // namespace

UServicesMatrixDef::UServicesMatrixDef() : descriptions(0, 10)
{
    // The array only lists descriptions that belong to the component registry, so it is told not
    // to own them before any are added.
    descriptions.setOwnership(0);
    if (FServiceManager* manager = FServiceManager::getInstance())
        manager->collectServices(descriptions);
}

UServicesMatrixDef::~UServicesMatrixDef() = default;

CmObject* UServicesMatrixDef::clone() const
{
    return new UServicesMatrixDef(*this);
}

FComponentDescription* UServicesMatrixDef::getDescription(int32 row) const
{
    return static_cast<FComponentDescription*>(descriptions.at(row));
}

const char* UServicesMatrixDef::getColumnTitle(int32 column)
{
    return column >= 0 && column < kColumnCount ? kColumnTitles[column].getText() : "";
}

void UServicesMatrixDef::getCellText(int32 column, int32 row, FString& text) const
{
    // Cleared first, so that a missing row, column 0 and unknown columns all leave an empty text
    // instead of what the caller's string held before.
    text = "";
    FComponentDescription* description = getDescription(row);
    if (!description)
        return;
    switch (column) {
    case 1:
        text = description->getName();
        break;
    case 2:
        text = description->getVendor();
        break;
    case 3:
        text = description->getFileName();
        break;
    case 4:
        if (FPath* path = description->getPath()) {
            path->getDirectory(text);
            // The length check keeps an empty folder from being read at index -1. "/a/b/" becomes
            // "/a/b", and a lone "/" becomes empty.
            const int32 length = text.length();
            if (length > 0 && text.text()[length - 1] == '/')
                text.remove(length - 1);
        }
        break;
    case 5:
        text = withoutPrefix(description->getUrl(), kWebPrefix);
        break;
    case 6:
        text = withoutPrefix(description->getEmail(), kMailPrefix);
        break;
    case 7:
        text = description->getVersion();
        break;
    default:
        break;
    }
}

bool UServicesMatrixDef::onCellAction(const URect&, int32 column, int32 row, bool byKeyboard)
{
    FComponentDescription* description = getDescription(row);
    // Keyboard actions stop here, so moving through the table by key neither switches a service
    // nor opens a link.
    if (!description || byKeyboard)
        return false;
    FServiceManager* manager = FServiceManager::getInstance();
    switch (column) {
    case 0: {
        // The flag is flipped before the manager is asked and put back when the manager is missing
        // or refuses. Example: an inactive service that fails to start goes false, true, alert,
        // false.
        const bool available = !description->isAvailable();
        description->setAvailable(available);
        if (!available) {
            if (!manager || !manager->deactivateService(description->getClassID()))
                description->setAvailable(true);
        } else if (!manager || !manager->activateService(description->getClassID())) {
            UAlert::show(kTextFailedToInitialize.getText());
            description->setAvailable(false);
        }
        // Saving comes after a possible rollback, so what is stored is the state that really took
        // effect, not the one that was attempted. The redraw follows for the same reason.
        if (manager)
            manager->saveAvailability();
        if (UMatrixView* view = getMatrixView())
            view->redrawRow(row);
        break;
    }
    case 5: {
        // The full address is tested and opened, not the shortened text that the cell shows.
        const char* url = description->getUrl();
        if (browser() && GHTMLBrowser::isValidURL(url))
            browser()->openURL(url);
        break;
    }
    case 6: {
        const char* address = description->getEmail();
        if (browser() && GHTMLBrowser::isValidMailAddress(address))
            browser()->mailTo(address, description->getName());
        break;
    }
    default:
        break;
    }
    return false;
}

void UServicesMatrixDef::setMatrixView(UMatrixView* view)
{
    // The view gets its row count from the descriptions gathered at construction; a null view,
    // which detaches the definition, has nothing to be told.
    if (view)
        view->setRowCount(countRows());
    UMatrixDef::setMatrixView(view);
}

bool UServicesMatrixDef::isLinkCell(int32 column, int32 row) const
{
    FComponentDescription* description = getDescription(row);
    if (!description)
        return false;
    if (column == 5)
        return GHTMLBrowser::isValidURL(description->getUrl());
    if (column == 6)
        return GHTMLBrowser::isValidMailAddress(description->getEmail());
    return false;
}

bool UServicesMatrixDef::drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row)
{
    FComponentDescription* description = getDescription(row);
    UMatrixView* view = getMatrixView();
    // Without a view the global scheme is used. With no scheme at all the cell stays unpainted,
    // yet the answer is still true.
    UScheme* scheme = view ? view->getScheme() : UScheme::getScheme();
    if (!description || !scheme)
        return true;
    UFont list(scheme->getFont(UScheme::kListFont));
    // The colour is taken from the port's current font before that font is replaced; after setFont
    // it could no longer be read from there.
    list.setColor(port.getFont().getColor());
    port.setFont(list);
    if (column == 0) {
        const bool available = description->isAvailable();
        scheme->drawBevel(port, cell, !available);
        // Shrinking the cell by one on each side keeps the fill from covering the bevel: a cell
        // from 0 to 20 is filled from 1 to 19.
        URect inner(cell);
        inner.left += 1;
        inner.top += 1;
        inner.right -= 1;
        inner.bottom -= 1;
        port.setBrush(view ? view->getClient()->getBackColor() : UBrush(UColor(UColor::kWhite)));
        port.fillRect(inner);
        if (available)
            scheme->drawCheckMark(port, inner, UColor(UColor::kBlack));
        return true;
    }
    if ((column == 5 || column == 6) && isLinkCell(column, row)) {
        UFont link(list);
        link.setStyle(UFont::kUnderline);
        // In a selected row the link keeps the list colour taken from the port and is marked by
        // its underline only.
        if (!(view && view->isRowSelected(row)))
            link.setColor(scheme->getColor(UScheme::kHyperlink));
        port.setFont(link);
    }
    FString text;
    getCellText(column, row, text);
    port.drawString(text.text(), cell, 1, 2);
    return true;
}

bool UServicesMatrixDef::onMouseOverCell(int32 column, int32 row)
{
    UMatrixView* view = getMatrixView();
    if (!view)
        return false;
    view->getClient()->setCursor(isLinkCell(column, row) ? kLinkCursor : -1);
    return true;
}

UMatrixView* FServiceManager::createServicesView(const URect& frame)
{
    auto* definition = new UServicesMatrixDef;
    // With no rows there is no view to hand the definition to, so it is released here and the
    // caller gets null.
    if (definition->countRows() == 0) {
        definition->release();
        return nullptr;
    }
    UScheme* scheme = UScheme::getScheme();
    auto* columns = new UColumnList(UColumnList::kMove | UColumnList::kSize);
    FString text;
    for (int32 column = 0; column < UServicesMatrixDef::kColumnCount; ++column) {
        int32 width = 0;
        // Column 0 has no cell text, so its title is measured. The other columns take their widest
        // cell text, without regard to the title: a widest text of 120 gives 128, and a column of
        // empty texts gives 8.
        if (scheme && column == 0) {
            width = UFont::getStringWidth(scheme->getFont(UScheme::kDataFont),
                                          UServicesMatrixDef::getColumnTitle(0)) + 8;
        } else if (scheme) {
            for (int32 row = 0; row < definition->countRows(); ++row) {
                definition->getCellText(column, row, text);
                width = std::max(width, UFont::getStringWidth(scheme->getFont(UScheme::kListFont), text.text()));
            }
            width += 8;
        }
        // Without a scheme nothing was measured and the width is still 0; the minimum of 1 keeps
        // the column from having no width.
        columns->addColumn(std::max(width, 1), UServicesMatrixDef::getColumnTitle(column), -1, 0);
    }
    auto* view = new UMatrixView(frame, 0x6001B, definition, columns, 16, 0);
    view->setSizeMode(0xF00);
    return view;
}
