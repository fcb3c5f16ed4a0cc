/*
 * Runs a modal dialog around a view tree built from a named skin template. runDialog does the
 * whole run in one call: it builds the content, wraps it in a new dialog, grows the dialog for
 * margins and buttons, picks the default button and enters the modal loop. The dialog pointer is
 * set from the dialog's creation until the loop has ended, which lets closeDialog act from a value
 * handler and do nothing between runs. The current colour scheme is shared state, switched for the
 * run and put back afterwards.
 */
#include "gui/layout/UDialogController.h"

#include <algorithm>

#include "frame/UTranslator.h"
#include "gui/controls/UControl.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UBaseView.h"
#include "gui/views/UDialog.h"
#include "skin/FTemplateNode.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {
// Puts the current colour scheme back on every path out of a run.
class CurrentSchemeSaver
{
public:
    CurrentSchemeSaver() : saved(UScheme::getCurrentScheme()) {}
    ~CurrentSchemeSaver() { UScheme::setCurrentScheme(saved); }
    CurrentSchemeSaver(const CurrentSchemeSaver&) = delete;
    CurrentSchemeSaver& operator=(const CurrentSchemeSaver&) = delete;

private:
    UScheme* saved;
};

// A missing scheme counts as zero margins and button sizes, so the layout sums below need no check
// of their own.
int32 metric(UScheme* scheme, int32 id)
{
    return scheme ? scheme->getMetric(id) : 0;
}
}  // namespace

UDialogController::UDialogController(const char* name, UScheme* rootScheme) : templateName(name), scheme(rootScheme)
{
}

UDialogController::~UDialogController() = default;

CmObject* UDialogController::clone() const
{
    // A clone runs dialogs of its own: the original's running dialog is not
    // shared, as the clone holds no reference that would keep it alive.
    return new UDialogController(templateName, scheme);
}

UValue* UDialogController::lookupValue(const char*, int32)
{
    return nullptr;
}

UValue* UDialogController::findValue(const char* name)
{
    return lookupValue(name, 0);
}

void UDialogController::closeDialog()
{
    if (dialog)
        dialog->close();
}

int32 UDialogController::getDefaultButtonTag()
{
    return kOkTag;
}

UControl* UDialogController::findControlByTag(UView* view, int32 tag)
{
    return UModalDialog::findControl(view, tag);
}

UView* UDialogController::buildView()
{
    return UIWizard::instance()->createTemplateView(templateName, this, nullptr);
}

FTemplateNode* UDialogController::getTemplate()
{
    if (!templateName)
        return nullptr;
    UIDescription* description = UIWizard::instance()->getDescription();
    // findTemplate answers template elements only.
    return description ? static_cast<FTemplateNode*>(description->findTemplate(templateName)) : nullptr;
}

void UDialogController::runDialog(uint32 flags, const char* title)
{
    if (!templateName) {
        dialog = nullptr;
        return;
    }
    // Made before the switch, so its destructor puts the caller's scheme back after the modal loop
    // and the release of the dialog.
    CurrentSchemeSaver schemeSaver;
    UScheme::setCurrentScheme(UDialog::getDialogScheme());

    // A null content does not stop the run: the dialog then opens without content and without the
    // buttons added below.
    UView* content = buildView();
    if (content && content->isKindOf("UBaseView"))
        static_cast<UBaseView*>(content)->setScheme(scheme);

    if (!title)
        if (UTranslator* translator = UTranslator::instance())
            title = translator->lookup(templateName);
    dialog = new UModalDialog(URect(0, 0, 0, 0), flags | UModalDialog::kDialogStyle, title ? title : templateName);
    dialog->setStateKey(templateName);
    dialog->setController(this);

    UScheme* dialogScheme = dialog->getScheme();
    const int32 m = metric(dialogScheme, UScheme::kMargin);
    if (content) {
        // Copied before the dialog takes the view, since the size limits need the template's own
        // width and height.
        const URect contentFrame = content->getFrame();
        dialog->addSubView(content);
        // The content keeps its place while the dialog grows around it.
        dialog->suspendSubViewLayout(true);
        dialog->sizeToContent(m, m);
        dialog->suspendSubViewLayout(false);
        content->setSizeMode(UView::kAttachAll);

        if (flags & kResizable) {
            URect limits;
            dialog->getSizeLimits(limits);
            // left and top carry the least width and height; right and bottom keep what the dialog
            // reported.
            limits.left = contentFrame.getWidth();
            limits.top = contentFrame.getHeight();
            dialog->setSizeLimits(limits);
        }

        // -2 marks an absent button because -1 is already Cancel's tag.
        int32 okTag = kNoButtonTag;
        int32 cancelTag = kNoButtonTag;
        const char* helpTopic = nullptr;
        if (FTemplateNode* node = getTemplate()) {
            if (node->getButtons() & FTemplateNode::kOkButton)
                okTag = kOkTag;
            if (node->getButtons() & FTemplateNode::kCancelButton)
                cancelTag = kCancelTag;
            if (node->getHelp() && *node->getHelp())
                helpTopic = node->getHelp();
        }
        const int32 count = (okTag != kNoButtonTag) + (cancelTag != kNoButtonTag) + (helpTopic != nullptr);
        if (count > 0) {
            const int32 bw = metric(dialogScheme, UScheme::kButtonWidth);
            const int32 bh = metric(dialogScheme, UScheme::kButtonHeight);
            UPoint size;
            dialog->getSize(size);
            size.v += bh + 2 * m;
            // With two buttons of width 80 and a margin of 10 the row needs 2 * 80 + 3 * 10 = 190:
            // a dialog 150 wide grows to 190, one 300 wide stays.
            size.h = std::max<int32>(size.h, bw * count + (count + 1) * m);
            dialog->setSize(size);
        }
        // The standard row comes only with OK; a Cancel-only template gets
        // the room for its button but no row.
        const bool standardButtons = okTag != kNoButtonTag;
        if (standardButtons)
            dialog->addStandardButtons(okTag, cancelTag);
        if (helpTopic)
            dialog->addHelpButton(helpTopic);

        const int32 defaultTag = getDefaultButtonTag();
        // OK from the standard row needs no search here. In other cases a tag of 0 or more is
        // looked up in the content: 5 picks the control tagged 5, and 1 without a standard row
        // picks the content's own control tagged 1.
        if (!(standardButtons && defaultTag == kOkTag) && defaultTag >= 0)
            if (UControl* control = findControlByTag(content, defaultTag))
                dialog->setDefaultButton(control);
    }

    dialog->moveOnScreen();
    dialog->runModal();
    // Whatever still holds the closed dialog must not reach this controller
    // through it once the run is over.
    dialog->setController(nullptr);
    dialog->release();
    dialog = nullptr;
}
