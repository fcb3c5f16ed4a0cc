#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"
#include "gui/values/UIntValue.h"

class CmObject;
class IMenu;
class UMenu;
class UMenuItem;
class UPoint;

// The option-menu face of a menu value for components.
class IOptionMenu : public FUnknown
{
public:
    virtual void setUseTags(bool state) = 0;
    virtual bool isUseTags() = 0;
    virtual IMenu* getMenu() = 0;
    virtual void updateRange() = 0;
    virtual void updateMenu() = 0;

    static const FUID iid;

protected:
    ~IOptionMenu() = default;
};

// Implemented by a value with a chooser of its own: popup shows it with its
// top-left corner at a global point and applies the pick itself.
class IMenuPopupSelector : public FUnknown
{
public:
    virtual int32 popup(UPoint* where) = 0;

    static const FUID iid;

protected:
    ~IMenuPopupSelector() = default;
};

// An integer value whose choices are the entries of a menu: the flat
// position of the chosen entry (index mode) or its tag (tag mode). Entries
// are numbered as UMenu::countItemsDeep counts them, separators included;
// stepping skips separators and never wraps. The range follows the menu only
// when updateRange runs. A copy shares the menu. Main thread.
class UMenuValue : public UIntValue
{
    CM_CLASS(UMenuValue, UIntValue)

public:
    // The class identifier components create one by (empty menu, index mode).
    static const FUID classId;

    // A null menu makes a new empty one; a given one gets a reference.
    UMenuValue(UMenu* menu, bool useTags);
    UMenuValue(const UMenuValue& other);
    UMenuValue& operator=(const UMenuValue&) = delete;
    ~UMenuValue() override;

    int32 queryInterface(const uint8* iid, void** obj) override;
    // No clamping in tag mode: any integer can be set.
    int32 limit(int32 value) const override;
    void decrement() override;
    void increment() override;
    // The current entry's title, " - " when there is none or it is a separator.
    void getText(FString& text) const override;

    // ---- the menu value's operations ----
    // Subclasses fill the menu before it is shown, and may empty it after.
    virtual void buildMenu();
    virtual void releaseMenu();
    virtual void setUseTags(bool state);
    virtual bool isUseTags() const;
    virtual IMenu* getMenu();
    virtual void updateRange();
    virtual void updateMenu();

    UMenu* getUMenu() const { return menu; }
    // The entry the value stands for, or null.
    UMenuItem* getCurrentItem() const;
    IOptionMenu* getOptionMenuFace() { return &optionFace; }

private:
    class OptionMenuFace final : public IOptionMenu
    {
    public:
        explicit OptionMenuFace(UMenuValue& value) : value(value) {}
        int32 queryInterface(const uint8* iid, void** obj) override { return value.queryInterface(iid, obj); }
        int32 addRef() override { return value.addRef(); }
        int32 release() override { return value.release(); }
        void setUseTags(bool state) override { value.setUseTags(state); }
        bool isUseTags() override { return value.isUseTags(); }
        IMenu* getMenu() override { return value.getMenu(); }
        void updateRange() override { value.updateRange(); }
        void updateMenu() override { value.updateMenu(); }

    private:
        UMenuValue& value;
    };

    void step(int32 direction);

    UMenu* menu = nullptr;
    uint8 modeFlags = 0;
    OptionMenuFace optionFace{*this};
};

// Pops up the choices of a value at a global point and applies the pick as a
// user edit bracketed by beginEdit and endEdit: -1 when nothing was picked,
// else the picked flat position (a tag-mode menu value) or the value set.
int32 popupValueMenu(const UPoint& where, UValue* value, bool menuBreak, bool noMark);
// A new menu (one reference, the caller's) with one entry per value from the
// minimum to the maximum, titled by the value's own text for it, tagged with
// it and aimed at target. The live value never moves; dependents hear
// nothing. Ranges wider than kMaxValueMenuEntries are cut there.
UMenu* buildValueMenu(UValue* value, CmObject* target, bool menuBreak, bool noMark);
inline constexpr int32 kMaxValueMenuEntries = 4096;
