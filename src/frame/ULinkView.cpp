/*
 * Builds link views and turns a click on one into a message for the browser. The factories make
 * the label or image, and the link takes it as a sub-view. The constructor and later changes both
 * go through setAddress, which keeps the tool tip in step, and onMouseDown reads the address at
 * the moment of the click.
 */
#include "frame/ULinkView.h"

#include <cstring>

#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/GHTMLBrowser.h"
#include "gui/bitmaps/UImage.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"

namespace {

constexpr const char* kLinkMailPrefix = "mailto:";
constexpr size_t kLinkMailPrefixLength = 7;
// The pointing-hand cursor of the framework's cursor table.
constexpr int32 kLinkViewCursor = 4;
// Underlined text.
constexpr int16 kLinkViewFontStyle = 4;

}  // namespace

ULinkView::ULinkView() = default;

ULinkView::ULinkView(const URect& frame, const char* text) : UView(frame)
{
    setAddress(text);
}

ULinkView::~ULinkView() = default;

CmObject* ULinkView::clone() const
{
    return new ULinkView(getFrame(), address.text());
}

ULinkView* ULinkView::createTextLink(const URect& rect, const char* text, const char* target)
{
    auto* textLabel = new ULabel(URect(0, 0, rect.getWidth(), rect.getHeight()), text, 1, 0);
    UFont font(textLabel->getFont());
    if (UScheme* scheme = UScheme::getDefaultScheme())
        font.setColor(scheme->getColor(UScheme::kHyperlink));
    font.setStyle(kLinkViewFontStyle);
    textLabel->setFont(font);
    textLabel->sizeToContent(0, 0);
    textLabel->setSizeMode(UView::kAttachAll);
    auto* link = new ULinkView(rect, target);
    link->label = textLabel;
    link->addSubView(textLabel);
    // The label is attached to all four edges, so without the pause resizing the link to its
    // content would stretch the label again.
    link->suspendSubViewLayout(true);
    link->sizeToContent(0, 0);
    link->suspendSubViewLayout(false);
    return link;
}

ULinkView* ULinkView::createImageLink(const URect& rect, UBitmap* bitmap, const char* target)
{
    auto* link = new ULinkView(rect, target);
    link->addSubView(new UImage(URect(0, 0, rect.getWidth(), rect.getHeight()), bitmap));
    return link;
}

void ULinkView::setAddress(const char* text)
{
    address = text ? text : "";
    setToolTip(address.text());
}

bool ULinkView::onMouseDown(const UPoint& point)
{
    GHTMLBrowser* browser = GHTMLBrowser::getBrowser();
    FMessenger* messenger = FMessenger::instance();
    // With nobody to open the address, or none set, the click is an ordinary one for the base
    // class.
    if (!browser || !messenger || address.isEmpty())
        return UView::onMouseDown(point);
    // For "mailto:abc" the first 7 bytes match, and "mailTo" carries "abc"; other addresses go out
    // whole.
    const bool mail = std::strncmp(address.text(), kLinkMailPrefix, kLinkMailPrefixLength) == 0;
    // On the heap because a posted message outlives this call.
    auto* message = new FMessage(mail ? "mailTo" : "openURL");
    message->setStringAttr("address", mail ? address.text() + kLinkMailPrefixLength : address.text());
    messenger->post(browser, message, false);
    return true;
}

bool ULinkView::onMouseEnter()
{
    setCursor(kLinkViewCursor);
    return UView::onMouseEnter();
}

void ULinkView::setName(const char* text)
{
    UView::setName(text);
    if (label)
        label->setName(text);
}
