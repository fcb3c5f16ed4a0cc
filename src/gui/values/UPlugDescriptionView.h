#pragma once
#include "gui/views/UBaseView.h"

class UIWizard;

// The root view built from a component's own skin description: it keeps
// the view builder that parsed the description (and so the description and
// the component's resource file system) alive as long as the view, since
// bitmaps and files of the description are read on demand. The builder is
// never the global one. Main thread.
class UPlugDescriptionView : public UBaseView
{
    CM_CLASS(UPlugDescriptionView, UBaseView)

public:
    // Takes over the caller's reference on wizard.
    explicit UPlugDescriptionView(UIWizard* wizard);
    UPlugDescriptionView(const UPlugDescriptionView&) = delete;
    UPlugDescriptionView& operator=(const UPlugDescriptionView&) = delete;
    ~UPlugDescriptionView() override;

    UIWizard* getWizard() const { return wizard; }

private:
    UIWizard* wizard;
};
