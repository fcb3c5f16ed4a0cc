#pragma once
#include "core/FString.h"
#include "gui/values/FController.h"
#include "gui/values/UValueContainer.h"

class CmLinkedList;
class UTextEditorBuffer;
class UWindow;

// The controller of the text editor's "Find" panel: the search text with a
// history of earlier searches, match case and whole word, Find Next and
// Close, searching in the editor view that shows its buffer. History and
// options live in the settings group named after the controller ("FindHistory",
// "Match Case", "Match Whole Word") and are written there whenever they
// change, so they survive however the panel closes. The panel is built from
// the skin's "FindTextDialog" template, or from the built-in one when the
// skin has none. Main thread.
class UTextFindConroller : public FController
{
    CM_CLASS(UTextFindConroller, FController)

public:
    enum Tag
    {
        kFindTextTag = 0,
        kMatchCaseTag = 1,
        kWholeWordTag = 2,
        kFindNextTag = 3,
        kCloseTag = 4,
        kHistoryTag = 5,
    };
    // At most this many stored entries fill the history.
    static constexpr int32 kHistoryLimit = 31;
    // A selection this long (with its zero) or longer is no initial search text.
    static constexpr uint32 kInitialTextLimit = 50;

    UTextFindConroller(UTextEditorBuffer* model, const char* name);
    UTextFindConroller(const UTextFindConroller&) = delete;
    UTextFindConroller& operator=(const UTextFindConroller&) = delete;
    ~UTextFindConroller() override;

    UValue* findValue(const char* name) override;
    void update(CmObject* subject, int32 code) override;
    // "ModelCompare" (is "Model" this buffer?) and "Windowized" (the search
    // text's control takes the focus).
    int32 notify(FMessage* message) override;
    UTextEditorBuffer* getModel() const { return model; }
    const char* getName() const { return name.text(); }

    // Builds the panel from the template (null: "FindTextDialog", the
    // built-in one unless the skin has its own) and shows it as a child of
    // the parent (null: the desktop). Nothing when it cannot be built.
    static UWindow* openFindDialog(UTextFindConroller* controller, UWindow* parent, const char* templateName);
    // The built-in template, a GUI description.
    static const char* getBuiltInTemplate();

private:
    void search(bool fromTextField);
    void storeHistory();
    void storeOptions();
    UView* controlFor(UView* root, int32 tag);

    UTextEditorBuffer* model = nullptr;
    FString name;
    CmLinkedList* history = nullptr;
    UValueContainer values;
};
