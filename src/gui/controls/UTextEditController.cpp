/*
 * Shows a stream in a viewer and lets two switch values open another file into it or save a copy
 * of it. A switch reaches update, which picks openFile or saveFile by the value's tag; both ask
 * for a path with a dialog over the same list of file types. A newly opened stream goes through
 * setStream, which keeps the counted stream, the viewer and the window title in step. The viewer
 * exists only after createView has met the "editView" element; until then setStream just keeps the
 * stream.
 */
#include "gui/controls/UTextEditController.h"

#include <cstring>

#include "core/FMessage.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UTextStreamViewer.h"
#include "gui/layout/UScrollView.h"
#include "gui/values/UValue.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "io/FFileStream.h"
#include "io/FFileType.h"
#include "io/FNFileReplacement.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "skin/FViewNode.h"

namespace {

UTranslatableString textOpenFile("Open File");
UTranslatableString textSaveFile("Save File");

constexpr int32 kOpenMode = 5;
// Transparent, framed as a list box, both bars.
constexpr uint32 kScrollStyle = 0x93;

}  // namespace

FFileType& UTextEditController::getTextFileType()
{
    // One type object serves every controller and lives until the program ends, so the lists can
    // point at it without owning it.
    static FFileType type("Text File", "TXT", "txt", "txt");
    return type;
}

UTextEditController::UTextEditController(FStream* newStream) : stream(newStream)
{
    if (stream)
        stream->addRef();
    // The list must not own its entries: the first one is the static type above.
    fileTypes.setOwnership(CmContainer::kNotOwned);
    newValue(this, kOpenFileTag, "openFile");
    newValue(this, kSaveFileTag, "saveFile");
    addFileType(&getTextFileType());
}

UTextEditController::~UTextEditController()
{
    removeAll();
    fileTypes.removeAll();
    if (stream)
        stream->release();
}

CmObject* UTextEditController::clone() const
{
    // The copy takes its own reference to the same stream; the viewer and any added file types are
    // not carried over.
    return new UTextEditController(stream);
}

void UTextEditController::addFileType(FFileType* type)
{
    if (type)
        fileTypes.append(type);
}

void UTextEditController::setStream(FStream* newStream)
{
    if (newStream != stream) {
        // The new stream is counted before the old one is released. Setting the same stream again
        // skips the exchange but still refreshes the viewer and the title.
        if (newStream)
            newStream->addRef();
        if (stream)
            stream->release();
        stream = newStream;
    }
    if (viewer)
        viewer->setStream(stream);
    setWindowTitle(nullptr);
}

void UTextEditController::setWindowTitle(const char* title)
{
    UDesktop* desktop = UDesktop::getDesktop();
    UWindow* window = desktop ? desktop->findWindowByController(this) : nullptr;
    if (!window)
        return;
    if (title) {
        window->setName(title);
        return;
    }
    FNPath* path = nullptr;
    // The class test guards the cast; a stream of another kind has no path to name the window by.
    if (stream && stream->isKindOf("FFileStream"))
        path = static_cast<FFileStream*>(stream)->getPath();
    window->setName(path ? path->getName().text() : "Untitled");
}

UView* UTextEditController::createView(FViewNode* node, UIDescription*)
{
    if (!node || std::strcmp(node->getName(), "editView") != 0)
        return nullptr;
    // The viewer's frame starts at 0, 0 because it lies inside the scroll view: an element 300
    // wide and 200 high gives it (0, 0, 300, 200).
    const URect rect = node->getRect();
    // The scroll view takes over the viewer's reference; the tree owns both.
    viewer = new UTextStreamViewer(URect(0, 0, rect.getWidth(), rect.getHeight()), stream);
    return new UScrollView(rect, kScrollStyle, 0, viewer);
}

int32 UTextEditController::notify(FMessage* message)
{
    if (!message || !message->is("Before Open"))
        return 0;
    setWindowTitle(nullptr);
    return 1;
}

void UTextEditController::update(CmObject* subject, int32 code)
{
    if (code != 1 || !subject || !subject->isKindOf("UValue"))
        return;
    auto* value = static_cast<UValue*>(subject);
    // Only a switch going on acts; the change back to 0 is ignored, so a press and release opens
    // one dialog.
    if (value->getValue() < 1)
        return;
    if (value->getTag() == kOpenFileTag)
        openFile();
    else if (value->getTag() == kSaveFileTag)
        saveFile();
}

void UTextEditController::openFile()
{
    FNFileSystem* files = FNFileSystem::getInstance();
    UDesktop* desktop = UDesktop::getDesktop();
    FNPath* chosen = files->browseOpen(textOpenFile.getText(), fileTypes.getCount() ? &fileTypes : nullptr, 0,
                                       nullptr, nullptr, 0, desktop ? desktop->findWindowByController(this) : nullptr);
    if (!chosen)
        return;
    // When the file cannot be opened the present stream stays on show.
    if (FStream* opened = files->openForRead(chosen, kOpenMode, nullptr)) {
        setStream(opened);
        // setStream has taken its own reference, so the one that came with the opened stream is
        // given back.
        opened->release();
    }
    chosen->release();
}

void UTextEditController::saveFile()
{
    if (!stream)
        return;
    FNFileSystem* files = FNFileSystem::getInstance();
    UDesktop* desktop = UDesktop::getDesktop();
    FNPath* chosen = files->browseSave(textSaveFile.getText(), fileTypes.getCount() ? &fileTypes : nullptr, 0,
                                       nullptr, nullptr, 0, desktop ? desktop->findWindowByController(this) : nullptr);
    if (!chosen)
        return;
    // The copy goes to a temporary file that replaces the chosen one only
    // when it is whole: the viewed file may be the chosen one, and the
    // viewer goes on reading what it has open.
    bool saved = false;
    {
        FNFileReplacement replacement(*chosen);
        // The result of the copy decides the commit; without a temporary file to write to, saved
        // stays false and the title is left alone.
        if (FStream* copy = replacement.open())
            saved = replacement.commit(copy->copyFrom(stream));
    }
    // A title naming a file that does not hold the text would say it was saved.
    if (saved)
        setWindowTitle(chosen->getName().text());
    chosen->release();
}
