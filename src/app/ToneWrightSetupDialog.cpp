/*
 * Builds the preferences window around the template view and remembers the one open window in a
 * file-level pointer. The constructor creates the controller, has the wizard build the view with
 * it, and fits the window to that view. showDialog reuses the remembered window or makes a new
 * one.
 */
#include "app/ToneWrightSetupDialog.h"

#include <cstring>

#include "app/ToneWrightSetup.h"
#include "frame/UTranslatableString.h"
#include "skin/UIWizard.h"

namespace {

UTranslatableString kTextDialogTitle("Preferences");

ToneWrightSetupDialog* openDialog = nullptr;

// The view follows all four window edges.
constexpr uint32 kFollowAllEdges = 0xF00;
// How much larger than its first size the user may make the window.
constexpr int32 kExtraWidth = 50;
constexpr int32 kExtraHeight = 150;

}  // namespace

ToneWrightSetupDialog::ToneWrightSetupDialog()
    : UPanel(URect(40, 60, 380, 400), kPanelStyle, kTextDialogTitle.getText())
{
    openDialog = this;
    auto* controller = new ToneWrightSetup;
    UView* view = UIWizard::instance()->createTemplateView(ToneWrightSetup::kTemplateName, controller, nullptr);
    controller->setDialog(this);
    setup = controller;
    if (view) {
        addSubView(view);
        UPoint size(view->getWidth(), view->getHeight());
        setSize(size);
        view->setSizeMode(kFollowAllEdges);
        // The template's own size is the minimum: a view of 340 by 400 could grow to 390 by 550.
        setSizeLimits(URect(size.h, size.v, size.h + kExtraWidth, size.v + kExtraHeight));
    }
    // The views that bind to the controller hold it from now on.
    controller->decRef();
    // With no view to hold the controller, the reference dropped above was the constructor's own,
    // so the pointer must not be kept.
    if (!view)
        setup = nullptr;
}

ToneWrightSetupDialog::~ToneWrightSetupDialog()
{
    if (openDialog == this)
        openDialog = nullptr;
}

bool ToneWrightSetupDialog::isA(const char* name) const
{
    return name && std::strcmp(name, "ToneWrightSetupDialog") == 0;
}

bool ToneWrightSetupDialog::isKindOf(const char* name) const
{
    return ToneWrightSetupDialog::isA(name) || UPanel::isKindOf(name);
}

ToneWrightSetupDialog* ToneWrightSetupDialog::getInstance() { return openDialog; }

ToneWrightSetupDialog* ToneWrightSetupDialog::showDialog()
{
    ToneWrightSetupDialog* dialog = openDialog ? openDialog : new ToneWrightSetupDialog;
    dialog->show();
    dialog->bringToFront();
    return dialog;
}
