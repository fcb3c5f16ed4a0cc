#pragma once
#include "core/CmObject.h"
#include "gui/values/UValueContainer.h"

class FNPath;
class FPath;
class UStringValue;

// One path for a dialog described in a skin: the values "pathString" (the
// path as text, which the user may type) and "browse" (a button that opens
// the file or folder dialog). With the must-exist bit a typed or chosen
// path is taken only when it exists; otherwise the text is put back. The
// path announces changed(1) when it takes a new one. Main thread.
class UPathController : public CmObject, public UValueContainer
{
    CM_CLASS(UPathController, CmObject)

public:
    static constexpr int32 kPathStringTag = 100;
    static constexpr int32 kBrowseTag = 101;
    // mustExist bits.
    static constexpr int32 kMustExist = 0x1;

    // An empty path of the kind (FPath::kFile or kFolder).
    explicit UPathController(int16 kind);
    // Keeps a reference to the path (null: an empty file path); its kind
    // decides file or folder.
    explicit UPathController(FPath* path);
    UPathController(const UPathController&) = delete;
    UPathController& operator=(const UPathController&) = delete;
    ~UPathController() override;

    using CmObject::addRef;
    using CmObject::release;

    FPath* getPath() const { return path; }
    // Null is ignored; another path replaces the one held; then showPath.
    void setPath(FPath* newPath);
    // The path's text into "pathString" when it differs.
    void showPath();
    // Takes the typed text as the path (unless it must exist and does not).
    void applyText();
    // True unless the path must exist and does not.
    bool checkPath(FPath* candidate) const;
    bool isFolder() const { return folder; }
    void setMustExist(bool state) { mustExist = state ? kMustExist : 0; }
    UStringValue* getPathString() const { return pathString; }

    // IController
    CmObject* getObject() override { return this; }

    void update(CmObject* subject, int32 message) override;

    // Shared by the path views: a native path of the kind from the text
    // (an empty one for an empty text), with the caller's reference; and
    // whether the file or folder exists.
    static FNPath* makePath(const char* text, int16 kind);
    static bool exists(FPath* candidate, bool asFolder);

private:
    FPath* path = nullptr;
    bool folder = false;
    int32 mustExist = 0;
    UStringValue* pathString = nullptr;
};
