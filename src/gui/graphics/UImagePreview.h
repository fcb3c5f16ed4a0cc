#pragma once
#include "gui/views/UView.h"

class UScaledImage;

// The accessory view of the image open dialog: shows the file the user has
// selected, scaled into the view. It listens to the dialog's "FileSelector"
// messages (notify); a file that no handler reads keeps the previous
// picture. Main thread only.
class UImagePreview : public UView
{
    CM_CLASS(UImagePreview, UView)

public:
    explicit UImagePreview(const URect& frame);

    int32 notify(FMessage* message) override;
    bool draw(const URect& updateRect) override;

    UScaledImage* getImage() const { return image; }

private:
    UScaledImage* image = nullptr;
};
