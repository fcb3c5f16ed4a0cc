/*
 * Asks the user for files or a folder to open, or a name to save under, and keeps the chosen paths
 * as results. run either takes the next queued scripted answer or builds a request for the
 * platform's file dialog, according to the mode. While the dialog is up, its events and filter
 * questions come back through static callbacks whose client pointer is the selector. Changes are
 * passed on as messages through an added window, which exists only when there is a custom view.
 * The script, the count of running selectors and the remembered folder are shared by all
 * selectors.
 */
#include "gui/dialogs/UFileSelector.h"

#include <cctype>
#include <deque>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/CmString.h"
#include "core/FHostClasses.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/dialogs/UAddedWindow.h"
#include "gui/dialogs/UFileDialog.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UAlert.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowPlane.h"
#include "io/FFileType.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "platform/window/FileDialogs.h"

namespace tp = tw::platform;

namespace {

UTranslatableString textAllReadable("All Readable Documents");
UTranslatableString textReplace("Do you want to replace ");
UTranslatableString textReplaceButton("Replace");
UTranslatableString textCancel("Cancel");

// One element of answers serves one scripted run, oldest first. The last... fields record what the
// latest scripted run was asked for.
struct SelectorScript
{
    std::deque<std::vector<FString>> answers;  // empty answer: cancel
    int32 runs = 0;
    int32 lastMode = -1;
    FString lastTitle;
    FString lastInitialPath;
};

SelectorScript& script()
{
    static SelectorScript state;
    return state;
}

int32 runningSelectors = 0;

// The selector's settings group gets its default location at start.
struct SelectorStartup
{
    // Only registers the function here, during static initialisation; the settings group is
    // touched when that function is called. The location is written only into an empty group, so
    // stored settings are not overwritten.
    SelectorStartup()
    {
        addStartupFunction([] {
            FDefaults* group = FDefaultPool::instance()->getGroup("UFileSelector", 0, true);
            if (group && group->isEmpty())
                group->setObject("Location", new UPoint(300, 200));
        });
    }
} selectorStartup;

// The folder last used for a type, read when a selector has no initial path.
FNPath& rememberedFolder()
{
    // One object shared by all selectors and overwritten by each load, which is why run clones it
    // rather than keeping a pointer.
    static FNPath folder(FPath::kFolder);
    return folder;
}

// A queued answer wins even when a desktop exists. Without a controller or a desktop no dialog can
// be shown, so the scripted way is taken too, and an empty queue then gives no results.
bool useScript()
{
    if (!script().answers.empty())
        return true;
    return !UController::getController() || !UDesktop::getDesktop();
}

// A null path gives an empty string, so callers can pass an initial path that was never set.
std::string posixOf(FPath* path)
{
    FString text;
    if (path)
        path->getFullPath(text);
    return text.text();
}

}  // namespace

// The initial path is cloned, so the caller keeps its own object and may change it afterwards.
UFileSelector::UFileSelector(int32 selectorMode, const char* selectorTitle, CmLinkedList* types,
                             int32 typeIndex, FPath* initial)
    : defaultTypeIndex(int16(typeIndex)), mode(selectorMode), title(selectorTitle ? selectorTitle : ""),
      fileTypes(types)
{
    if (initial)
        initialPath = static_cast<FPath*>(initial->clone());
}

UFileSelector::UFileSelector(int32 selectorMode, const char* selectorTitle, FPath* initial)
    : UFileSelector(selectorMode, selectorTitle, nullptr, 0, initial)
{
}

// The added window was built around the custom view, so it goes before the reference to that view
// is dropped.
UFileSelector::~UFileSelector()
{
    releaseAddedWindow();
    clearResults();
    if (initialPath)
        initialPath->release();
    if (customView)
        customView->release();
}

void UFileSelector::setCustomView(UView* view)
{
    // The new view is referenced before the old one is released; otherwise setting the same view
    // again could destroy it in between.
    if (view)
        view->addRef();
    if (customView)
        customView->release();
    customView = view;
}

void UFileSelector::setAccessoryView(UView* view, int32 option)
{
    setCustomView(view);
    accessoryOption = option;
}

