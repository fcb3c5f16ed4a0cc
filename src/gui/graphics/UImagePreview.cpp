/*
 * Shows the selected file as a picture in a scaled image subview. The constructor builds that
 * subview, and notify later swaps its bitmap when a "FileSelector" message reports a new selected
 * path.
 */
#include "gui/graphics/UImagePreview.h"

#include <cstring>

#include "core/FMessage.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/bitmaps/UScaledImage.h"
#include "gui/graphics/UScheme.h"
#include "io/FNPath.h"

namespace {

// Scale flags of the preview's image view.
constexpr int32 kPreviewScaleFlags = 256;

}  // namespace

CmObject* UImagePreview::clone() const
{
    // The copy starts with the same frame and an empty image; the current picture is not carried
    // over.
    return new UImagePreview(getFrame());
}

UImagePreview::UImagePreview(const URect& frame) : UView(frame)
{
    UScheme* scheme = getScheme();
    const int32 margin = scheme ? scheme->getMetric(UScheme::getMetricId("margin")) : 0;
    URect imageFrame(0, 0, frame.getWidth(), frame.getHeight());
    // The frame is in the view's own coordinates. With a margin of 4, a 200 by 100 view gets an
    // image frame of (8, 8, 192, 92).
    imageFrame.inset(2 * margin, 2 * margin);
    image = new UScaledImage(imageFrame, nullptr, kPreviewScaleFlags);
    image->setSizeMode(kAttachAll);
    addSubView(image);
    setSizeMode(kAttachAll);
}

int32 UImagePreview::notify(FMessage* message)
{
    if (!message || !message->is("FileSelector"))
        return UView::notify(message);
    const char* type = message->getStringAttr("Type");
    // Each "FileSelector" message is answered with 1, even when it changes nothing, and does not
    // reach UView::notify.
    if (!type || std::strcmp(type, "NewSelectedPath") != 0)
        return 1;
    CmObject* object = message->getObjectAttr("SelectedPath");
    if (!object || !object->isKindOf("FNPath"))
        return 1;
    auto* bitmap = new UDIBitmap(*static_cast<FNPath*>(object), 24);
    if (bitmap->getBits())
    {
        bitmap->setDrawAlpha(255);
        image->setBitmap(bitmap);
    }
    bitmap->release();
    return 1;
}

bool UImagePreview::draw(const URect& updateRect)
{
    return UView::draw(updateRect);
}
