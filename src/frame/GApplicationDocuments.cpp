// GApplication: documents, the File commands that act on them, and the
// recent-documents menus.
#include <cstdio>

#include "archive/FDefaultPool.h"
#include "core/FMessage.h"
#include "frame/GApplication.h"
#include "frame/GDocument.h"
#include "frame/GOpenDocumentOptions.h"
#include "frame/GRecentDocumentPaths.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UTranslatableString.h"
#include "gui/dialogs/UFileSelector.h"
#include "gui/views/UAlert.h"
#include "io/FFileType.h"
#include "io/FNFileReplacement.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FSimpleArchive.h"
#include "io/FStream.h"

namespace {

UTranslatableString kTextOpenDocument("Open");
UTranslatableString kTextSaveDocumentAs("Save As");
UTranslatableString kTextRevertButton("Revert");
UTranslatableString kTextRevertQuestion("Revert to the previously saved version?");
UTranslatableString kTextRevertCancel("Cancel");

// The default-path key of the document dialogs.
constexpr const char* kProjectPathKey = "Project";
// The longest recent-documents item title.
constexpr int32 kMaxRecentTitle = 511;

FFileType& documentFileType()
{
    static FFileType type;
    return type;
}

// Asks for the path to save the document under; null when cancelled.
FNPath* askSavePath(GApplication& application, GDocument& document)
{
    CmLinkedList types;
    application.getDocumentFileTypes(false, types);
    FNPath* start = nullptr;
    if (FNPath* path = document.getPath()) {
        start = new FNPath(*path);
    } else {
        start = new FNPath(FPath::kFile);
        document.getDefaultPath(*start);
    }
    UFileSelector selector(UFileSelector::kSave, kTextSaveDocumentAs.getText(), &types, 0, start);
    start->release();
    if (selector.run() < 1 || !selector.getSelectedPath(0))
        return nullptr;
    return new FNPath(*selector.getSelectedPath(0));
}

}  // namespace

GDocument* GApplication::newDocument(int32 flag)
{
    (void)flag;
    return nullptr;
}

bool GApplication::getDocumentFileTypes(bool forOpening, CmLinkedList& list)
{
    (void)forOpening;
    list.append(getDocumentFileType());
    return true;
}

FFileType* GApplication::getDocumentFileType()
{
    return &documentFileType();
}

bool GApplication::isDocumentFile(FPath* path)
{
    if (!path)
        return false;
    CmLinkedList types;
    getDocumentFileTypes(true, types);
    FFileType& pathType = path->getFileType();
    for (int32 i = 0; i < types.getCount(); ++i) {
        CmObject* type = types.at(i);
        if (type && type->isKindOf("FFileType") && *static_cast<FFileType*>(type) == pathType)
            return true;
    }
    return false;
}

bool GApplication::openDocument(FPath* path, FPath* options)
{
    (void)options;
    if (!isDocumentFile(path))
        return false;
    GDocument* document = openDocumentFile(path, false);
    if (!document)
        return false;
    document->release();
    return true;
}

bool GApplication::addDocument(GDocument* document)
{
    return document && documents.add(document);
}

bool GApplication::removeDocument(GDocument* document)
{
    return document && documents.remove(document);
}

GDocument* GApplication::openDocumentFile(FPath* givenPath, bool reopen)
{
    FNPath* path = nullptr;
    if (givenPath) {
        path = new FNPath(*givenPath);
    } else {
        CmLinkedList types;
        getDocumentFileTypes(true, types);
        auto* start = new FNPath(FPath::kFolder);
        start->loadFromDefaults(kProjectPathKey);
        UFileSelector selector(UFileSelector::kOpen, kTextOpenDocument.getText(), &types, 0, start);
        start->release();
        if (selector.run() < 1 || !selector.getSelectedPath(0))
            return nullptr;
        path = new FNPath(*selector.getSelectedPath(0));
        FNPath folder(*path);
        folder.ascend();
        folder.saveToDefaults(kProjectPathKey);
        if (!reopen) {
            for (int32 i = 0; i < documents.getCount(); ++i) {
                auto* open = static_cast<GDocument*>(documents.at(i));
                if (open && open->getPath() && *open->getPath() == *path) {
                    path->release();
                    open->addRef();
                    return open;
                }
            }
        }
    }
    GDocument* document = nullptr;
    FNFileSystem* files = FNFileSystem::getInstance();
    if (FStream* stream = files ? files->openForRead(path, 0, nullptr) : nullptr) {
        FSimpleArchive archive(stream, false);
        CmObject* object = archive.readObject("GDocument", false);
        if (object && object->isKindOf("GDocument") && archive.getError() == FArchive::kNoError)
            document = static_cast<GDocument*>(object);
        else if (object)
            object->release();
        files->closeStream(stream);
    }
    if (document)
        document->setPath(path);
    path->release();
    if (!document)
        return nullptr;
    if (!document->prepare()) {
        document->release();
        return nullptr;
    }
    document->setModified(0);
    if (FNPath* documentPath = document->getPath())
        addRecentDocument(documentPath);
    return document;
}

