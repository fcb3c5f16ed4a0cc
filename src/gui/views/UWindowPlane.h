#pragma once
#include "gui/views/UView.h"

// One layer of the desktop: a view whose sub-views are windows, kept
// front-first (the first sub-view is the front-most window), unlike other
// views. The plane operations change only the order of the list, never a
// window's parent, frame or native order: callers pair them with the native
// window's order and activation. Main thread only.
class UWindowPlane : public UView
{
public:
    explicit UWindowPlane(const URect& frame);
    UWindowPlane();

    const char* getClassName() const override { return "UWindowPlane"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    // Inserts the window at the head (front-most); takes no reference of its
    // own: the plane holds the caller's reference like any view list.
    bool addSubView(UView* view) override;
    // Unlinks the window and hands the plane's reference back to the caller.
    bool removeSubView(UView* view) override;
    bool bringSubViewToFront(UView* view) override;
    bool sendSubViewToBack(UView* view) override;
    bool hasSubView(UView* view) const;

    // The windows front to back; null when the plane never had one.
    CmLinkedList* getWindowList() const { return subViews; }
    int32 countWindows() const;
    UView* getFirstWindow() const;
    UView* getLastWindow() const;
};
