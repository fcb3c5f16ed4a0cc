/*
 * Keeps three things in step: the path object, the text in the value, and the field that edits
 * that value. Typed text arrives through update, which hands it to applyText to be parsed, checked
 * and assigned into the path. A choice in the dialog goes the other way, from the path through
 * showPath into the value. The constructor settles value and path first, then lays out label,
 * button and field, because the field takes the room the other two leave. Typing and browsing
 * change the content of the path object; only setPath exchanges the object itself.
 */
#include "gui/controls/UPathSelectorView.h"

#include <algorithm>
#include <memory>

#include "frame/UTranslatableString.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UPathController.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UFileSelector.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UWindow.h"
#include "io/FFileType.h"
#include "io/FNPath.h"

namespace {
UTranslatableString textBrowse("Browse...");

constexpr int32 kKindMask = 0xF0;
constexpr int32 kFieldStyle = UTextDisplay::kBorder | UTextDisplay::kFitString;
}  // namespace

const char* UPathSelectorView::getBrowseTitle()
{
    return textBrowse.getText();
}

UPathSelectorView::UPathSelectorView(const URect& frameRect, int32 optionBits, FPath* givenPath, const char* label,
                                     const char* title, UValue* boundValue)
    : UView(frameRect), options(optionBits), labelText(label ? label : ""), buttonTitle(title ? title : ""),
      hasLabel(label != nullptr)
{
    FPath* made = nullptr;
    // A bound value decides the path: its present text is parsed, and givenPath is not used.
    if (boundValue) {
        boundValue->addRef();
        value = boundValue;
        FString text;
        value->getText(text);
        made = UPathController::makePath(text.text(), pathKind());
    } else {
        value = new UStringValue;
        // The added reference balances the release after setPath, which a newly made path needs
        // too. The view's own reference is the one setPath takes.
        if (givenPath)
            givenPath->addRef();
        made = givenPath ? givenPath : new FNPath(pathKind());
    }
    setPath(made);
    made->release();
    // Registered only now, so the text setPath has just written does not come back through update
    // while the view is half built.
    value->addDependent(this);

    UScheme* scheme = getScheme();
    const int32 fieldHeight = scheme ? scheme->getMetric(UScheme::kDataFieldHeight) : 0;
    const int32 buttonHeight = scheme ? scheme->getMetric(UScheme::kButtonHeight) : 0;
    const int32 margin = scheme ? scheme->getMetric(UScheme::kMargin) : 0;

    int32 rowX = 0;
    int32 rowY = 0;
    if (label) {
        auto* labelView = new ULabel(URect(0, 0, 10, fieldHeight), label, 1, ULabel::kSizeToText);
        labelView->sizeToContent(0, 0);
        // An empty label takes no room: the field starts at the margin.
        if (!*label)
            labelView->setFrame(URect(0, 0, 0, fieldHeight), false);
        addSubView(labelView);
        // With a margin of 8, a label on top that ends at 20 puts the row at 4 + 20 = 24. A label
        // beside the field that ends at 60 starts the field at 68.
        if (options & kLabelTop) {
            rowY = margin / 2 + labelView->getFrame().bottom;
        } else {
            rowX = margin + labelView->getFrame().right;
        }
    }

    int32 fieldRight = getWidth();
    if (title) {
        // Without a scheme there is no button, and the field runs to the right edge.
        browseButton = scheme ? scheme->createControl(UScheme::kTextButton, URect(0, 0, 0, buttonHeight), 0,
                                                      nullptr, title)
                              : nullptr;
        if (browseButton) {
            browseButton->sizeToContent(0, 0);
            const int32 w = browseButton->getWidth();
            const int32 h = browseButton->getHeight();
            // In a view 300 wide, a button 80 wide spans 220 to 300, and with a margin of 8 the
            // field ends at 212.
            browseButton->setFrame(URect(getWidth() - w, rowY, getWidth(), rowY + h), false);
            browseButton->setController(this, kBrowseTag);
            addSubView(browseButton);
            browseButton->setSizeMode(kAttachRight);
            browseButton->setEnabled(value->isEnabled());
            fieldRight = browseButton->getFrame().left - margin;
        }
    }

    URect field(rowX, rowY, fieldRight, rowY + fieldHeight);
    // Centres a lower field on the button: heights of 20 and 16 move it down by 2.
    if (browseButton && buttonHeight > fieldHeight)
        field.offset(0, (buttonHeight - fieldHeight) / 2);
    const int32 style = kFieldStyle | ((options & kHideInactive) ? UTextDisplay::kHideInactive : 0);
    textField = new UTextEdit(field, style, value, nullptr, 0);
    // The field keeps the place worked out here, whatever its text needs.
    textField->setFrame(field, false);
    textField->setAlignment(1);
    textField->setSizeMode(kAttachLeft | kAttachRight);
    addSubView(textField);
}

