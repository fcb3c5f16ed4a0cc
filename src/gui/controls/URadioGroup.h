#pragma once
#include "containers/CmLinkedList.h"
#include "gui/controls/UControl.h"
#include "gui/values/IController.h"

class UBitmapCollection;

// A container that turns the two-state controls put into it into one
// integer choice: the group value is the index of the button that is on.
// Every control added adopts its value into the group, which keeps the
// group value and the buttons' values consistent both ways. A group value
// bound to an owner is authoritative when buttons arrive; an unowned one
// takes the index of a button that arrives switched on. Main thread.
class URadioGroup : public UControl
{
    CM_CLASS(URadioGroup, UControl)

public:
    // The group's maximum is the button count - 1 once attached.
    static constexpr int32 kRespectValue = 0x1;

    URadioGroup(const URect& frame, const char* title, UValue* value, int32 options);
    URadioGroup(const URadioGroup&) = delete;
    URadioGroup& operator=(const URadioGroup&) = delete;
    ~URadioGroup() override;

    int32 getOptions() const { return options; }
    int32 countButtons() const { return buttonValues.getCount(); }
    // The value of the button at index, lent; null outside the group.
    UValue* getButtonValue(int32 index) const;

    void update(CmObject* subject, int32 code) override;
    // Adopts the value of a control before it becomes a sub-view.
    bool addSubView(UView* view) override;
    bool attached(UView* newParent) override;

private:
    void adoptButtonValue(UValue* buttonValue);
    void followGroupValue();
    // Every entry but keep goes to its minimum, quietly (no edit).
    void switchOthersOff(const UValue* keep);

    CmLinkedList buttonValues;
    int32 options = 0;
};

// A radio group that builds its own buttons from a string list value: one
// radio button per string, or one bitmap switch per string when a bitmap
// collection is given, in equal cells down a column or along a row. The
// collection is the skin's; the group keeps no reference on it. Main thread.
class URadioGroupControl : public UControl
{
    CM_CLASS(URadioGroupControl, UControl)

public:
    static constexpr int32 kColumn = 0x100;
    static constexpr int32 kRow = 0x200;

    URadioGroupControl(const URect& frame, int32 style, UValue* value, UBitmapCollection* bitmaps);
    URadioGroupControl(const URadioGroupControl&) = delete;
    URadioGroupControl& operator=(const URadioGroupControl&) = delete;
    ~URadioGroupControl() override;

    int32 getGroupStyle() const { return groupStyle; }
    UBitmapCollection* getBitmaps() const { return bitmaps; }

    void update(CmObject* subject, int32 code) override;

private:
    void buildButtons(UValue* value);
    // The control among the sub-views bound to value, or null.
    UControl* buttonOfValue(const CmObject* value) const;

    int32 groupStyle = 0;
    UBitmapCollection* bitmaps = nullptr;
};

class UStringListValue;

// The same one-of-many choice for a skin template without any view: a
// controller that owns an index value ("index") and a list of per-entry
// on/off values (found by their position, "0", "1", ...). Switching an
// entry on switches the others off and moves the index; editing the index
// switches its entry on. Holds one reference on every value. Main thread.
class URadioValueGroup : public CmObject, public IController
{
    CM_CLASS(URadioValueGroup, CmObject)

public:
    // The index value's tag under the group.
    static constexpr int32 kIndexTag = 100;

    URadioValueGroup();
    URadioValueGroup(const URadioValueGroup&) = delete;
    URadioValueGroup& operator=(const URadioValueGroup&) = delete;
    ~URadioValueGroup() override;

    // Appends an entry; an empty or null name stands as its position.
    void addEntry(UValue* value, const char* name);
    int32 countEntries() const { return entries.getCount(); }
    UStringListValue* getIndexValue() const { return indexValue; }

    // IController
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }
    CmObject* getObject() override { return this; }
    UValue* findValue(const char* name) override;

    void update(CmObject* subject, int32 code) override;

private:
    UValue* entryAt(int32 index) const;

    CmLinkedList entries;
    UStringListValue* indexValue = nullptr;
};
