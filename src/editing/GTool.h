#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/graphics/UPoint.h"

class CmLinkedList;
class GManipulator;
class GViewer;
class UBitmap;
class UCursor;

// One variant of a tool, chosen from the option menu of its tool button:
// the name shown in the menu, the tag the tool receives, and the icon and
// cursor shown while it is current (either may be null; neither counted,
// they belong to whoever made the option). A copy copies all four.
class GToolOption : public CmObject
{
    CM_CLASS(GToolOption, CmObject)

public:
    GToolOption() = default;
    GToolOption(const char* name, int32 tag, UBitmap* icon, UCursor* cursor);
    GToolOption(const GToolOption& other);
    GToolOption& operator=(const GToolOption&) = delete;

    const FString& getName() const { return name; }
    int32 getTag() const { return tag; }
    UBitmap* getIcon() const { return icon; }
    UCursor* getCursor() const { return cursor; }

private:
    FString name;
    int32 tag = 0;
    UBitmap* icon = nullptr;
    UCursor* cursor = nullptr;
};

// An editing tool: what a mouse press in an editing viewer means. The viewer
// asks its tool for a manipulation at each mouse press (createManipulator),
// lets the tool finish it, asks it for the cursor over a point and tells it
// of hovering. A tool also carries what the user interface offers it by: a
// title, an icon, a command name and options (variants chosen from its tool
// button's menu); a change of option is announced to its dependents
// (changed(1)) and to its viewer as "ToolConfigure". A tool works in one
// viewer at a time (setView, not counted); clone makes an uninstalled copy
// for another viewer. Main thread only.
class GTool : public CmObject
{
    CM_CLASS(GTool, CmObject)

public:
    // Flags. kEditsObjects: the tool edits the objects it hits (set by the
    // select and size tools). kHidden: the tool is offered in no tool list,
    // pop-up or command menu. kUsesCrossHair: while the mouse is over the
    // viewer, the viewer shows and moves the cross-hair cursor.
    static constexpr int32 kEditsObjects = 0x1;
    static constexpr int32 kHidden = 0x2;
    static constexpr int32 kUsesCrossHair = 0x8;

    // The named cursors the tools show (UCursor::getCursor).
    static constexpr int32 kArrowCursor = 0;
    static constexpr int32 kThinCrossCursor = 1;
    static constexpr int32 kSizeHorizontalCursor = 6;
    static constexpr int32 kSizeVerticalCursor = 7;
    static constexpr int32 kSplitCursor = 8;
    static constexpr int32 kPencilCursor = 11;

    // Fixed cursors of setCursorMode.
    enum CursorMode : int32
    {
        kCursorNormal = 0,
        kCursorSizeHorizontal = 1,
        kCursorSizeVertical = 2,
        kCursorSplit = 3,
        kCursorSizeVerticalNew = 4,
        kCursorPencil = 5,
    };

    explicit GTool(GViewer* viewer = nullptr);
    // A tool with these flags that works on these selection kinds (0: any).
    GTool(int32 flags, int32 selectionKinds);
    // The copy clone makes: flags, current option, cursor mode and copies of
    // the options; no viewer, modifiers 0.
    GTool(const GTool& other);
    GTool& operator=(const GTool&) = delete;
    ~GTool() override;

    // Null by default. The manipulator comes with one reference for the caller.
    virtual GManipulator* createManipulator(GViewer* viewer, const UPoint& point);
    // Finishes a tracked manipulation; by default the manipulator does.
    virtual bool finishManipulation(GManipulator* manipulator);
    // Installs the tool in a viewer (null: takes it out); an installed tool
    // with a current option tells the viewer with "ToolConfigure".
    virtual void setView(GViewer* viewer);
    virtual GViewer* getView() const { return view; }
    // Every mouse move over the viewer (inside true) and the mouse leaving
    // it (inside false).
    virtual void trackHover(const UPoint& point, bool inside);
    // With one reference for the caller; never null.
    virtual UCursor* getCursor(const UPoint& point);
    // The icon of the current option (lent); null without one.
    virtual UBitmap* getIcon();
    // The translated title; null by default.
    virtual const char* getTitle();
    // The selection kinds the tool works on; 0 for any.
    virtual int32 getSelectionKinds() const { return selectionKinds; }
    // Whether a press with the tool may hit objects at all: every tool.
    virtual bool acceptsClicks() const { return true; }
    // Whether the tool draws by following the mouse: the draw tool.
    virtual bool drawsFreehand() const { return false; }
    // The name of the tool's "Tool" command; null for none.
    virtual const char* getCommandName() const { return nullptr; }
    // Makes the option with this tag current (a tag no option has leaves no
    // current option index) and announces the change.
    virtual void setOption(int32 tag);

    // ---- options ----
    // Appends an option; the first one added becomes the current option.
    void addOption(const char* name, int32 tag, UBitmap* icon, UCursor* cursor);
    // setOption with the tag of the option at that index; nothing outside.
    void selectOptionAt(int32 index);
    // Position of the first option whose tag is the current option; -1 for none.
    int32 getOptionIndex() const;
    bool hasOption(const char* name, int32 tag) const;
    int32 countOptions() const;
    GToolOption* getOptionAt(int32 index) const;
    // The current option's tag; -1 means no current option.
    int32 getCurrentOption() const { return currentOption; }

    // ---- cursor mode: 0 normal, 1 to 5 a fixed cursor (CursorMode) ----
    // Answers whether the mode changed.
    bool setCursorMode(int32 mode);
    int32 getCursorMode() const { return cursorMode; }

    int32 getModifiers() const { return modifiers; }
    void setModifiers(int32 bits) { modifiers = bits; }
    int32 getFlags() const { return flags; }
    void setFlags(int32 bits) { flags = bits; }
    bool isHidden() const { return (flags & kHidden) != 0; }
    bool usesCrossHair() const { return (flags & kUsesCrossHair) != 0; }

protected:
    // The skin bitmap of that name in the loaded skin description (lent);
    // null without a description or such a bitmap.
    static UBitmap* findSkinBitmap(const char* name);
    // A cursor object of its own, made afresh, showing the named cursor.
    static UCursor* newCursorLike(int32 namedId);

private:
    // Sends "ToolConfigure" to the viewer when there is one and a current option.
    void configureView();

    int32 modifiers = 0;
    int32 flags = 0;
    GViewer* view = nullptr;
    CmLinkedList* options = nullptr;
    int32 currentOption = 0;
    int32 cursorMode = 0;
    int32 selectionKinds = 0;
};
