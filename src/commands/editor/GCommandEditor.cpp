/*
 * Builds a resizable modal window around the key command view and turns its button clicks into
 * actions. Buttons report through update with their tag: OK closes and saves, the others reset,
 * search or toggle the macro panel. The view edits the manager directly, so nothing is collected
 * here for a later apply step. The macro panel is created on first use and then moves in and out
 * of the window, and macroFrameDetached records who holds its reference. Closing stores the
 * selected command, which the next build selects again.
 */
#include "commands/editor/GCommandEditor.h"

#include <algorithm>
#include <cstring>

#include "commands/GCommand.h"
#include "commands/editor/GCommandEditController.h"
#include "commands/editor/GCommandEditorView.h"
#include "commands/editor/GMacroCommandView.h"
#include "commands/editor/UCommandSearchDialog.h"
#include "core/FMessage.h"
#include "frame/UTranslatableString.h"
#include "commands/editor/KeyCommandEditing.h"
#include "gui/controls/UControl.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UFrame.h"
#include "gui/values/UValue.h"

namespace {
UTranslatableString textKeyCommands("Key Commands");
UTranslatableString textOkButton("OK");
UTranslatableString textResetAllTitle("Reset All");
UTranslatableString textShowMacrosTitle("Show Macros");
UTranslatableString textHideMacrosTitle("Hide Macros");
UTranslatableString textSearchTitle("Search");

constexpr int32 kMaxExtent = 10000;
constexpr uint32 kKeepSize = 0xF00;

// Without a scheme each metric is 0, so the layout still computes, only without margins.
int32 editorMetric(UScheme* scheme, int32 id)
{
    return scheme ? scheme->getMetric(id) : 0;
}
}  // namespace

GCommandEditor::GCommandEditor(GCommandManager* commands)
    : UModalDialog(URect(0, 0, kWidth, kHeight), 0x3001, textKeyCommands.getText()), manager(commands)
{
    build();
}

GCommandEditor::~GCommandEditor()
{
    // While the panel is shown, its reference belongs to the dialog's view tree. Only a detached
    // panel is still held here and has to be released.
    if (macroFrame && macroFrameDetached)
        macroFrame->release();
}

bool GCommandEditor::isA(const char* name) const
{
    return name && std::strcmp(name, "GCommandEditor") == 0;
}

bool GCommandEditor::isKindOf(const char* name) const
{
    // The qualified call bypasses virtual dispatch, so this step tests this class's own name even
    // when a subclass overrides isA.
    return GCommandEditor::isA(name) || UModalDialog::isKindOf(name);
}

CmObject* GCommandEditor::clone() const
{
    return nullptr;  // a dialog over the one manager is not copied
}

void GCommandEditor::build()
{
    UScheme* scheme = getScheme();
    const int32 m = editorMetric(scheme, UScheme::kMargin);
    const int32 b = editorMetric(scheme, UScheme::kButtonHeight);
    const int32 w = editorMetric(scheme, UScheme::kButtonWidth);
    const int32 W = getWidth();
    const int32 H = getHeight();
    // The rectangle holds limits, not a position: left and top are the smallest width and height,
    // right and bottom the largest. showMacros relies on this when it changes top.
    setSizeLimits(URect(kWidth, kHeight, kMaxExtent, kMaxExtent));

    // The bottom edge leaves room for the button row and a margin on either side of it. With a
    // margin of 10 and a button height of 20 in the 540 by 330 window, the frame ends at 290 and
    // the buttons take 300 to 320.
    mainFrame = new UFrame(URect(m, m, W - m, H - b - m - m), UFrame::kDialogFrame, nullptr);
    mainFrame->setSizeMode(kKeepSize);
    addSubView(mainFrame);
    editorView = new GCommandEditorView(
        URect(m, m, mainFrame->getWidth() - m, mainFrame->getHeight() - m), manager);
    editorView->setSizeMode(kKeepSize);
    mainFrame->addSubView(editorView);

    // The button row, from the right edge leftwards.
    struct ButtonSpec
    {
        const char* text;
        int32 tag;
    };
    const ButtonSpec specs[] = {{textOkButton.getText(), kOk},
                                {textResetAllTitle.getText(), kResetAll},
                                {textShowMacrosTitle.getText(), kShowMacros},
                                {textSearchTitle.getText(), kSearch}};
    int32 right = W - m;
    // The row starts further left when the window has a grow box in its corner.
    if (getStyle() & kGrowBox)
        right -= editorMetric(scheme, UScheme::kScrollBarWidth);
    const int32 top = mainFrame->getFrame().bottom + m;
    for (const ButtonSpec& spec : specs) {
        UControl* button =
            scheme ? scheme->createControl(UScheme::kTextButton, URect(0, 0, w, b), 0, nullptr, spec.text) : nullptr;
        if (!button)
            continue;
        button->sizeToContent(0, 0);
        const int32 width = std::max(w, button->getWidth());
        button->setFrame(URect(right - width, top, right, top + b), false);
        button->setController(this, spec.tag);
        button->setSizeMode(0xC00);
        addSubView(button);
        if (spec.tag == kOk)
            setDefaultButton(button);
        if (spec.tag == kShowMacros)
            showMacrosButton = button;
        // The next button ends one margin left of this one. With a margin of 10, an OK button from
        // 450 to 530 puts the right edge of Reset All at 440.
        right -= width + m;
    }
    addHelpButton("keycommands");

    const GCommand& remembered = GCommandEditController::rememberedCommand();
    // An empty category means no command was remembered. selectByText compares displayed texts, so
    // the category has to be translated first.
    if (*remembered.getCategory())
        editorView->selectByText(translatedText(remembered.getCategory()), remembered.getTitle());
}

