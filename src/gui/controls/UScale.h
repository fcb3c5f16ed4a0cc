#pragma once
#include <vector>

#include "containers/CmTOrderedArray.h"
#include "core/CmObject.h"

class UIntValue;

// A row with a size of its own: its number counted from 1 (the row at index
// i has the number i + 1) and its size in pixels. Ordered by the number.
struct UTab
{
    int32 row = 0;
    int32 size = 0;

    bool operator<(const UTab& other) const { return row < other.row; }
    bool operator==(const UTab& other) const { return row == other.row; }
};

// The rows of a list along one axis: every row has the default size unless a
// tab gives it one of its own. Answers the pixel position of a row and the
// row under a pixel, and holds a zoom factor with its range, mirrored in an
// integer value (0 to 10000, by the quadratic law of UZoomValue) that a
// control can edit. Changes are announced with changed(1) once constructed.
// Main thread.
class UScale : public CmObject
{
    CM_CLASS(UScale, CmObject)

public:
    UScale(double zoom, double minZoom, double maxZoom);
    UScale(const UScale& other);
    UScale& operator=(const UScale&) = delete;
    ~UScale() override;

    bool isEqual(const CmObject* other) const override;
    // The zoom value's user edits reach the scale here.
    void update(CmObject* subject, int32 message) override;
    // "BeginEdit" and "EndEdit" of the zoom value go to the edit listener.
    int32 notify(FMessage* message) override;

    // Two stored integers the scale itself never reads.
    virtual int32 getStart() const { return start; }
    virtual void setStart(int32 value) { start = value; }
    virtual int32 getLength() const { return length; }
    virtual void setLength(int32 value) { length = value; }

    // Clamped to the range; positions the zoom value; always announced.
    virtual void setZoom(double zoom);
    virtual double getZoom() const { return zoom; }
    // Makes the scale the value's owner; lent, no reference.
    virtual UIntValue* getZoomValue();
    // Ignored unless minimum < maximum and different from the current range.
    virtual void setZoomRange(double minimum, double maximum);
    virtual double getMaxZoom() const { return maxZoom; }
    virtual double getMinZoom() const { return minZoom; }

    virtual int32 countTabs() const { return tabs.getCount(); }
    virtual void setDefaultSize(int32 pixels);
    virtual int32 getDefaultSize() const { return defaultSize; }
    // A new tab moves the rows behind it down by one; an existing one only
    // changes its size.
    virtual void setTab(int32 row, int32 size);
    // Removes the row's tab and moves the tabs behind it up by one; silent.
    virtual void removeTab(int32 row);
    virtual void removeAllTabs();
    // The size of the tab at an index of the tab list (not a row number).
    virtual int32 getTabSize(int32 index) const;

    // The top edge of the row at index `row` (the sum of the rows before it);
    // 0 for row 0 and below. Always true.
    virtual bool getPosition(int32 row, int32& pixels) const;
    virtual bool getPosition(int32 row, int32& pixels, int32& extra) const;
    // The row index under a pixel; true while the pixel lies before the end
    // of the last tab row. Rows of size 0 in the uniform part never hold a
    // pixel: the answer is then the first row behind the last tab.
    virtual bool getRowAt(int32 pixel, int32& row) const;

    // Truncated toward zero. At zoom 0 fromZoomed answers its argument.
    virtual int32 fromZoomed(int32 value) const;
    virtual int32 fromZoomed(double value) const;
    virtual int32 toZoomed(int32 value) const;
    virtual int32 toZoomed(double value) const;

    void setNotify(bool state) { notifyEnabled = state; }
    void setEditListener(CmObject* listener) { editListener = listener; }
    bool hasEditMessages() const;
    void setEditMessages(bool state);

    // The tab at an index of the tab list (0 .. countTabs() - 1).
    const UTab& getTab(int32 index) const { return tabs.at(index); }

private:
    void announce();
    // The row number and running end (the bottom edge of its row) of each
    // tab, rebuilt after a change: the look-ups are binary searches over
    // them.
    void buildTabEnds() const
    {
        if (!tabEndsValid)
            rebuildTabEnds();
    }
    void rebuildTabEnds() const;

    CmTOrderedArray<UTab> tabs{10, 10};
    bool notifyEnabled = false;
    int32 start = 0;
    int32 length = 0;
    int32 defaultSize = 20;
    double zoom;
    double minZoom;
    double maxZoom;
    UIntValue* zoomValue;
    CmObject* editListener = nullptr;
    mutable std::vector<int64> tabEnds;
    mutable std::vector<int32> tabRows;
    mutable double inverseSize = 0.0;
    static constexpr int32 kDenseRows = 1 << 18;
    mutable std::vector<int64> topOfRow;
    mutable bool tabEndsValid = false;
};
