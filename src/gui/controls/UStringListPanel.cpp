/*
 * Implements the panel as a thin shell over a window and the list inside it, and registers its
 * factory with the host-class table at startup. The open method must come first, since it creates
 * both objects, and the other calls answer kNotInitialized, or a count of 0, until then. The close
 * notification ties the two lifetimes together by clearing both pointers.
 */
#include "gui/controls/UStringListPanel.h"

#include "core/FComponentText.h"
#include "core/FHostClasses.h"
#include "gui/controls/UStringList.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UDocWindow.h"

constinit const FUID IStringListPanel::iid(0xB7FB7C20, 0x9E0311D5, 0xBECC00A0, 0xC9A636BC);

namespace {

constexpr uint32 kPanelWindowStyle = 0xD2;
constexpr int32 kPanelSize = 500;
constexpr int32 kListStyle = 0x13;  // "hscroll", "vscroll", "border"

FUnknown* newStringListPanel()
{
    return static_cast<IStringListPanel*>(new UStringListPanel);
}

[[maybe_unused]] const bool panelOffered =
    (addStartupFunction([] { FHostClasses::addClass(IStringListPanel::iid, newStringListPanel); }), true);

}  // namespace

UStringListPanel::UStringListPanel() = default;

UStringListPanel::~UStringListPanel()
{
    if (!window)
        return;
    // Unsubscribing comes first so that the close below cannot call onWindowClosed on a panel that
    // is being destroyed.
    window->removeCloseNotification(this);
    if (!window->isVisible())
        window->close();
}

CmObject* UStringListPanel::clone() const
{
    return nullptr;
}

int32 UStringListPanel::queryInterface(const uint8* iid, void** obj)
{
    if (obj && iid && IStringListPanel::iid.equals(iid)) {
        // The caller receives a counted reference and must release it. The cast matters because
        // the interface is a second base, at its own address within the object.
        CmObject::addRef();
        *obj = static_cast<IStringListPanel*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 UStringListPanel::open(const char* title)
{
    // A second open leaves the existing window and its title alone; after the user closes the
    // window, open works again.
    if (window)
        return kResultFalse;
    const FString name = copyComponentText(title);
    window = new UDocWindow(URect(0, 0, kPanelSize, kPanelSize), kPanelWindowStyle, name.text());
    window->addCloseNotification(this);
    UScheme* scheme = window->getScheme();
    const int32 margin = scheme ? scheme->getMetric(UScheme::kMargin) : 0;
    list = new UStringList(URect(margin, margin, window->getWidth() - margin, window->getHeight() - margin),
                           kListStyle, 0, 0, nullptr);
    list->setSizeMode(UView::kAttachAll);
    window->addSubView(list);
    window->moveOnScreen();
    return kResultOk;
}

int32 UStringListPanel::setVisible(bool show)
{
    if (!window)
        return kNotInitialized;
    if (show)
        window->show();
    else
        window->hide();
    return kResultOk;
}

int32 UStringListPanel::addString(const char* text)
{
    if (!list)
        return kNotInitialized;
    // The temporary copy lives until the end of this statement, so its text stays valid throughout
    // the call.
    list->addString(copyComponentText(text).text());
    return kResultOk;
}

int32 UStringListPanel::removeAll()
{
    if (!list)
        return kNotInitialized;
    list->removeAll();
    return kResultOk;
}

int32 UStringListPanel::getCount()
{
    return list ? list->getStringCount() : 0;
}

void UStringListPanel::onWindowClosed(IWindow*)
{
    window = nullptr;
    list = nullptr;
}
