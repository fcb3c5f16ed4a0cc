/*
 * Connects a switch in the user interface to one GTool. For a tool with options the button
 * registers as a dependent, so a change of option comes back through update and refreshes the
 * icon. A press on a button that is already on opens the option menu, and the choice goes to the
 * tool first and then to the controller behind the button's value.
 */
#include "editing/GToolButton.h"

#include "commands/GAction.h"
#include "editing/GTool.h"
#include "frame/UMenu.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/controls/UControl.h"
#include "gui/values/UValue.h"

CM_REGISTER_CLASS(GToolButton, CmObject, 1);

void getToolButtonFrame(UBitmap* bitmap, URect& rect)
{
    // A bitmap 40 wide and 90 high gives 0, 0, 40, 22, as the division drops the remainder.
    if (bitmap)
        rect = URect(0, 0, bitmap->getWidth(), bitmap->getHeight() / 4);
    else
        rect = URect(0, 0, 30, 30);
}

// A copy is a button of its own: it counts its own reference to the tool
// and follows the tool's options itself, so the tool is released once per
// button.
CmObject* GToolButton::clone() const
{
    // The constructor takes over one reference, so it is added beforehand.
    if (tool)
        tool->addRef();
    auto* copy = new GToolButton(getFrame(), getImage(), tool, getStyle(), getValue());
    copy->setIconOffset(getIconOffset());
    copy->setIcon(getIcon());
    if (GAction* action = getCommand())
        copy->setCommand(action->getCategory(), action->getName());
    return copy;
}

GToolButton::GToolButton() : GToolButton(URect(), nullptr, nullptr, 0, nullptr) {}

GToolButton::GToolButton(const URect& frame, CmObject* image, GTool* buttonTool, int32 style, UValue* value)
    : UIconSwitch(frame, image, buttonTool ? buttonTool->getIcon() : nullptr, style | kToolButtonStyle, value),
      tool(buttonTool)
{
    if (tool)
    {
        if (const char* title = tool->getTitle())
        {
            setToolTip(title);
            setName(title);
        }
        if (tool->countOptions() > 0)
        {
            // Remembered so that the destructor undoes the registration only if it was made;
            // options added to the tool later do not make the button follow it.
            following = true;
            tool->addDependent(this);
            update(tool, 1);
        }
    }
    if (UValue* own = getValue())
        own->setImmediate(true);
}

GToolButton::~GToolButton()
{
    // Must come before the release, which may destroy the tool.
    if (following)
        tool->removeDependent(this);
    if (tool)
        tool->release();
}

void GToolButton::update(CmObject* subject, int32 message)
{
    if (!tool || subject != tool)
    {
        UIconSwitch::update(subject, message);
        return;
    }
    GToolOption* option = tool->getOptionAt(tool->getOptionIndex());
    // The current option's icon comes first; the tool's own getIcon, which a subclass may
    // override, fills in when there is none.
    CmObject* wanted = option && option->getIcon() ? option->getIcon() : tool->getIcon();
    if (wanted != getIcon())
        setIcon(wanted);
}

bool GToolButton::onMouseDown(const UPoint& point)
{
    UValue* value = getValue();
    // The menu needs a tool with options and a value at its maximum, meaning the button is on. Any
    // other press goes to the switch, which can turn the button on.
    if (!tool || !value || value->getValue() != value->getMax() || tool->countOptions() == 0)
        return UIconSwitch::onMouseDown(point);
    chooseOption();
    return true;
}

void GToolButton::chooseOption()
{
    UPoint position(0, 0);
    localToGlobal(position);
    position.v += getHeight();
    auto* menu = new UMenu;
    // Items carry the option's index, not its tag, so the result can go straight to getOptionAt
    // even when tags repeat.
    for (int32 index = 0; index < tool->countOptions(); ++index)
        menu->appendItem(tool->getOptionAt(index)->getName().text(), index, nullptr, nullptr, 0);
    const int32 current = tool->getOptionIndex();
    UMenuItem* item = nullptr;
    const int32 chosen = menu->popup(position, current, nullptr, UMenu::kNoPreselect, &item);
    menu->release();
    // A result outside the list gives null, so nothing changes; choosing the current option again
    // is ignored too.
    GToolOption* option = tool->getOptionAt(chosen);
    if (!option || chosen == current)
        return;
    // This already refreshes the button through changed(1) and update. The code below additionally
    // informs the controller of the button's value or, failing that, that of the parent control's
    // value.
    tool->setOption(option->getTag());
    CmObject* owner = getValue() ? getValue()->getController() : nullptr;
    if (!owner)
        if (UView* parent = getParent(); parent && parent->isKindOf("UControl"))
            if (UValue* parentValue = static_cast<UControl*>(parent)->getValue())
                owner = parentValue->getController();
    if (owner)
        owner->update(tool, 1);
}
