#include "editing/UCrossHairPreference.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "commands/GAction.h"
#include "commands/GCommandManager.h"
#include "core/FMessage.h"
#include "editing/CCursorWidthValue.h"
#include "editing/UCrossHairCursor.h"
#include "frame/GPreferenceManager.h"
#include "gui/controls/UControl.h"
#include "gui/dialogs/UColorSelector.h"
#include "gui/graphics/UColor.h"
#include "gui/values/UColorValue.h"
#include "gui/views/UView.h"
#include "skin/UIWizard.h"

namespace {

// Settings keys and preset attribute names.
constexpr const char* kShowCursorKey = "Show Cursor";
constexpr const char* kMaskWidthKey = "Mask Width";
constexpr const char* kMaskColorKey = "Mask Color";
constexpr const char* kLineColorKey = "Line Color";
constexpr const char* kLineStyleKey = "Line Style";

constexpr const char* kEnabledName = "Enabled";
constexpr const char* kMaskWidthName = "MaskWidth";
constexpr const char* kLineStyleName = "LineStyle";
constexpr const char* kMaskColorName = "UserMaskColor";
constexpr const char* kLineColorName = "UserLineColor";

// What the page's reset shows.
constexpr int32 kDefaultMaskWidth = 2;
constexpr uint32 kDefaultMaskColor = 0xAAFFAA;
constexpr int32 kDefaultLineStyle = 2;

// A mask width the cross-hair can draw, and a packed colour; anything else
// read from a file or a preset is left out.
bool isMaskWidth(int64 width)
{
    return width >= 1 && width <= 3;
}

bool isPackedColor(int64 color)
{
    return color >= 0 && color <= 0xFFFFFF;
}

bool isLineStyle(int64 style)
{
    return style >= INT32_MIN && style <= INT32_MAX;
}

}  // namespace

CmObject* UCrossHairPreference::clone() const
{
    return nullptr;  // one node of the preference tree
}

UCrossHairPreference::UCrossHairPreference() : GPreference("Cross Hair Cursor")
{
    if (GCommandManager* manager = GCommandManager::instance())
        manager->addHandler(this);
}

UCrossHairPreference::~UCrossHairPreference()
{
    if (GCommandManager* manager = GCommandManager::instance())
        manager->removeHandler(this);
    for (UValue* value : {enabled, static_cast<UValue*>(maskWidth), static_cast<UValue*>(maskColor),
                          static_cast<UValue*>(lineColor), static_cast<UValue*>(lineStyle)})
        if (value)
        {
            value->setController(nullptr, 0);
            value->release();
        }
}

bool UCrossHairPreference::install(const char* const* categoryPath)
{
    GPreferenceManager* preferences = GPreferenceManager::instance();
    if (!preferences)
        return false;
    if (GCommandManager* commands = GCommandManager::instance())
    {
        const GCommandManager::DefaultCommand command{kCommandCategory, kCommandName, UKeyCode()};
        commands->registerCommands(&command, 1);
    }
    return preferences->addValue(new UCrossHairPreference, categoryPath);
}

UValue* UCrossHairPreference::findValue(const char* name)
{
    if (!name)
        return nullptr;
    auto make = [this](auto*& field) -> UValue* {
        if (!field)
        {
            field = new std::remove_reference_t<decltype(*field)>;
            field->setController(this, 0);
        }
        return field;
    };
    if (std::strcmp(name, "enabled") == 0)
        return make(enabled);
    if (std::strcmp(name, "maskWidth") == 0)
        return make(maskWidth);
    if (std::strcmp(name, "maskColor") == 0)
        return make(maskColor);
    if (std::strcmp(name, "lineColor") == 0)
        return make(lineColor);
    if (std::strcmp(name, "lineStyle") == 0)
    {
        if (!lineStyle)
        {
            lineStyle = new UIntValue(0, 1);
            lineStyle->setController(this, 0);
        }
        return lineStyle;
    }
    return nullptr;
}

bool UCrossHairPreference::getStorageKey(FString& key) const
{
    key = "Cross Hair Cursor";
    return true;
}

bool UCrossHairPreference::getIdentifier(FString& identifier) const
{
    return getStorageKey(identifier);
}

UView* UCrossHairPreference::createEditor(const UPoint& position)
{
    UIWizard* wizard = UIWizard::instance();
    UView* page = wizard ? wizard->createTemplateView(kTemplateName, this, nullptr) : nullptr;
    if (!page)
        return nullptr;
    copySettingsToValues();
    const URect& frame = page->getFrame();
    page->setFrame(URect(position.h, position.v, position.h + frame.getWidth(), position.v + frame.getHeight()),
                   false);
    return page;
}

UView* UCrossHairPreference::createView(const URect& frame)
{
    return createEditor(UPoint(frame.left, frame.top));
}

void UCrossHairPreference::resetToDefault()
{
    if (enabled)
        enabled->setValue(0);
    if (maskWidth)
        maskWidth->setValue(kDefaultMaskWidth);
    if (maskColor)
        maskColor->setValue(static_cast<int32>(kDefaultMaskColor));
    if (lineColor)
        lineColor->setColor(UColor(UColor::kBlack));
    if (lineStyle)
        lineStyle->setValue(kDefaultLineStyle);
}