// Each call needs a matching endRun. A count rather than a flag keeps isRunning true when an inner
// run ends inside an outer one.
void UFileSelector::beginRun()
{
    ++runningSelectors;
}

void UFileSelector::endRun()
{
    if (runningSelectors > 0)
        --runningSelectors;
}

bool UFileSelector::isRunning()
{
    return runningSelectors > 0;
}

// Returns null for a missing list, an index out of range or an element of another class; the class
// check is what makes the cast valid. Callers must test the result.
FFileType* UFileSelector::typeAt(int32 index) const
{
    if (!fileTypes || index < 0 || index >= fileTypes->getCount())
        return nullptr;
    CmObject* element = fileTypes->at(index);
    return element && element->isKindOf("FFileType") ? static_cast<FFileType*>(element) : nullptr;
}

FString UFileSelector::makeDefaultPathKey(const FFileType& type)
{
    // The type code's bytes in memory order, lowest first.
    const uint32 code = type.getMacType();
    // A code of 0x54455854 gives the bytes 54, 58, 45, 54, which is "TXET". Remembered folders are
    // stored under this key, so another byte order would no longer find them.
    const char key[5] = {char(code & 0xFF), char((code >> 8) & 0xFF), char((code >> 16) & 0xFF),
                         char((code >> 24) & 0xFF), 0};
    return FString(key);
}

int32 UFileSelector::run()
{
    // Releases the paths of the previous run, so pointers obtained from getSelectedPath do not
    // outlast this call unless the caller holds a reference.
    clearResults();
    FFileType* defaultType = typeAt(defaultTypeIndex);
    FString key;
    // The key is filled only when no initial path was given. An empty key also keeps the chosen
    // folder from being saved further down.
    if (!initialPath && defaultType) {
        key = makeDefaultPathKey(*defaultType);
        FNPath& remembered = rememberedFolder();
        if (remembered.loadFromDefaults(key.text()))
            initialPath = static_cast<FPath*>(remembered.clone());
    }
    // The busy cursor is turned off while the user has to answer and put back afterwards only if
    // it was on before.
    const bool busy = UController::isBusyCursor();
    if (busy)
        UController::setBusyCursor(false);

    beginRun();
    if (useScript())
        runScripted();
    else
        runDialog();
    endRun();

    if (busy)
        UController::setBusyCursor(true);
    if (UDesktop* desktop = UDesktop::getDesktop())
        for (UView* panel = desktop->getPanelPlane()->getFirstSubView(); panel;
             panel = desktop->getPanelPlane()->getNextSubView(panel))
            panel->setHilite(true);
    // Only the open modes save the folder; the others just read it. Choosing /docs/a.txt stores
    // /docs, taken from the first result.
    if ((mode == kOpen || mode == kOpenMultiple) && !key.isEmpty() && !results.empty()) {
        FNPath folder(*results.front());
        folder.ascend();
        folder.setKind(FPath::kFolder);
        folder.saveToDefaults(key.text());
    }
    if (UController* app = UController::getController()) {
        // Activation goes back to the parent window, or without one to the window the controller
        // holds as active.
        if (parentWindow)
            app->activateWindow(parentWindow);
        else if (UWindow* active = app->getActiveWindow())
            app->activateWindow(active);
    }
    // A count of 0 stands for cancelled, failed and refused alike.
    return int32(results.size());
}

// Records mode, title and initial path before looking for an answer, so a run that finds the queue
// empty can still be checked. Scripted runs send no messages.
int32 UFileSelector::runScripted()
{
    SelectorScript& state = script();
    ++state.runs;
    state.lastMode = mode;
    state.lastTitle = title;
    state.lastInitialPath = "";
    if (initialPath)
        initialPath->getFullPath(state.lastInitialPath);
    if (state.answers.empty())
        return 0;
    // Copied, because pop_front destroys the element.
    const std::vector<FString> answer = state.answers.front();
    state.answers.pop_front();
    const bool folders = mode == kChooseExistingFolder || mode == kChooseFolder;
    // For an answer of three paths, kOpenMultiple adds all three in the given order and every
    // other mode adds only the first. An empty answer adds none.
    const size_t wanted = mode == kOpenMultiple ? answer.size() : (answer.empty() ? 0 : 1);
    for (size_t i = 0; i < wanted; ++i)
        results.push_back(new FNPath(answer[i].text(), folders ? FPath::kFolder : FPath::kFile));
    return int32(results.size());
}

