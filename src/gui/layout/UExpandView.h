#pragma once
#include "core/FString.h"
#include "gui/views/UView.h"

class CmArray;
class IController;

// A collapsible section: a title strip of fixed height and, while expanded,
// a content view below it. The content is handed over once
// (setContentView) or built from a skin template through a controller
// (setTemplate) at each expansion; collapsing drops a built content again
// (the controller hears "Reset State") unless the style keeps it
// ("static-expand"). Expanding and collapsing resize the section through its
// parent, so a stacking parent restacks at once. Sections below the nearest
// ancestor that answers "UExpandViewAware" with 1 (a rack) expand one at a
// time, all together or singly by the user's modifier keys. Main thread.
class UExpandView : public UView
{
    CM_CLASS(UExpandView, UView)

public:
    static constexpr int32 kTitle = 0x01;
    static constexpr int32 kExchange = 0x02;
    static constexpr int32 kStartExpand = 0x04;
    static constexpr int32 kStaticExpand = 0x08;
    static constexpr int32 kTitleExpand = 0x10;

    UExpandView(const URect& frame, int32 style, const char* title);
    UExpandView(const UExpandView&) = delete;
    UExpandView& operator=(const UExpandView&) = delete;
    ~UExpandView() override;

    // Once: later calls, or a call after a controller was given, change
    // nothing. Takes a reference on the controller.
    void setTemplate(const char* name, IController* controller);
    // Once, while there is no content: takes over the caller's reference.
    void setContentView(UView* view);
    // False when a collapse finds no content, or an expansion has none and
    // cannot build one.
    bool setExpanded(bool state);
    // The user's request, by the key modifiers: Command this section only,
    // Option all of them, else exclusively when expanding.
    void toggleByUser(bool state);
    UView* findExpandAwareParent();
    void expandExclusive();
    void setAllExpanded(bool state);
    // Fills the list with every section below the expand-aware parent (this
    // one included); true when there are more than one.
    bool hasExpandSiblings(CmArray& list);

    bool isExpanded() const { return expanded; }
    int32 getExpandStyle() const { return style; }
    int32 getCollapsedHeight() const { return collapsedHeight; }
    UView* getContent() const { return content; }
    const FString& getId() const { return id; }
    void setId(const char* text) { id = text ? text : ""; }
    const FString& getTemplateName() const { return templateName; }

    bool onMouseDown(const UPoint& point) override;
    bool isAncestorOf(const UView* view) const override;
    bool placeSubView(UView* view, const URect& rect, bool redraw) override;

private:
    void setSectionFrame(const URect& rect);

    int32 style = 0;
    bool expanded = false;
    int32 collapsedHeight = 0;
    UView* content = nullptr;
    IController* controller = nullptr;
    FString templateName;
    FString id;
};
