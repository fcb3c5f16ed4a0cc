#include "gui/dialogs/UFileDialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "frame/UTranslatableString.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UAddedWindow.h"
#include "gui/graphics/UDrawDevice.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValue.h"

namespace tp = tw::platform;

namespace {

UTranslatableString textUnreadable("This folder cannot be read.");
UTranslatableString textSaveAs("Save As:");
UTranslatableString textWhere("Where:");
UTranslatableString textFormat("Format:");

constexpr uint8 kBackspaceKey = 1;
constexpr uint8 kEndKey = 9;
constexpr uint8 kHomeKey = 10;
constexpr uint8 kUpKey = 12;
constexpr uint8 kDownKey = 14;
constexpr int32 kFileFieldHeight = 20;
constexpr int32 kFileLabelWidth = 60;

struct Registration
{
    Registration() { UFileDialog::install(); }
} registration;

std::string parentOf(const std::string& path)
{
    if (path.size() <= 1)
        return "/";
    const size_t slash = path.find_last_of('/', path.size() - 2);
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string childOf(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string startFolder(const std::string& asked)
{
    struct stat info{};
    if (!asked.empty() && ::stat(asked.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return asked.size() > 1 && asked.back() == '/' ? asked.substr(0, asked.size() - 1) : asked;
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) : std::string("/");
}

bool byName(const UFileListView::Entry& a, const UFileListView::Entry& b)
{
    const int order = ::strcasecmp(a.name.c_str(), b.name.c_str());
    return order != 0 ? order < 0 : a.name < b.name;
}

}  // namespace

void UFileDialog::install()
{
    if (!tp::getFileDialogRunner())
        tp::setFileDialogRunner(&UFileDialog::run);
}

bool UFileDialog::run(const tp::FileDialogRequest& request, tp::FileDialogReply& reply)
{
    auto* dialog = new UFileDialog(request, reply);
    if (!dialog->getWindowRef()) {
        dialog->release();
        return false;
    }
    dialog->runModal();
    dialog->release();
    return true;
}

UFileDialog::UFileDialog(const tp::FileDialogRequest& asked, tp::FileDialogReply& answer)
    // Style bit 0x80000000: Return in the name field reaches the dialog.
    : UModalDialog(URect(0, 0, kWidth, kListHeight + 120), 0x80000000u | kDialogStyle, asked.title.c_str()), request(asked),
      reply(answer)
{
    reply = tp::FileDialogReply();
    layout();
    // The caller sets up its custom area before the first location arrives.
    if (request.customWidth > 0 && request.customHeight > 0)
        send(tp::kFileDialogCustomize);
    send(tp::kFileDialogStart);
    openFolder(startFolder(request.startFolder));
    if (request.kind == tp::FileDialogKind::PutFile && nameField) {
        nameField->setText(request.saveName.c_str());
        setFocusView(nameField);
    } else {
        setFocusView(list);
    }
}

UFileDialog::~UFileDialog()
{
    if (parents)
        parents->release();
    if (types)
        types->release();
}

bool UFileDialog::isA(const char* className) const
{
    return className && std::strcmp(className, "UFileDialog") == 0;
}

bool UFileDialog::isKindOf(const char* className) const
{
    return UFileDialog::isA(className) || UModalDialog::isKindOf(className);
}

void UFileDialog::layout()
{
    UScheme* scheme = getScheme();
    const int32 m = scheme ? scheme->getMetric(UScheme::getMetricId("margin")) : 8;
    const int32 w = getWidth();
    int32 top = m;

    parents = new UStringListValue;
    parents->setController(this, kParentTag);
    parentMenu = new UOptionMenu(URect(m, top, w - m, top + kFileFieldHeight), 0, parents, textWhere.getText(),
                                 w - 2 * m - kFileLabelWidth);
    addSubView(parentMenu);
    top += kFileFieldHeight + m;

    if (request.kind == tp::FileDialogKind::PutFile) {
        nameField = new UTextEdit(URect(m, top, w - m, top + kFileFieldHeight), 1, "", textSaveAs.getText(),
                                  w - 2 * m - kFileLabelWidth);
        // The name stays where it was typed: the open field writes from the
        // left, and so does the field once it has let the keyboard go.
        nameField->setAlignment(UDrawDevice::kAlignLeft);
        addSubView(nameField);
        top += kFileFieldHeight + m;
    }

    const bool several = (request.flags & tp::kFileDialogAllowMultipleFiles) != 0;
    list = new UFileListView(URect(m, top, w - m, top + kListHeight), this, several);
    addSubView(list);
    top += kListHeight + m;

    if (!request.popupEntries.empty() && !(request.flags & tp::kFileDialogNoTypePopup)) {
        types = new UStringListValue;
        for (const std::string& entry : request.popupEntries)
            types->addString(entry.c_str());
        types->setValue(std::clamp<int32>(request.popupSelection, 0, int32(request.popupEntries.size()) - 1));
        types->setController(this, kTypeTag);
        auto* typeMenu = new UOptionMenu(URect(m, top, w - m, top + kFileFieldHeight), 0, types, textFormat.getText(),
                                         w - 2 * m - kFileLabelWidth);
        addSubView(typeMenu);
        top += kFileFieldHeight + m;
    }

    if (request.customWidth > 0 && request.customHeight > 0) {
        customArea = {m, top, m + request.customWidth, top + request.customHeight};
        top += request.customHeight + m;
        if (customArea.right + m > w) {
            URect wider(getFrame());
            wider.right = wider.left + customArea.right + m;
            setFrame(wider, false);
        }
    }
    URect sized(getFrame());
    sized.bottom = sized.top + top + (scheme ? scheme->getMetric(UScheme::getMetricId("buttonheight")) : 20) + 3 * m;
    setFrame(sized, false);
    addStandardButtons(1, -1);
    // The window grew after it was made: all of it is drawn at the first show.
    invalidate(URect(0, 0, getWidth(), getHeight()));
}

void UFileDialog::send(int32 message, const std::string& path, int32 entry)
{
    if (!request.events)
        return;
    tp::FileDialogCallback callback;
    callback.message = message;
    callback.window = windowRef;
    callback.path = path;
    callback.popupEntry = entry;
    callback.customArea = customArea;
    request.events(callback, request.client);
    if (message == tp::kFileDialogCustomize)
        customArea = callback.customArea;
}

bool UFileDialog::shows(const std::string& path, bool isFolder) const
{
    if (request.kind == tp::FileDialogKind::ChooseFolder)
        return isFolder;
    if (isFolder || !request.filter)
        return true;
    return request.filter(path.c_str(), request.client);
}

void UFileDialog::openFolder(const std::string& path)
{
    folder = path;
    std::vector<UFileListView::Entry> entries;
    const bool openPackages = (request.flags & tp::kFileDialogAllowOpenPackages) != 0;
    DIR* directory = ::opendir(path.c_str());
    if (directory) {
        while (const dirent* item = ::readdir(directory)) {
            const char* name = item->d_name;
            if (name[0] == '.')
                continue;
            const std::string full = childOf(path, name);
            struct stat info{};
            // A link is listed as what it points to; a dangling one not at all.
            if (::stat(full.c_str(), &info) != 0)
                continue;
            bool isFolder = S_ISDIR(info.st_mode);
            if (isFolder && !openPackages && tp::isPackageFolder(full.c_str())) {
                if (request.kind == tp::FileDialogKind::ChooseFolder)
                    continue;
                isFolder = false;
            }
            if (!isFolder && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
                continue;
            if (!shows(full, isFolder))
                continue;
            UFileListView::Entry entry;
            entry.name = name;
            entry.display = UFileListView::toDisplayText(entry.name);
            entry.folder = isFolder;
            entry.path = full;
            entries.push_back(std::move(entry));
        }
        ::closedir(directory);
    }
    std::sort(entries.begin(), entries.end(), byName);
    list->setEntries(std::move(entries));
    list->setEmptyText(directory ? "" : textUnreadable.getText());
    fillParents();
    send(tp::kFileDialogNewLocation, folder);
}

void UFileDialog::fillParents()
{
    filling = true;
    parentPaths.clear();
    parents->removeAllStrings();
    for (std::string at = folder;; at = parentOf(at)) {
        parentPaths.push_back(at);
        const size_t slash = at.find_last_of('/');
        const std::string shown = at == "/" ? "/" : at.substr(slash + 1);
        parents->addString(UFileListView::toDisplayText(shown).c_str());
        if (at == "/")
            break;
    }
    parents->setValue(0);
    filling = false;
}

void UFileDialog::goToParent()
{
    if (folder != "/")
        openFolder(parentOf(folder));
}

std::string UFileDialog::pathOf(int32 row) const
{
    const auto& entries = list->getEntries();
    return row >= 0 && row < int32(entries.size()) ? childOf(folder, entries[size_t(row)].name) : std::string();
}

void UFileDialog::onSelectionChanged()
{
    const int32 row = list->getFirstSelected();
    if (row >= 0)
        send(tp::kFileDialogSelectEntry, pathOf(row));
}

void UFileDialog::onRowActivated(int32 row)
{
    const auto& entries = list->getEntries();
    if (row < 0 || row >= int32(entries.size()))
        return;
    if (entries[size_t(row)].folder)
        openFolder(pathOf(row));
    else if (request.kind == tp::FileDialogKind::GetFile)
        accept();
}

void UFileDialog::typeName(const char* text)
{
    if (nameField)
        nameField->setText(text);
}

void UFileDialog::getNameText(FString& out)
{
    out = "";
    if (nameField)
        nameField->getText(out);
}

bool UFileDialog::accept()
{
    const std::vector<int32> rows = list->getSelectedRows();
    const auto& entries = list->getEntries();
    switch (request.kind) {
    case tp::FileDialogKind::GetFile: {
        if (rows.size() == 1 && entries[size_t(rows[0])].folder) {
            openFolder(pathOf(rows[0]));
            return false;
        }
        for (int32 row : rows)
            if (!entries[size_t(row)].folder)
                reply.selection.push_back(pathOf(row));
        if (reply.selection.empty())
            return false;
        break;
    }
    case tp::FileDialogKind::ChooseFolder:
        reply.selection.push_back(rows.empty() ? folder : pathOf(rows[0]));
        break;
    case tp::FileDialogKind::PutFile: {
        if (rows.size() == 1 && entries[size_t(rows[0])].folder && list->isSelected(rows[0]) &&
            getFocusView() == list) {
            openFolder(pathOf(rows[0]));
            return false;
        }
        FString typed;
        getNameText(typed);
        // A name is one component: a slash would place the file elsewhere.
        if (typed.isEmpty() || std::strchr(typed.text(), '/') || std::strcmp(typed.text(), ".") == 0 ||
            std::strcmp(typed.text(), "..") == 0)
            return false;
        reply.selection.push_back(folder);
        reply.saveName = typed.text();
        break;
    }
    }
    reply.valid = true;
    close();
    return true;
}

void UFileDialog::cancel()
{
    reply = tp::FileDialogReply();
    send(tp::kFileDialogCancel);
    close();
}

void UFileDialog::chooseType(int32 entry)
{
    if (types)
        types->edit(entry);
}

void UFileDialog::update(CmObject* changedObject, int32 code)
{
    if (!changedObject || !changedObject->isKindOf("UValue") || code == 2)
        return;
    auto* value = static_cast<UValue*>(changedObject);
    switch (value->getTag()) {
    case 1:
        if (value->getValue() > 0)
            accept();
        break;
    case -1:
        if (value->getValue() > 0)
            cancel();
        break;
    case kParentTag:
        if (!filling && value->getValue() > 0 && value->getValue() < int32(parentPaths.size()))
            openFolder(parentPaths[size_t(value->getValue())]);
        break;
    case kTypeTag:
        send(tp::kFileDialogPopupSelect, std::string(), value->getValue());
        openFolder(folder);
        break;
    default:
        break;
    }
}

bool UFileDialog::key(const UKeyCode& keyCode)
{
    const bool inName = nameField && getFocusView() == nameField;
    switch (keyCode.virtualKey) {
    case kEscapeKey:
        cancel();
        return true;
    case kReturnKey:
    case kEnterKey:
        accept();
        return true;
    case kUpKey:
        if (keyCode.modifiers & UKeyCode::kCommand) {
            goToParent();
            return true;
        }
        list->selectRow(std::max(list->getFirstSelected() - 1, 0), (keyCode.modifiers & UKeyCode::kShift) != 0);
        return true;
    case kDownKey: {
        const std::vector<int32> rows = list->getSelectedRows();
        const int32 next = rows.empty() ? 0 : std::min(rows.back() + 1, list->countRows() - 1);
        list->selectRow(next, (keyCode.modifiers & UKeyCode::kShift) != 0);
        return true;
    }
    case kHomeKey:
        list->selectRow(0, false);
        return true;
    case kEndKey:
        list->selectRow(list->countRows() - 1, false);
        return true;
    case kBackspaceKey:
        if (inName)
            return false;
        goToParent();
        return true;
    default:
        return UModalDialog::key(keyCode);
    }
}

bool UFileDialog::onMouseDown(const UPoint& where)
{
    UAddedWindow* added = UAddedWindow::getCurrent();
    if (added && added->getWindowRef() == windowRef && where.h >= customArea.left && where.h < customArea.right &&
        where.v >= customArea.top && where.v < customArea.bottom)
        return added->onMouseDown(where);
    return UModalDialog::onMouseDown(where);
}

bool UFileDialog::drawWindow(const URect& rect)
{
    const bool drawn = UModalDialog::drawWindow(rect);
    // The custom view lives in the added window, which draws only when the
    // dialog passes it its update.
    if (UAddedWindow* added = UAddedWindow::getCurrent(); added && added->getWindowRef() == windowRef)
        added->drawWindow(rect);
    return drawn;
}