// The runner has to be registered before any of the three methods calls runFileDialog. An unknown
// mode shows nothing and leaves the results empty.
void UFileSelector::runDialog()
{
    UFileDialog::install();
    switch (mode) {
    case kOpen:
    case kOpenMultiple:
        runOpen();
        break;
    case kSave:
        runSave();
        break;
    case kChooseExistingFolder:
    case kChooseFolder:
        runFolder();
        break;
    default:
        break;
    }
}

namespace {

tp::FileDialogRequest commonRequest(const FString& title, UWindow* parent, bool packages, UView* custom)
{
    tp::FileDialogRequest request;
    request.title = title.text();
    // A frameless parent cannot carry a sheet: the dialog is application-modal.
    if (parent && parent->getWindowRef() && !(parent->getStyle() & UWindow::kNoTitleBar))
        request.parent = parent->getWindowRef();
    if (packages)
        request.flags |= tp::kFileDialogSupportPackages | tp::kFileDialogAllowOpenPackages;
    // Only the size of the custom view is passed here; its position comes later with the dialog's
    // events.
    if (custom) {
        request.customWidth = custom->getFrame().getWidth();
        request.customHeight = custom->getFrame().getHeight();
    }
    return request;
}

}  // namespace

void UFileSelector::runOpen()
{
    // Falls back to the first type, and to null when there is none; filterItem and
    // sendSelectorMessage allow for null.
    currentType = typeAt(defaultTypeIndex);
    if (!currentType)
        currentType = typeAt(0);
    tp::FileDialogRequest request = commonRequest(title, parentWindow, allowPackages, customView);
    request.kind = tp::FileDialogKind::GetFile;
    const int32 count = fileTypes ? fileTypes->getCount() : 0;
    // With no type or a single one there is nothing to choose between, so the pop-up is left out.
    if (count < 2) {
        request.flags |= tp::kFileDialogNoTypePopup | tp::kFileDialogSupportPackages;
    } else {
        request.popupEntries.emplace_back(textAllReadable.getText());
        for (int32 i = 0; i < count; ++i)
            if (FFileType* type = typeAt(i))
                request.popupEntries.emplace_back(type->getName().text());
        request.flags &= ~(tp::kFileDialogAllFilesInPopup | tp::kFileDialogSelectAllReadableItem);
        request.flags |= tp::kFileDialogDontConfirmReplacement;
        for (int32 i = 0; currentType && i < count; ++i)
            if (FFileType* type = typeAt(i); type && type->getName().compare(currentType->getName().text()) == 0) {
                // Entry 0 is the one for all readable documents, so type i stands at i + 1: a
                // default index of 1 selects entry 2. onDialogEvent undoes this shift.
                request.popupSelection = i + 1;
                break;
            }
    }
    if (mode == kOpenMultiple)
        request.flags |= tp::kFileDialogAllowMultipleFiles;
    request.flags &= ~tp::kFileDialogAllowPreviews;
    request.startFolder = posixOf(initialPath);
    request.events = dialogEvent;
    request.filter = dialogFilter;
    request.client = this;

    // The dialog keeps references to request and reply, so both must live until runFileDialog
    // returns.
    tp::FileDialogReply reply;
    // A dialog that could not be run sends neither an OK nor a cancel message; only the added
    // window is cleaned up.
    if (!tp::runFileDialog(request, reply)) {
        releaseAddedWindow();
        return;
    }
    if (reply.valid)
        for (const std::string& chosen : reply.selection)
            addResult(new FNPath(chosen.c_str(), FPath::kFile), true);
    if (results.empty())
        sendSelectorMessage(4);
    else
        sendSelectorMessage(3, results.size() == 1 ? results.front() : nullptr);
    // Must follow the message above, which travels through the added window and is dropped once
    // that is gone.
    releaseAddedWindow();
}

