/*
 * Builds the start-up dialog over the shared recent-path list and turns a button press into a
 * posted application message. The constructor fills the list and binds its buttons' values to the
 * dialog by tag; a press comes back through update, which makes the message and hands it to
 * choose, or for the leave button just closes. The optionsShowing flag follows construction and
 * destruction, not visibility, so isShowing is already true before show is called.
 */
#include "frame/GOpenDocumentOptions.h"

#include <algorithm>
#include <cstring>

#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/GApplication.h"
#include "frame/GRecentDocumentPaths.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UTextButton.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "io/FNPath.h"

namespace {

UTranslatableString kTextOptionsTitle("%s Open Document Options");
UTranslatableString kTextOpenSelection("Open Selection");
UTranslatableString kTextOpenOther("Open Other...");
UTranslatableString kTextNewProject("New Project");
UTranslatableString kTextOptionsQuit("Quit");
UTranslatableString kTextOptionsCancel("Cancel");

bool optionsShowing = false;

// The longest window title.
constexpr int32 kMaxOptionsTitle = 255;

// The controller's application, else the one application object.
UApplication* optionsApplication()
{
    UController* controller = UController::getController();
    if (controller && controller->getApplication())
        return controller->getApplication();
    return UApplication::getApplication();
}

FString optionsTitle()
{
    const UApplication* application = UApplication::getApplication();
    FString title;
    title.format(kTextOptionsTitle.getText(), application ? application->getTitle() : "");
    return FString(title.text(), kMaxOptionsTitle);
}

// Without a scheme a metric counts as 0, so the layout then rests on text widths and the fixed
// sizes alone.
int32 optionsMetric(UScheme* scheme, int32 id)
{
    return scheme ? scheme->getMetric(id) : 0;
}

// Whether two paths of the list share a name.
bool namesRepeat(CmLinkedList& paths)
{
    // Compares each pair once and skips null entries. Of a/Song, b/Mix and c/Song the first and
    // third match, so the answer is true after two comparisons.
    for (int32 i = 0; i < paths.getCount(); ++i)
        for (int32 j = i + 1; j < paths.getCount(); ++j) {
            auto* a = static_cast<FPath*>(paths.at(i));
            auto* b = static_cast<FPath*>(paths.at(j));
            if (a && b && FString(a->getName().text()).compare(b->getName().text(), 0) == 0)
                return true;
        }
    return false;
}

}  // namespace

// The title is a temporary that lives until the base constructor returns; a free function makes
// it, so it needs nothing of the unfinished dialog.
GOpenDocumentOptions::GOpenDocumentOptions()
    : UModalDialog(URect(0, 0, kWidth, kHeight), kStyle, optionsTitle().text())
{
    UScheme* scheme = getScheme();
    const int32 m = optionsMetric(scheme, UScheme::kMargin);
    const int32 s = optionsMetric(scheme, UScheme::kButtonHeight);
    const int32 h = optionsMetric(scheme, UScheme::kListRowHeight);
    const UFont font = scheme ? UFont(scheme->getFont(UScheme::kMessageFont)) : UFont();
    // The order must match tags below: the button loop pairs texts[i] with tags[i].
    const char* texts[] = {kTextOpenSelection.getText(), kTextOpenOther.getText(), kTextNewProject.getText()};
    buttonWidth = optionsMetric(scheme, UScheme::kButtonWidth);
    // The widest label plus 20 sets the column when it exceeds the scheme's width: a metric of 80
    // and labels of 60, 75 and 90 give 110.
    for (const char* text : texts)
        buttonWidth = std::max(buttonWidth, UFont::getStringWidth(font, text) + 20);
    const int32 w = buttonWidth;

    CmLinkedList& paths = GRecentDocumentPaths::instance()->getPaths();
    // Keeps one margin between list and buttons. With m 10, s 20 and w 100 the list spans x 10 to
    // 280 and y 10 to 160, and the buttons start at 290.
    list = new UStringList(URect(m, m, kWidth - 2 * m - w, kHeight - 2 * m - s), 0, 0, 0, nullptr);
    list->setSizeMode(0xF00);
    // One repeated name switches the whole list to full paths, so rows never mix both forms.
    fullPaths = namesRepeat(paths);
    for (int32 i = 0; i < paths.getCount(); ++i) {
        auto* path = static_cast<FPath*>(paths.at(i));
        if (!path)
            continue;
        if (fullPaths) {
            char posix[FNPath::kPosixBufferSize] = {};
            FNPath(*path).getPosixPath(posix, sizeof posix);
            list->addString(posix);
        } else {
            list->addString(path->getName().text());
        }
    }
    addSubView(list);
    if (list->getStringCount() > 0)
        list->setSelection(0);

    const int32 tags[] = {kOpenSelectionTag, kOpenOtherTag, kNewProjectTag};
    int32 top = m;
    for (int32 i = 0; i < 3; ++i) {
        auto* button = new UTextButton(URect(kWidth - w - m, top, kWidth - m, top + s), 1, nullptr, texts[i]);
        button->getValue()->setController(this, tags[i]);
        button->setSizeMode(0x600);
        addSubView(button);
        top += m + s;
    }
    UTextButton* openSelection = getButton(kOpenSelectionTag);
    // With nothing to open, the default role must not fall to a disabled button, so it moves to
    // New Project.
    if (paths.getCount() == 0) {
        if (openSelection)
            openSelection->setEnabled(false);
        setDefaultButton(getButton(kNewProjectTag));
    } else {
        setDefaultButton(openSelection);
    }
    addHelpButton("open options");

    const char* leave =
        GApplication::controllerKind() == 1 ? kTextOptionsQuit.getText() : kTextOptionsCancel.getText();
    auto* leaveButton =
        new UTextButton(URect(kWidth - m - w, kHeight - m - s, kWidth - m, kHeight - m), 1, nullptr, leave);
    leaveButton->getValue()->setController(this, kLeaveTag);
    leaveButton->setSizeMode(0xC00);
    addSubView(leaveButton);

    const int32 maximumWidth = fullPaths ? 800 : 500;
    // Leaves the list room for one row more than the recent-path maximum: with m 10, s 20, h 16
    // and a maximum of 10 this is 30 + 176 + 20 = 226.
    const int32 maximumHeight = 3 * m + (GRecentDocumentPaths::instance()->getMaximum() + 1) * h + s;
    // The buttons and three margins take w + 3 * m, so the minimum width leaves 120 for the list.
    setSizeLimits(URect(w + 3 * m + 120, 150, maximumWidth, maximumHeight));
    optionsShowing = true;
}

