#include "core/UServicesMatrixDef.h"

#include "core/FComponentDescription.h"
#include "core/FServiceManager.h"
#include "frame/GHTMLBrowser.h"
#include "frame/UTranslatableString.h"
#include "gui/graphics/URect.h"
#include "gui/views/UAlert.h"
#include "io/FPath.h"

namespace {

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
    if (!description || byKeyboard)
        return false;
    FServiceManager* manager = FServiceManager::getInstance();
    switch (column) {
    case 0: {
        const bool available = !description->isAvailable();
        description->setAvailable(available);
        if (!available) {
            if (!manager || !manager->deactivateService(description->getClassID()))
                description->setAvailable(true);
        } else if (!manager || !manager->activateService(description->getClassID())) {
            UAlert::show(kTextFailedToInitialize.getText());
            description->setAvailable(false);
        }
        if (manager)
            manager->saveAvailability();
        // TODO: redraw the row (UMatrixView::redrawRow) once matrix views exist.
        break;
    }
    case 5: {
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
    // TODO: tell the view the row count (UMatrixView::setRowCount) once
    // matrix views exist.
    UMatrixDef::setMatrixView(view);
}
