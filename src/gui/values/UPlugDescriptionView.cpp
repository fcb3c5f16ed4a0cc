#include "gui/values/UPlugDescriptionView.h"

#include "skin/UIWizard.h"

UPlugDescriptionView::UPlugDescriptionView(UIWizard* builder) : UBaseView(URect(), 0, nullptr), wizard(builder)
{
}

UPlugDescriptionView::~UPlugDescriptionView()
{
    // The sub-views go first: they may still hold bitmaps of the
    // description.
    removeAllSubViews();
    if (wizard)
        wizard->release();
}

// The copy would share the builder: not copied.
CmObject* UPlugDescriptionView::clone() const
{
    return nullptr;
}