void UFileSelector::runSave()
{
    currentType = typeAt(defaultTypeIndex);
    if (!currentType)
        currentType = typeAt(0);
    tp::FileDialogRequest request = commonRequest(title, parentWindow, allowPackages, customView);
    request.kind = tp::FileDialogKind::PutFile;
    const int32 count = fileTypes ? fileTypes->getCount() : 0;
    for (int32 i = 0; i < count; ++i)
        if (FFileType* type = typeAt(i)) {
            request.popupEntries.emplace_back(type->getName().text());
            if (type == currentType)
                request.popupSelection = int32(request.popupEntries.size()) - 1;
        }
    request.flags &= ~(tp::kFileDialogAllFilesInPopup | tp::kFileDialogSelectAllReadableItem);
    // The question about replacing is asked below instead, once the final name with its extension
    // is known.
    request.flags |= tp::kFileDialogDontConfirmReplacement;
    // For /docs/a.txt the name field starts with "a" and the dialog opens in /docs. An initial
    // folder only sets where the dialog opens.
    if (initialPath && !initialPath->isFolder()) {
        FString name;
        initialPath->getNameWithoutExtension(name, false);
        request.saveName = name.text();
        FNPath folder(*initialPath);
        folder.ascend();
        request.startFolder = posixOf(&folder);
    } else {
        request.startFolder = posixOf(initialPath);
    }
    request.events = dialogEvent;
    request.client = this;

    tp::FileDialogReply reply;
    if (!tp::runFileDialog(request, reply)) {
        releaseAddedWindow();
        return;
    }
    FNPath* chosen = nullptr;
    // When saving, the selection holds the folder and saveName the name within it; both are needed
    // to build a path.
    if (reply.valid && !reply.selection.empty() && !reply.saveName.empty()) {
        FNPath folder(reply.selection.front().c_str(), FPath::kFolder);
        chosen = new FNPath(reply.saveName.c_str(), folder, FPath::kFile);
        // The extension is added before the existence check, so the check and the question concern
        // the name that is really returned.
        if (currentType) {
            chosen->setFileType(*currentType);
            chosen->appendExtension(false);
        }
        bool keep = true;
        FNFileSystem* files = FNFileSystem::getInstance();
        if (files && files->fileExists(chosen)) {
            FString question(textReplace.getText());
            question.appendString(chosen->getName());
            question.appendString(FString("?"));
            keep = UAlert::askSaveChanges(question.text(), textReplaceButton.getText(), textCancel.getText()) == 1;
        }
        // addResult takes over the reference made by new. If the user declines, the path is
        // released here and the empty results are reported as a cancel; the dialog is not shown
        // again.
        if (keep)
            addResult(chosen, false);
        else
            chosen->release();
    }
    if (results.empty())
        sendSelectorMessage(4);
    else
        sendSelectorMessage(3, results.front());
    releaseAddedWindow();
}

void UFileSelector::runFolder()
{
    tp::FileDialogRequest request = commonRequest(title, parentWindow, allowPackages, customView);
    request.kind = tp::FileDialogKind::ChooseFolder;
    request.startFolder = posixOf(initialPath);
    request.events = dialogEvent;
    request.client = this;
    tp::FileDialogReply reply;
    if (!tp::runFileDialog(request, reply)) {
        releaseAddedWindow();
        return;
    }
    if (reply.valid && !reply.selection.empty())
        addResult(new FNPath(reply.selection.front().c_str(), FPath::kFolder), false);
    if (results.empty())
        sendSelectorMessage(4);
    else
        sendSelectorMessage(3, results.front());
    releaseAddedWindow();
}

// Takes over the caller's reference, which clearResults releases later. Sorted insertion steps
// past equal paths, so equal ones keep the order in which they arrived.
void UFileSelector::addResult(FNPath* path, bool sorted)
{
    if (!sorted) {
        results.push_back(path);
        return;
    }
    auto at = results.begin();
    while (at != results.end() && (*at)->compare(path) <= 0)
        ++at;
    results.insert(at, path);
}

