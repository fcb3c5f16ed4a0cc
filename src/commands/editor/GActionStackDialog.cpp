/*
 * Builds the edit history window and decides what closes it. The constructor places a
 * GActionStackView above the standard buttons and gives the keyboard focus to its table. The OK
 * value arrives through update and a repeated history command through notify; both end in
 * requestClose. Undo and redo happen while the line moves, so closing has nothing left to apply.
 */
#include "commands/editor/GActionStackDialog.h"

#include <cstring>

#include "commands/GAction.h"
#include "commands/editor/GActionStackView.h"
#include "commands/editor/UStackView.h"
#include "core/FMessage.h"
#include "frame/UTranslatableString.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"

namespace {

UTranslatableString textEditHistory("Edit History");

constexpr uint32 kHistoryWindowFlags = 0x3001;

// Only "Interpret" counts; a mere "CanInterpret" query must not close the window.
bool isHistoryCommand(FMessage* message)
{
    if (!message || !message->is("Interpret"))
        return false;
    CmObject* object = message->getObjectAttr("Action");
    if (!object || !object->isKindOf("GAction"))
        return false;
    auto* action = static_cast<GAction*>(object);
    return FString(action->getCategory()).compare("Edit", 0) == 0 &&
           FString(action->getName()).compare("History", 0) == 0;
}

}  // namespace

GActionStackDialog::GActionStackDialog(GActionProcessor* owner, CmStack* undo, CmStack* redo)
    : UModalDialog(URect(0, 0, 100, 100), kHistoryWindowFlags, textEditHistory.getText()),
      processor(owner),
      undoStack(undo),
      redoStack(redo)
{
    // A static switch of UWindow, set here and cleared in the destructor; a dialog that is never
    // released leaves it on.
    UWindow::setCloseDuringModal(true);
    removeAllSubViews();
    UScheme* scheme = getScheme();
    const int32 margin = scheme ? scheme->getMetric(UScheme::kMargin) : 8;
    const int32 buttonHeight = scheme ? scheme->getMetric(UScheme::kButtonHeight) : 20;
    stackView = new GActionStackView(processor, undoStack, redoStack);
    stackView->setFrame(URect(margin, margin, margin + GActionStackView::kWidth, margin + GActionStackView::kHeight));
    stackView->setSizeMode(0xF00);
    addSubView(stackView);
    // With the fallback metrics of 8 and 20 the size is 358 by 356: the height is 320 plus two
    // margins and the button row.
    setSize(UPoint(GActionStackView::kWidth + margin, GActionStackView::kHeight + 2 * margin + buttonHeight));
    addHelpButton("edit/history");
    addStandardButtons(kOkTag, -2);
    setFocusView(stackView->getTable());
}

GActionStackDialog::~GActionStackDialog()
{
    UWindow::setCloseDuringModal(false);
}

bool GActionStackDialog::isA(const char* name) const
{
    return name && std::strcmp(name, "GActionStackDialog") == 0;
}

bool GActionStackDialog::isKindOf(const char* name) const
{
    return GActionStackDialog::isA(name) || UModalDialog::isKindOf(name);
}

CmObject* GActionStackDialog::clone() const
{
    // A dialog over one processor's running history is not copied.
    return nullptr;
}

void GActionStackDialog::update(CmObject* subject, int32 code)
{
    // The value's type is checked before its tag is read, since other subjects may report here
    // too.
    if (subject && code == 1 && subject->isKindOf("UValue") && static_cast<UValue*>(subject)->getTag() == kOkTag)
        requestClose();
}

int32 GActionStackDialog::notify(FMessage* message)
{
    if (isHistoryCommand(message)) {
        requestClose();
        // The 1 reports the command as handled; other messages go on to UWindow.
        return 1;
    }
    return UWindow::notify(message);
}