void UCrossHairPreference::apply()
{
    if (enabled)
        UCrossHairCursor::setEnabled(enabled->getValue() != 0);
    if (maskWidth)
        UCrossHairCursor::setMaskWidth(maskWidth->getValue());
    if (maskColor)
        UCrossHairCursor::setMaskColor(static_cast<uint32>(maskColor->getValue()));
    if (lineColor)
        UCrossHairCursor::setLineColor(static_cast<uint32>(lineColor->getValue()));
    if (lineStyle)
        UCrossHairCursor::setLineStyle(lineStyle->getValue());
}

void UCrossHairPreference::copySettingsToValues()
{
    if (enabled)
        enabled->setValue(UCrossHairCursor::isEnabled() ? 1 : 0);
    if (maskWidth)
        maskWidth->setValue(UCrossHairCursor::getMaskWidth());
    if (maskColor)
        maskColor->setColor(UColor(UCrossHairCursor::getMaskColor()));
    if (lineColor)
        lineColor->setColor(UColor(UCrossHairCursor::getLineColor()));
    if (lineStyle)
        lineStyle->setValue(UCrossHairCursor::getLineStyle());
}

void UCrossHairPreference::save()
{
    FDefaults* group = FDefaultPool::instance()->getGroup(kSettingsGroup, 0, true);
    if (!group)
        return;
    group->setInt(kShowCursorKey, UCrossHairCursor::isEnabled() ? 1 : 0);
    group->setInt(kMaskWidthKey, UCrossHairCursor::getMaskWidth());
    group->setInt(kMaskColorKey, static_cast<int32>(UCrossHairCursor::getMaskColor()));
    group->setInt(kLineColorKey, static_cast<int32>(UCrossHairCursor::getLineColor()));
    group->setInt(kLineStyleKey, UCrossHairCursor::getLineStyle());
}

void UCrossHairPreference::load()
{
    FDefaults* group = FDefaultPool::instance()->getGroup(kSettingsGroup, 0, true);
    if (!group)
        return;
    int32 number = 0;
    if (group->getInt(kShowCursorKey, number))
        UCrossHairCursor::setEnabled(number != 0);
    if (group->getInt(kMaskWidthKey, number) && isMaskWidth(number))
        UCrossHairCursor::setMaskWidth(number);
    if (group->getInt(kMaskColorKey, number) && isPackedColor(number))
        UCrossHairCursor::setMaskColor(static_cast<uint32>(number));
    if (group->getInt(kLineColorKey, number) && isPackedColor(number))
        UCrossHairCursor::setLineColor(static_cast<uint32>(number));
    if (group->getInt(kLineStyleKey, number))
        UCrossHairCursor::setLineStyle(number);
    copySettingsToValues();
}

bool UCrossHairPreference::storeAttributes(FAttributes& attributes)
{
    attributes.setInt(kEnabledName, enabled ? (enabled->getValue() != 0 ? 1 : 0) : (UCrossHairCursor::isEnabled() ? 1 : 0));
    attributes.setInt(kMaskWidthName, maskWidth ? maskWidth->getValue() : UCrossHairCursor::getMaskWidth());
    attributes.setInt(kLineStyleName, lineStyle ? lineStyle->getValue() : UCrossHairCursor::getLineStyle());
    attributes.setInt(kMaskColorName,
                      maskColor ? static_cast<uint32>(maskColor->getValue()) : UCrossHairCursor::getMaskColor());
    attributes.setInt(kLineColorName,
                      lineColor ? static_cast<uint32>(lineColor->getValue()) : UCrossHairCursor::getLineColor());
    return true;
}

bool UCrossHairPreference::restoreAttributes(FAttributes& attributes)
{
    int64 number = 0;
    if (attributes.getInt(kEnabledName, number))
        UCrossHairCursor::setEnabled(number != 0);
    if (attributes.getInt(kMaskWidthName, number) && isMaskWidth(number))
        UCrossHairCursor::setMaskWidth(static_cast<int32>(number));
    if (attributes.getInt(kLineStyleName, number) && isLineStyle(number))
        UCrossHairCursor::setLineStyle(static_cast<int32>(number));
    if (attributes.getInt(kMaskColorName, number) && isPackedColor(number))
        UCrossHairCursor::setMaskColor(static_cast<uint32>(number));
    if (attributes.getInt(kLineColorName, number) && isPackedColor(number))
        UCrossHairCursor::setLineColor(static_cast<uint32>(number));
    copySettingsToValues();
    return true;
}

int32 UCrossHairPreference::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("Interpret") || message->is("CanInterpret"))
    {
        CmObject* object = message->getObjectAttr("Action");
        if (!object || !object->isKindOf("GAction"))
            return 0;
        auto* action = static_cast<GAction*>(object);
        if (std::strcmp(action->getCategory(), kCommandCategory) != 0 ||
            std::strcmp(action->getName(), kCommandName) != 0)
            return 0;
        if (message->is("CanInterpret"))
            return 1;
        const bool on = !UCrossHairCursor::isEnabled();
        UCrossHairCursor::setEnabled(on);
        if (enabled)
            enabled->edit(on ? 1 : 0);
        return 1;
    }
    if (message->is("ColorCell Selected"))
    {
        CmObject* cell = message->getObjectAttr("ColorCell");
        UValue* value = cell && cell->isKindOf("UControl") ? static_cast<UControl*>(cell)->getValue() : nullptr;
        if (value && value->isKindOf("UColorValue"))
        {
            auto* colorValue = static_cast<UColorValue*>(value);
            UColor color;
            colorValue->getColor(color);
            UColorSelector selector(color, true);
            if (selector.run())
                colorValue->setColor(selector.getColor());
        }
        return 1;
    }
    return 0;
}
