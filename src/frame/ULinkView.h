#pragma once
#include "core/FString.h"
#include "gui/views/UView.h"

class UBitmap;
class ULabel;

// A view of the skin that opens its address when clicked: a web address
// goes to the global browser as "openURL", a "mailto:" address as "mailTo"
// with the text after the prefix; both are posted, so the browser opens it
// after the current event. The address is the view's tool tip. A text link
// holds a label in the hyperlink colour, an image link an image. Main
// thread.
class ULinkView : public UView
{
    CM_CLASS(ULinkView, UView)

public:
    ULinkView();
    ULinkView(const URect& frame, const char* address);
    ULinkView(const ULinkView&) = delete;
    ULinkView& operator=(const ULinkView&) = delete;
    ~ULinkView() override;

    // A link view at rect holding a label with the text in the hyperlink
    // colour (the label follows all four edges), both sized to the text.
    static ULinkView* createTextLink(const URect& rect, const char* text, const char* target);
    // A link view at rect holding an image of the bitmap at its size.
    static ULinkView* createImageLink(const URect& rect, UBitmap* bitmap, const char* target);

    // The address and the tool tip.
    void setAddress(const char* text);
    const char* getAddress() const { return address.text(); }
    ULabel* getLabel() const { return label; }

    bool onMouseDown(const UPoint& point) override;
    bool onMouseEnter() override;
    // The label, when there is one, takes the name as its text.
    void setName(const char* text) override;

private:
    FString address;
    ULabel* label = nullptr;  // a sub-view, or null
};