GOpenDocumentOptions::~GOpenDocumentOptions()
{
    // Posted however the dialog ended, also after a choice. Without an application only
    // skipNextProcessing runs.
    if (FMessenger* messenger = FMessenger::instance()) {
        if (UApplication* application = optionsApplication()) {
            auto* message = new FMessage("StartupAction");
            message->setIntAttr("Type", 2);
            messenger->post(application, message, false);
        }
        messenger->skipNextProcessing();
    }
    optionsShowing = false;
}

bool GOpenDocumentOptions::isA(const char* name) const
{
    return name && std::strcmp(name, "GOpenDocumentOptions") == 0;
}

bool GOpenDocumentOptions::isKindOf(const char* name) const
{
    return GOpenDocumentOptions::isA(name) || UModalDialog::isKindOf(name);
}

bool GOpenDocumentOptions::isShowing()
{
    return optionsShowing;
}

UTextButton* GOpenDocumentOptions::getButton(int32 tag) const
{
    UControl* control = UModalDialog::findControl(const_cast<GOpenDocumentOptions*>(this), tag);
    return control && control->isKindOf("UTextButton") ? static_cast<UTextButton*>(control) : nullptr;
}

// Takes over the message: it goes to the messenger, or is released here when there is no messenger
// or application. After close() no member is used, so nothing here depends on the dialog outliving
// that call.
void GOpenDocumentOptions::choose(FMessage* message)
{
    close();
    FMessenger* messenger = FMessenger::instance();
    UApplication* application = optionsApplication();
    if (!messenger || !application) {
        message->release();
        return;
    }
    messenger->post(application, message, false);
    messenger->skipNextProcessing();
}

void GOpenDocumentOptions::update(CmObject* changedObject, int32 code)
{
    (void)code;
    if (!changedObject || !changedObject->isKindOf("UValue"))
        return;
    switch (static_cast<UValue*>(changedObject)->getTag()) {
        case kOpenSelectionTag: {
            // No list or no selected row gives -1, and a row without a path gives null; both
            // return before a message is made, so the dialog stays open.
            const int32 row = list ? list->getSelection() : -1;
            CmObject* path = row >= 0 ? GRecentDocumentPaths::instance()->getPaths().at(row) : nullptr;
            if (!path)
                return;
            auto* message = new FMessage("StartupAction");
            message->setIntAttr("Type", 1);
            // A copy: the list may change before the message is delivered.
            message->setObjectAttr("Path", path->clone(), 1);
            choose(message);
            return;
        }
        case kNewProjectTag: {
            auto* message = new FMessage("StartupAction");
            message->setIntAttr("Type", 0);
            choose(message);
            return;
        }
        case kOpenOtherTag: {
            auto* message = new FMessage("StartupAction");
            message->setIntAttr("Type", 1);
            choose(message);
            return;
        }
        case kLeaveTag:
            if (GApplication::controllerKind() == 1)
                if (UController* controller = UController::getController())
                    controller->requestQuit();
            close();
            return;
        default:
            return;
    }
}

bool GOpenDocumentOptions::key(const UKeyCode& key)
{
    // Accepts both cases of the letter, since Shift or Caps Lock changes the character, and takes
    // the key before UModalDialog sees it.
    if (GApplication::controllerKind() == 1 && (key.character == 'q' || key.character == 'Q') &&
        (key.modifiers & UKeyCode::kCommand)) {
        if (UController* controller = UController::getController())
            controller->requestQuit();
        close();
        return true;
    }
    return UModalDialog::key(key);
}

bool GOpenDocumentOptions::show()
{
    // Calls UWindow's show directly, bypassing UModalDialog; focus moves only once the window is
    // up.
    const bool shown = UWindow::show();
    if (shown)
        if (UController* controller = UController::getController())
            controller->moveFocus(true, false);
    return shown;
}