UPathSelectorView::~UPathSelectorView()
{
    // Others may hold the value longer than the view lives, so the view stops listening before it
    // gives up its reference.
    value->removeDependent(this);
    value->release();
    path->release();
    fileTypes.removeAll();
}

CmObject* UPathSelectorView::clone() const
{
    // The copy shares the value, so both views edit one text and the copy parses its path from it.
    // labelText cannot tell a null label from an empty one; hasLabel can.
    auto* copy = new UPathSelectorView(getFrame(), options, path, hasLabel ? labelText.text() : nullptr,
                                       browseButton ? buttonTitle.text() : nullptr, value);
    CmLinkedListIterator walk(&fileTypes);
    while (!walk.isDone())
        copy->fileTypes.add(walk.next());
    return copy;
}

int16 UPathSelectorView::pathKind() const
{
    return selectsFolders() ? FPath::kFolder : FPath::kFile;
}

bool UPathSelectorView::selectsFolders() const
{
    // Folders are the default: kind bits of 0, 0x20 or 0x30 all mean folders, and 0x10 alone means
    // files.
    return (options & kKindMask) != kFilesOnly;
}

void UPathSelectorView::setPath(FPath* newPath)
{
    // Null is ignored, so once constructed the view has a path, and showPath and applyText use it
    // unchecked.
    if (!newPath)
        return;
    if (newPath != path) {
        newPath->addRef();
        if (path)
            path->release();
        path = newPath;
    }
    // Also runs when the same object is passed, as its content may have changed.
    showPath();
}

void UPathSelectorView::showPath()
{
    FString text;
    path->getFullPath(text);
    value->setText(text.text());
    changed(1);
}

bool UPathSelectorView::hasPath() const
{
    FString text;
    return path && path->getFullPath(text) && !text.isEmpty();
}

void UPathSelectorView::addFileType(FFileType* type)
{
    if (type)
        fileTypes.add(type);
}

void UPathSelectorView::setEnabled(bool state)
{
    value->setEnabled(state);
    if (browseButton)
        browseButton->setEnabled(state);
}

bool UPathSelectorView::isEnabled()
{
    return value->isEnabled();
}

bool UPathSelectorView::checkPath(FPath* candidate) const
{
    return !(options & kPathMustExist) || UPathController::exists(candidate, selectsFolders());
}

void UPathSelectorView::applyText()
{
    FString text;
    value->getText(text);
    FNPath* typed = UPathController::makePath(text.text(), pathKind());
    if (!checkPath(typed)) {
        // The path has not been touched yet, so it still supplies the text to put back.
        typed->release();
        FString current;
        path->getFullPath(current);
        value->setText(current.text());
        return;
    }
    *path = *typed;
    typed->release();
}

void UPathSelectorView::update(CmObject* subject, int32 message)
{
    if (subject == value) {
        if (message != 1)
            return;
        // Another holder of the value may have switched its enabled state, so the button follows
        // it at each change notice.
        if (browseButton)
            browseButton->setEnabled(value->isEnabled());
        applyText();
        changed(1);
        return;
    }
    if (message == 1 && subject && subject->isKindOf("UValue")) {
        auto* pressed = static_cast<UValue*>(subject);
        if (pressed->getTag() == kBrowseTag && pressed->getValue() != 0)
            browse();
    }
}

void UPathSelectorView::browse()
{
    // Takes over text that has not reached the path yet, so the dialog starts from what the field
    // shows.
    applyText();
    const bool mustExist = (options & kPathMustExist) != 0;
    std::unique_ptr<UFileSelector> selector;
    if (selectsFolders())
        selector = std::make_unique<UFileSelector>(
            mustExist ? UFileSelector::kChooseExistingFolder : UFileSelector::kChooseFolder, nullptr, path);
    else
        selector = std::make_unique<UFileSelector>(mustExist ? UFileSelector::kOpen : UFileSelector::kSave, nullptr,
                                                   &fileTypes, 0, path);
    selector->allowPackages = (options & kAllowOpenPackages) != 0;
    if (UView* window = getWindow())
        selector->setParentWindow(static_cast<UWindow*>(window));
    if (selector->run() <= 0)
        return;
    // Copies the content instead of keeping the selector's object, so pointers from getPath stay
    // good and nothing refers to the selector after it is gone.
    if (FNPath* chosen = selector->getSelectedPath(0)) {
        *path = *chosen;
        showPath();
    }
}

void UPathSelectorView::sizeToContent(int32 marginH, int32 marginV)
{
    suspendSubViewLayout(true);
    UView::sizeToContent(marginH, marginV);
    suspendSubViewLayout(false);
}
