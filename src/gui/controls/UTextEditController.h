#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "gui/values/UValueContainer.h"

class FFileType;
class FStream;
class UTextStreamViewer;

// The controller of a window that shows a text stream: the skin element
// "editView" becomes a UTextStreamViewer in a scroll view, the switches
// "openFile" and "saveFile" open a text file into the viewer and save the
// viewed stream under another name. Saving writes a temporary file beside the
// chosen one and renames it over it only when the whole stream was copied,
// so a failed save, or one over the very file being viewed, loses nothing.
// The window is titled with the viewed file's name. Main thread.
class UTextEditController : public CmObject, public UValueContainer
{
    CM_CLASS(UTextEditController, CmObject)

public:
    static constexpr int32 kOpenFileTag = 0;
    static constexpr int32 kSaveFileTag = 1;

    // Plain text files: "Text File", extension "txt".
    static FFileType& getTextFileType();

    // Takes a reference to the stream (may be null).
    explicit UTextEditController(FStream* stream);
    UTextEditController(const UTextEditController&) = delete;
    UTextEditController& operator=(const UTextEditController&) = delete;
    ~UTextEditController() override;

    using CmObject::addRef;
    using CmObject::release;

    // Another type offered by the file dialogs (not owned).
    void addFileType(FFileType* type);
    CmLinkedList& getFileTypes() { return fileTypes; }
    // Exchanges the stream, shows it and retitles the window.
    void setStream(FStream* stream);
    FStream* getStream() const { return stream; }
    UTextStreamViewer* getViewer() const { return viewer; }
    // The window's title: the text, or with null the viewed file's name
    // ("Untitled" for a stream that is no file). Nothing without a window.
    void setWindowTitle(const char* title);

    // IController
    CmObject* getObject() override { return this; }
    // "editView" only: the viewer over the stream inside a scroll view.
    UView* createView(FViewNode* node, UIDescription* description) override;
    // "Before Open" titles the window and answers 1.
    int32 notify(FMessage* message) override;
    void update(CmObject* subject, int32 code) override;

private:
    void openFile();
    void saveFile();

    FStream* stream = nullptr;
    UTextStreamViewer* viewer = nullptr;
    CmLinkedList fileTypes;
};
