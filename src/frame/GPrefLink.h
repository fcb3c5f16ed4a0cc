#pragma once
#include "core/FString.h"
#include "frame/GPreference.h"

// A preference entry that shows a link (ULinkView) on its category's page:
// its name is the link's text, the address is what a click opens. Without
// a name or an address it shows nothing. It holds no value, so apply,
// reset and the settings leave it alone. Main thread.
class GPrefLink : public GPreference
{
    CM_REGISTERED_CLASS(GPrefLink, GPreference)

public:
    GPrefLink();
    GPrefLink(const char* name, const char* address);

    // A text link with the name at frame; null without a name or address.
    UView* createView(const URect& frame) override;
    bool isLeaf() const override;

    void setAddress(const char* text) { address = text ? text : ""; }
    const FString& getAddress() const { return address; }

private:
    FString address;
};