bool UFileSelector::filterItem(const char* path, bool isFolder)
{
    // Folders pass whatever the type, so that the user can still move through them.
    if (isFolder || !path)
        return true;
    FNPath item(path, FPath::kFile);
    FString extension;
    item.getExtension(extension);
    std::string lower(extension.text());
    // The cast matters: tolower is undefined for negative values, which bytes above 0x7F become
    // where char is signed. Lower case lets A.TXT match like a.txt.
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    FFileType itemType;
    itemType.setDosType(lower.c_str());
    itemType.setUnixType(lower.c_str());
    if (filterCode == kAllReadable || filterCode == kAnyType) {
        for (int32 i = 0; fileTypes && i < fileTypes->getCount(); ++i)
            if (FFileType* type = typeAt(i); type && *type == itemType)
                return true;
        return false;
    }
    // Here a single type is chosen, and only it counts. Without a current type every file passes.
    return !currentType || *currentType == itemType;
}

// The client must be the selector that was put into the request. The path is treated as a file, so
// the rule for folders in filterItem does not apply here.
bool UFileSelector::dialogFilter(const char* path, void* client)
{
    return static_cast<UFileSelector*>(client)->filterItem(path, false);
}

void UFileSelector::dialogEvent(tp::FileDialogCallback& callback, void* client)
{
    static_cast<UFileSelector*>(client)->onDialogEvent(callback);
}

void UFileSelector::onDialogEvent(tp::FileDialogCallback& callback)
{
    switch (callback.message) {
    case tp::kFileDialogCustomize:
    case tp::kFileDialogStart:
        if (!customView)
            break;
        // An empty area is given the view's size: with left 10, right 10 and a view 200 wide,
        // right becomes 210. An area that already has a width is kept.
        if (callback.message == tp::kFileDialogCustomize && callback.customArea.right <= callback.customArea.left) {
            callback.customArea.right = callback.customArea.left + customView->getFrame().getWidth();
            callback.customArea.bottom = callback.customArea.top + customView->getFrame().getHeight();
        }
        // Both messages lead here, so the check keeps a second one from creating another window.
        if (!addedWindow)
            createAddedWindow(callback.window, callback.customArea.left, callback.customArea.top);
        break;
    case tp::kFileDialogAdjustRect:
        if (addedWindow && customView) {
            const UWindow::DrawingDeferrer deferred(static_cast<UView*>(addedWindow));
            URect frame(customView->getFrame());
            frame.offset(callback.customArea.left - frame.left, callback.customArea.top - frame.top);
            // The view is moved to the area's corner and stretched only on attached sides. In an
            // area from 10 to 310, a view 200 wide ends at 310 with kAttachRight and at 210
            // without.
            if (customView->getSizeMode() & UView::kAttachRight)
                frame.right = callback.customArea.right;
            if (customView->getSizeMode() & UView::kAttachBottom)
                frame.bottom = callback.customArea.bottom;
            customView->setFrame(frame);
            addedWindow->syncFrame();
            addedWindow->syncBounds();
        }
        break;
    case tp::kFileDialogNewLocation:
    case tp::kFileDialogSelectEntry: {
        const UWindow::DrawingDeferrer deferred(static_cast<UView*>(addedWindow));
        const bool folder = callback.message == tp::kFileDialogNewLocation;
        auto* path = new FNPath(callback.path.c_str(), folder ? FPath::kFolder : FPath::kFile);
        sendSelectorMessage(folder ? 1 : 0, path);
        // Drops the reference made by new once the message has been delivered; a receiver that
        // wants the path for longer needs its own.
        path->release();
        break;
    }
    case tp::kFileDialogPopupSelect: {
        const UWindow::DrawingDeferrer deferred(static_cast<UView*>(addedWindow));
        int32 index = callback.popupEntry;
        const int32 count = fileTypes ? fileTypes->getCount() : 0;
        if (mode != kSave && count >= 2) {
            // Undoes the shift made in runOpen: entry 0 means all readable documents, and entry 2
            // becomes type 1. The index of -1 skips the type lookup below. When saving, entries
            // are used as they are.
            if (index == 0) {
                filterCode = kAllReadable;
                index = -1;
            } else {
                --index;
            }
        }
        if (FFileType* type = index >= 0 ? typeAt(index) : nullptr) {
            currentType = type;
            filterCode = type->getMacType();
        }
        sendSelectorMessage(2);
        break;
    }
    case tp::kFileDialogCancel:
        sendSelectorMessage(4);
        break;
    default:
        break;
    }
}

