#pragma once
#include "gui/values/FController.h"
#include "gui/values/UValueContainer.h"

class FPath;
class IList;
class UStringListValue;

// Edits a list of folders for a dialog described in a skin: "addPath" asks
// for a folder and appends it unless the list has it, "removePath" removes
// the entry selected in "pathList", which shows the folders' texts. The
// list is any IList of paths (a component's too): each entry is read
// through its IPath face, so an entry that is no path shows as an empty
// text and is never taken for one. Main thread.
class UPathListController : public FController
{
public:
    static constexpr int32 kAddPathTag = 0;
    static constexpr int32 kRemovePathTag = 1;
    static constexpr int32 kPathListTag = 2;
    // The longest path text read from an entry.
    static constexpr int32 kMaxPathText = 4096;

    UPathListController();
    UPathListController(const UPathListController&) = delete;
    UPathListController& operator=(const UPathListController&) = delete;
    ~UPathListController() override;

    const char* getClassName() const override { return "UPathListController"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    // Keeps a reference to the list (null lets go of it) and refills
    // "pathList" from it with one change notice.
    void setPathList(IList* list);
    IList* getPathList() const { return pathList; }
    // Whether some entry names the same path.
    bool containsPath(FPath* path);
    // The handler of the three values.
    void paramChanged(UValue* value);

    UValue* findValue(const char* name) override;
    void update(CmObject* subject, int32 message) override;
    UStringListValue* getPathListValue() const { return listValue; }

private:
    UValueContainer values;
    UStringListValue* listValue = nullptr;
    IList* pathList = nullptr;
};