void GCommandEditor::update(CmObject* changedObject, int32 message)
{
    if (!changedObject || !changedObject->isKindOf("UValue")) {
        UModalDialog::update(changedObject, message);
        return;
    }
    switch (static_cast<UValue*>(changedObject)->getTag()) {
    case kOk:
        requestClose();
        GCommandEditController::saveKeyCommands(manager);
        break;
    case kResetAll:
        editorView->resetAll(true);
        break;
    case kShowMacros:
        showMacros(!areMacrosShown());
        break;
    case kSearch:
        search();
        break;
    default:
        UModalDialog::update(changedObject, message);
        break;
    }
}

void GCommandEditor::showMacros(bool show)
{
    // This also lets close call showMacros(false) at any time, and it guarantees that macroFrame
    // exists in the hiding branch below.
    if (show == areMacrosShown())
        return;
    UScheme* scheme = getScheme();
    const int32 m = editorMetric(scheme, UScheme::kMargin);
    const URect main = mainFrame->getFrame();
    if (show && !macroFrame) {
        macroFrame = new UFrame(URect(main.left, main.bottom + m, main.right, main.bottom + m + 10),
                                UFrame::kDialogFrame, nullptr);
        macroView = new GMacroCommandView(URect(m, m, main.getWidth() - m, m), editorView);
        macroFrame->addSubView(macroView);
        macroFrame->suspendSubViewLayout(true);
        macroFrame->sizeToContent(m, m);
        macroFrame->suspendSubViewLayout(false);
        macroView->setSizeMode(0xD00);
        macroFrameDetached = true;
    }
    // The window grows or shrinks around the main frame, which keeps its
    // size; the panel goes in below it first (its height is the one it
    // takes there) and follows the window's width and bottom afterwards.
    mainFrame->setSizeMode(0);
    URect limits;
    getSizeLimits(limits);
    UPoint size;
    getSize(size);
    if (show) {
        macroFrame->setSizeMode(0);
        macroFrame->setFrame(URect(main.left, main.bottom + m, main.right, main.bottom + m + macroFrame->getHeight()),
                             false);
        // From here the view tree owns the panel, so the destructor must no longer release it.
        macroFrameDetached = false;
        addSubView(macroFrame);  // takes the panel's reference
        const int32 grow = macroFrame->getHeight() + m;
        // The minimum height moves with the window height. A panel of 120 and a margin of 10 raise
        // the minimum from 330 to 460, and hiding takes the same 130 off again.
        limits.top += grow;
        size.v += grow;
        setSizeLimits(limits);
        setSize(size);
        macroFrame->setSizeMode(0xD00);
    } else {
        const int32 grow = macroFrame->getHeight() + m;
        removeSubView(macroFrame);  // hands it back
        macroFrameDetached = true;
        limits.top -= grow;
        size.v -= grow;
        // The lower minimum is set before the size, because the smaller window would otherwise
        // fall below the old limit.
        setSizeLimits(limits);
        setSize(size);
    }
    mainFrame->setSizeMode(kKeepSize);
    if (showMacrosButton)
        showMacrosButton->setName(show ? textHideMacrosTitle.getText() : textShowMacrosTitle.getText());
}

void GCommandEditor::search()
{
    auto* dialog = new UCommandSearchDialog;
    dialog->runModal();
    FString category;
    FString title;
    // The choice is copied into the local strings before the dialog is released.
    const bool chosen = dialog->getSelection(category, title);
    dialog->release();
    if (!chosen || !editorView)
        return;
    FMessage select("SelectCommand");
    select.setStringAttr("Category", category.text());
    select.setStringAttr("Title", title.text());
    editorView->notify(&select);
}

void GCommandEditor::close()
{
    // The selection is read while the view is still in place. Hiding the panel afterwards hands
    // its reference back, so the destructor releases it.
    if (GCommand* selected = editorView ? editorView->getSelectedCommand() : nullptr)
        GCommandEditController::rememberCommand(*selected);
    showMacros(false);
    UModalDialog::close();
}