bool GApplication::saveDocument(GDocument* document, FPath* givenPath)
{
    if (!document)
        return false;
    FNPath* target = givenPath && givenPath->isA("FNPath") ? static_cast<FNPath*>(givenPath) : document->getPath();
    if (!target)
        return false;
    // The document's file is replaced whole: a failed write keeps the old one.
    FNPath path(*target);
    FNFileReplacement replacement(path);
    FStream* stream = replacement.open();
    if (!stream)
        return false;
    bool written = false;
    {
        FSimpleArchive archive(stream, true);
        written = archive.writeObject(document, false) && archive.getError() == FArchive::kNoError;
    }
    if (!replacement.commit(written))
        return false;
    if (!givenPath && document->getPath())
        addRecentDocument(document->getPath());
    document->setModified(0);
    return true;
}

int32 GApplication::saveActiveDocument(const char* name)
{
    GDocument* document = getActiveDocument();
    if (!document)
        return -1;
    const FString command(name);
    FNPath* path = document->getPath();
    if (command.compare("Save New Version", 0) == 0 && path) {
        FNPath version(*path);
        version.makeUniqueName();
        document->setPath(&version);
        saveDocument(document, nullptr);
        return 1;
    }
    if (command.compare("Save As", 0) != 0 && path) {
        FNPath same(*path);
        document->setPath(&same);
        saveDocument(document, nullptr);
        return 1;
    }
    const bool saveAs = command.compare("Save As", 0) == 0;
    FNPath* chosen = askSavePath(*this, *document);
    if (!chosen)
        return saveAs ? -1 : 1;
    FNPath* old = saveAs && path ? new FNPath(*path) : nullptr;
    document->setPath(chosen);
    if (!saveDocument(document, nullptr) && saveAs)
        document->setPath(old);
    if (old)
        old->release();
    chosen->release();
    return 1;
}

void GApplication::revertActiveDocument()
{
    GDocument* document = getActiveDocument();
    if (!document || !document->getPath())
        return;
    if (UAlert::askSaveChanges(kTextRevertQuestion.getText(), kTextRevertButton.getText(),
                               kTextRevertCancel.getText()) != 1)
        return;
    UController::setBusyCursor(true);
    FNPath path(*document->getPath());
    if (GDocument* reverted = openDocumentFile(&path, true)) {
        document->close();
        reverted->release();
    }
    UController::setBusyCursor(false);
}

// ---- recent documents ----------------------------------------------------------------------------

bool GApplication::addRecentDocument(FPath* path)
{
    if (path && GRecentDocumentPaths::instance()->add(path))
        updateRecentMenus(nullptr);
    return true;
}

UMenu* GApplication::createRecentMenu(const char* title)
{
    auto* menu = new UMenu(title, UMenuItem::kNoCondense);
    recentMenus.add(menu);
    if (controllerKind() != 0) {
        updateRecentMenus(menu);
        return menu;
    }
    UMenu* file = getFileMenu();
    if (!file)
        return menu;
    UMenuItem* quit = findMenuItem(kQuitTag);
    const int32 quitIndex = quit ? file->indexOf(quit) : -1;
    menu->addRef();
    if (quitIndex > 0) {
        file->addItem(menu, quitIndex - 1);
        file->insertItem(quitIndex - 1, UCommandMenuItem::kSeparator, 0, nullptr, nullptr, 0);
    } else {
        file->appendItem(UCommandMenuItem::kSeparator, 0, nullptr, nullptr, 0);
        file->addItem(menu);
    }
    return menu;
}

void GApplication::updateRecentMenus(UMenu* only)
{
    CmLinkedList& paths = GRecentDocumentPaths::instance()->getPaths();
    for (int32 m = 0; m < recentMenus.getCount(); ++m) {
        auto* menu = static_cast<UMenu*>(recentMenus.at(m));
        if (!menu || (only && menu != only))
            continue;
        menu->removeAllItems();
        int32 added = 0;
        for (int32 i = 0; i < paths.getCount(); ++i) {
            auto* path = static_cast<FPath*>(paths.at(i));
            if (!path)
                continue;
            FString name(path->getName().text(), kMaxRecentTitle);
            FString title;
            title.format("%d %s", static_cast<int>(i + 1), name.text());
            if (UMenuItem* item = menu->appendItem(title.text(), i, GRecentDocumentPaths::instance(), nullptr, 0)) {
                item->setMnemonic(static_cast<int16>('1' + added));
                ++added;
            }
        }
        menu->setEnabled(added > 0);
    }
}

void GApplication::showOpenOptions()
{
    if (GOpenDocumentOptions::isShowing())
        return;
    auto* dialog = new GOpenDocumentOptions;
    dialog->runModal();
    dialog->release();
}
