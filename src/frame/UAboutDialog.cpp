#include "frame/UAboutDialog.h"

#include <cstring>

#include "frame/UApplication.h"
#include "frame/UController.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UBitmapResource.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/bitmaps/UImage.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/layout/UWindowMover.h"
#include "gui/graphics/UDrawDevice.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UDesktop.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

namespace {

// The style bits a window without a picture changes.
constexpr uint32 kPlainStyleSet = 0xF0;
constexpr uint32 kPlainStyleCleared = 0x200 | 0x10000000;

}  // namespace

uint32 UAboutDialog::styleFor(bool isSplash, bool framed)
{
    if (framed)
        return isSplash ? 0xFFFFFFFEu : 0x280u;
    return 0x10008200u;
}

UAboutDialog::UAboutDialog(bool isSplash, const char* title, UBitmap* picture, bool framed)
    : UModalDialog(URect(0, 0, 0, 0), styleFor(isSplash, framed), title), splash(isSplash)
{
    build(picture);
}

UAboutDialog::UAboutDialog(bool isSplash, const char* title, int16 pictureResource, bool framed)
    : UModalDialog(URect(0, 0, 0, 0), styleFor(isSplash, framed), title), splash(isSplash)
{
    auto* resource = new UBitmapResource(pictureResource);
    build(resource->getWidth() > 0 ? resource : nullptr);
    resource->release();
}

UAboutDialog::~UAboutDialog() = default;

bool UAboutDialog::isA(const char* name) const
{
    return name && std::strcmp(name, "UAboutDialog") == 0;
}

bool UAboutDialog::isKindOf(const char* name) const
{
    return UAboutDialog::isA(name) || UModalDialog::isKindOf(name);
}

void UAboutDialog::build(UBitmap* picture)
{
    // The desktop shows a splash as one, without the frame a dialog gets;
    // the about box is a dialog like any other.
    if (splash)
        tp::setWindowPurpose(getWindowRef(), tp::WindowPurpose::Splash);
    if (picture && picture->getWidth() > 0 && picture->getHeight() > 0) {
        const URect bounds(0, 0, picture->getWidth(), picture->getHeight());
        setSize(UPoint(bounds.getWidth(), bounds.getHeight()));
        addSubView(new UImage(bounds, picture));
    } else {
        style = (style | kPlainStyleSet) & ~kPlainStyleCleared;
        setSize(UPoint(kPlainWidth, kPlainHeight));
        UApplication* application = UApplication::getApplication();
        auto* title = new ULabel(URect(0, 0, kPlainWidth, kPlainHeight), application ? application->getTitle() : "",
                                 0, 0);
        title->setSizeMode(kAttachAll);
        addSubView(title);
    }
    placeOnScreen();
}

void UAboutDialog::placeOnScreen()
{
    UDesktop* desktop = UDesktop::getDesktop();
    URect area;
    bool found = false;
    if (desktop && desktop->updateScreenCount() == 1) {
        area = UDesktop::getDesktopRect();
        found = true;
    } else if (desktop) {
        found = desktop->getScreenRect(0, area, false);
    }
    if (!found) {
        moveOnScreen();
        return;
    }
    setPosition(UPoint(area.left + (area.getWidth() - getWidth()) / 2, area.top + (area.getHeight() - getHeight()) / 2));
}

void UAboutDialog::open()
{
    if (splash) {
        show();
        redrawWindow(true);
        return;
    }
    runModal();
    release();
}

void UAboutDialog::setStatusText(const char* text)
{
    if (!statusLabel)
        return;
    statusLabel->setName(text);
    statusLabel->invalidateAll();
    redrawWindow(true);
}

bool UAboutDialog::onMouseDown(const UPoint& point)
{
    // Only the contents are asked first: the window's own fallback would
    // start a move of this window (it is moved by its contents) on every
    // press whose button is still down, and a click would never close it.
    if (UView::onMouseDown(point))
        return true;
    UController* controller = UController::getController();
    UWindowMover* mover = UWindowMover::getMover();
    if (mover && controller && controller->isDragStarted()) {
        mover->drag(this);
        return true;
    }
    // A dialog's close leaves its window up; the splash, which runs no
    // modal loop, goes out of sight at once and dies with closeAbout.
    if (splash)
        hide();
    close();
    return true;
}

ULabel* UAboutDialog::addLabel(UView* parent, const URect& rect, const char* text, const UFont& font, int32 flags)
{
    auto* label = new ULabel(rect, text, UDrawDevice::kAlignLeft | UDrawDevice::kAlignTop, flags);
    label->setFont(font);
    label->sizeToContent(0, 0);
    if (parent)
        parent->addSubView(label);
    return label;
}

ULabel* UAboutDialog::addLabelInset(UView* parent, const char* text, const UFont& font, int32 flags, int32 dx,
                                    int32 dy)
{
    URect rect;
    if (parent)
        parent->getFrameExtent(rect);
    if (flags & kInsetLeft)
        rect.left += dx;
    if (flags & kInsetRight)
        rect.right -= dx;
    if (flags & kInsetTop)
        rect.top += dy;
    if (flags & kInsetBottom)
        rect.bottom -= dy;
    return addLabel(parent, rect, text, font, flags);
}
