#pragma once
#include "core/FString.h"
#include "gui/views/UView.h"

class FAttributes;
class IController;
class UValue;

// A base view and, while a value is on, an extension built from a template
// beside it (left, right, top or bottom). Either the view grows with its
// ancestors to make room ("resize") or the extension takes its room from
// the base. A separator can part the two; the view can remember the
// extension's size and inner state from one opening to the next and with
// the window state, and a double click on a resetting separator brings the
// extension back to its first size. Main thread.
class UExtensibleView : public UView
{
    CM_CLASS(UExtensibleView, UView)

public:
    enum Options : int32
    {
        kSeparator = 0x001,     // "separator"
        kInv = 0x002,           // "inv"
        kResize = 0x004,        // "resize"
        kTop = 0x008,           // "top"
        kBottom = 0x010,        // "bottom"
        kLeft = 0x020,          // "left"
        kRight = 0x040,         // "right"
        kFullSep = 0x080,       // "full-sep"
        kResetSep = 0x100,      // "reset-sep"
        kRememberExt = 0x200,   // "remember-ext"
    };

    // Takes over the caller's reference to the base view; takes references
    // of its own to the value and the controller.
    UExtensibleView(const URect& frame, UValue* value, int32 options, UView* baseView, IController* controller,
                    const char* templateName);
    UExtensibleView(const UExtensibleView&) = delete;
    UExtensibleView& operator=(const UExtensibleView&) = delete;
    ~UExtensibleView() override;

    void extend();
    void retract();
    // The first sub-view that is neither the base nor a separator, or null.
    UView* findExtension() const;
    UView* getBaseView() const { return baseView; }
    FAttributes& getAttributes() { return *attributes; }

    // Grows the view, and its ancestors first, to the rectangle's size; the
    // rectangle's right and bottom become what the view reached.
    static void growTo(UView* view, URect& rect);
    // Grows the view's ancestors and then the view by dx, dy at its right
    // and bottom; at the top (no parent, or a window) the change reached
    // replaces dx, dy. Each view keeps its place among its siblings.
    static void growChain(UView* view, int32& dx, int32& dy);

    // The option words of the element "extensible".
    static int32 parseOptions(const char* words);

    void update(CmObject* subject, int32 code) override;
    bool storeAttributes(FAttributes& stored) override;
    bool restoreAttributes(FAttributes& stored) override;
    int32 notify(FMessage* message) override;

private:
    int32 sideOptions() const;
    // Width for left and right extensions, height for top and bottom.
    int32 alongExtent(const URect& rect) const;
    int32 acrossExtent(const URect& rect) const;

    UValue* value = nullptr;
    int32 options = 0;
    FAttributes* attributes = nullptr;
    UView* baseView = nullptr;
    IController* controller = nullptr;
    FString templateName;
};
