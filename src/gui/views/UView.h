#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

class CmLinkedList;
class UDrawDevice;

// The base of everything visible: a rectangle (frame) in its parent's local
// coordinates with a content area (bounds) whose top-left corner is the
// origin of the view's own coordinates, an ordered list of sub-views and an
// optional draw device of its own. Views draw through a UDrawPort made on the
// stack for the view. A view holds one reference to each sub-view and to its
// own device. Main thread only.
// TODO: the views issue completes the tree (insertion, flags, showing,
// invalidation, input); this holds only what drawing asks of a view.
class UView : public CmObject
{
    CM_CLASS(UView, CmObject)

public:
    UView();
    explicit UView(const URect& frame);
    UView(const UView&) = delete;
    UView& operator=(const UView&) = delete;
    ~UView() override;

    // Appends the view on top of the sub-views and takes the caller's
    // reference; false for null.
    virtual bool addSubView(UView* view);
    virtual UView* getWindow();
    // The background brush: the parent's answer, at the top the scheme's
    // window background.
    virtual const UBrush& getBackColor();
    // The own device with a reference, else the parent's with offset grown by
    // this view's position in the parent; null without either. The caller
    // releases the device.
    virtual UDrawDevice* getDrawDevice(UPoint& offset);
    // Replaces the own device; the view takes a reference to it.
    virtual void setDrawDevice(UDrawDevice* device);
    // Adds this view's offset in its window to point (callers pass 0, 0).
    virtual bool getWindowOffset(UPoint& point);
    virtual bool invalidate(const URect& rect);
    virtual void syncBounds();

    UView* getParent() const { return parent; }
    const URect& getFrame() const { return frame; }
    const URect& getBounds() const { return bounds; }
    void getBounds(URect& rect) const { rect = bounds; }
    void setBounds(const URect& rect) { bounds = rect; }
    void setFrameRect(const URect& rect);

    void localToWindow(UPoint& point);
    void windowToLocal(UPoint& point);
    void frameToWindow(UPoint& point);
    void windowToFrame(UPoint& point);
    void localToParent(UPoint& point) const;
    // The part of the content area (local) or of the frame (frame-relative)
    // that no ancestor clips away; true when not empty.
    bool getVisibleRect(URect& rect);
    bool getVisibleFrame(URect& rect);

protected:
    UView* parent = nullptr;
    CmLinkedList* subViews = nullptr;
    uint32 flags = 0x1;
    UDrawDevice* drawDevice = nullptr;
    URect bounds;
    URect frame;
};