// The view is moved to the dialog's custom area before the window is built around it. The window
// then works on the dialog's own window ref.
void UFileSelector::createAddedWindow(tw::platform::WindowRef dialogWindow, int32 left, int32 top)
{
    if (!customView)
        return;
    customOriginH = left;
    customOriginV = top;
    URect frame(customView->getFrame());
    frame.offset(left, top);
    customView->setFrame(frame, false);
    addedWindow = new UAddedWindow(customView);
    addedWindow->setWindowRef(dialogWindow);
    addedWindow->show();
}

void UFileSelector::releaseAddedWindow()
{
    if (!addedWindow)
        return;
    // The window ref came from the dialog, so it is taken out before the reference is released.
    // Clearing the pointer makes a second call harmless and turns later messages into -1.
    addedWindow->setWindowRef(nullptr);
    addedWindow->release();
    addedWindow = nullptr;
}

// The kind is an index into the names below, 0 to 4. Without an added window nothing is sent and
// -1 is returned, so a selector without a custom view sends no messages.
int32 UFileSelector::sendSelectorMessage(int32 kind, CmObject* object)
{
    if (!addedWindow)
        return -1;
    static const char* const kTypes[] = {"NewSelectedPath", "NewSelectedFolder", "NewFileType", "OkClicked",
                                         "CancelClicked"};
    if (kind < 0 || kind > 4)
        return -1;
    FMessage message("FileSelector");
    auto* type = new CmString(kTypes[kind]);
    message.setObjectAttr("Type", type, 1);
    if (kind == 2) {
        // A new file type without an object of its own is reported with the current type; when
        // that is null too, the attribute is left out.
        CmObject* fileType = object ? object : currentType;
        if (fileType)
            message.setObjectAttr("FileType", fileType, 0);
    } else if (kind != 4 && object) {
        message.setObjectAttr("SelectedPath", object, 0);
    }
    return addedWindow->notify(&message);
}

// The selector keeps the reference; the pointer holds until the results are cleared by the next
// run or the destructor.
FNPath* UFileSelector::getSelectedPath(int32 index) const
{
    return index >= 0 && index < int32(results.size()) ? results[size_t(index)] : nullptr;
}

void UFileSelector::clearResults()
{
    for (FNPath* path : results)
        path->release();
    results.clear();
}

// One call queues the answer for one run, however many paths it has. A null text is stored as an
// empty one, and an empty vector acts like scriptCancel.
void UFileSelector::scriptAnswer(const std::vector<const char*>& posixTexts)
{
    std::vector<FString> answer;
    for (const char* text : posixTexts)
        answer.emplace_back(text ? text : "");
    script().answers.push_back(std::move(answer));
}

void UFileSelector::scriptCancel()
{
    script().answers.emplace_back();
}

// Also drops answers not yet used, so the next run shows a real dialog again if there is a
// desktop.
void UFileSelector::clearScript()
{
    SelectorScript& state = script();
    state.answers.clear();
    state.runs = 0;
    state.lastMode = -1;
    state.lastTitle = "";
    state.lastInitialPath = "";
}

// Counts scripted runs since the last clearScript; runs that showed a dialog are not included.
int32 UFileSelector::getRunCount()
{
    return script().runs;
}

int32 UFileSelector::getLastMode()
{
    return script().lastMode;
}

FString UFileSelector::getLastTitle()
{
    return script().lastTitle;
}

// This may be the remembered folder, since run fills in a missing initial path before the script
// records it.
FString UFileSelector::getLastInitialPath()
{
    return script().lastInitialPath;
}
