#pragma once
#include "containers/CmLinkedList.h"
#include "core/FString.h"
#include "gui/views/UView.h"

class FFileType;
class FPath;
class UControl;
class UTextEdit;
class UValue;

// Lets the user choose a file or folder: an optional label, a text field
// that shows and edits the path, and an optional button that opens the file
// or folder dialog. The text lives in a string value (the view's own, or a
// controller's), so the path can be bound. The skin element "pathselector"
// makes one; callers read the choice with getPath. With "path-must-exists"
// a typed path that does not exist is put back to the previous one. Main
// thread.
class UPathSelectorView : public UView
{
    CM_CLASS(UPathSelectorView, UView)

public:
    // Options (the "style" words of the skin element).
    static constexpr int32 kLabelTop = 0x1;           // "lable-top"
    static constexpr int32 kHideInactive = 0x2;       // "hide-inactive"
    static constexpr int32 kPathMustExist = 0x4;      // "path-must-exists"
    static constexpr int32 kAllowOpenPackages = 0x8;  // "allow-open-packages"
    static constexpr int32 kFilesOnly = 0x10;         // "files-only"
    static constexpr int32 kDirsOnly = 0x20;          // "dirs-only"
    // The button's tag towards the view.
    static constexpr int32 kBrowseTag = 101;

    // A null value: the view keeps its own text value and takes the path
    // (or an empty one of its kind). A null label makes no label (an empty
    // one a zero-wide label), a null button title no button.
    UPathSelectorView(const URect& frame, int32 options, FPath* path, const char* label, const char* buttonTitle,
                      UValue* value);
    UPathSelectorView(const UPathSelectorView&) = delete;
    UPathSelectorView& operator=(const UPathSelectorView&) = delete;
    ~UPathSelectorView() override;

    // The translated title of the browse button ("Browse...").
    static const char* getBrowseTitle();

    // Owned by the view: assign into it, then call showPath.
    FPath* getPath() const { return path; }
    void setPath(FPath* newPath);
    // The path's text into the value; the view announces changed(1).
    void showPath();
    bool hasPath() const;
    // Offered by the file dialog; not owned.
    void addFileType(FFileType* type);
    bool selectsFolders() const;
    void setEnabled(bool state) override;
    // The value's enabled state.
    virtual bool isEnabled();
    bool checkPath(FPath* candidate) const;
    // Takes the typed text as the path unless it must exist and does not.
    void applyText();

    int32 getOptions() const { return options; }
    UValue* getValue() const { return value; }
    UControl* getBrowseButton() const { return browseButton; }
    UTextEdit* getTextField() const { return textField; }

    void update(CmObject* subject, int32 message) override;
    void sizeToContent(int32 marginH, int32 marginV) override;

private:
    void browse();
    int16 pathKind() const;

    int32 options;
    FPath* path = nullptr;
    UValue* value = nullptr;
    UControl* browseButton = nullptr;
    UTextEdit* textField = nullptr;
    CmLinkedList fileTypes;
    // For clones.
    FString labelText;
    FString buttonTitle;
    bool hasLabel = false;
};
