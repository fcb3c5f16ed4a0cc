// The custom settings of a description: settings and layouts built from
// the "customsettings" elements.
#include <cstdio>

#include "frame/UTranslator.h"
#include "gui/layout/UCustomSettingsGroup.h"
#include "gui/layout/UCustomSettingsItem.h"
#include "gui/layout/UCustomViewLayouts.h"
#include "gui/layout/UExtCustomViewSettings.h"
#include "skin/FTagNode.h"
#include "skin/FlagWords.h"
#include "skin/UIDescription.h"

namespace {

constexpr FlagWord kSettingsStyleWords[] = {
    {"grouping", UCustomViewSettings::kGrouping},   {"reorder", UCustomViewSettings::kReorder},
    {"sizewindow", UCustomViewSettings::kSizeWindow}, {"extended", UCustomViewSettings::kExtended},
    {"nomenu", UCustomViewSettings::kNoMenu},       {"vertical", UCustomViewSettings::kVertical},
    {"commands", UCustomViewSettings::kCommands},   {"default", UCustomViewSettings::kDefault},
    {"separators", UCustomViewSettings::kSeparators}, {nullptr, 0},
};

constexpr FlagWord kItemStyleWords[] = {
    {"fixed", UCustomSettingsItem::kFixed},       {"hidden", UCustomSettingsItem::kHidden},
    {"variant", UCustomSettingsItem::kVariant},   {"sizable", UCustomSettingsItem::kSizable},
    {"floating", UCustomSettingsItem::kFloating}, {nullptr, 0},
};

constexpr FlagWord kGroupStyleWords[] = {
    {"vertical", UCustomSettingsGroup::kVertical},
    {nullptr, 0},
};

constexpr FlagWord kAttachWords[] = {
    {"left", 0x100}, {"top", 0x200}, {"right", 0x400}, {"bottom", 0x800}, {nullptr, 0},
};

// A title as the skin shows it: translated when the skin asks for it.
const char* skinTitle(const FString& title)
{
    if (!(skinOptions & SkinOption::kTranslate) || title.isEmpty())
        return title.text();
    UTranslator* translator = UTranslator::instance();
    const char* text = translator ? translator->lookup(title.text()) : nullptr;
    return text ? text : title.text();
}

uint32 parseAttach(const FString& text)
{
    if (text.compare("all") == 0)
        return 0xf00;
    return uint32(parseFlagWords(text.text(), kAttachWords));
}

UCustomSettingsItem* makeItem(const UIDescription::CustomItemElement& element, bool extended)
{
    const auto flags = int16(parseFlagWords(element.style.text(), kItemStyleWords));
    UCustomSettingsItem* item;
    if (extended)
    {
        auto* extItem = new UExtCustomSettingsItem(element.name.text(), skinTitle(element.title), flags);
        extItem->groupName = element.group;
        extItem->commandName = element.command;
        if (!element.shortcut.isEmpty())
            extItem->shortcut.fromText(element.shortcut.text(), false);
        item = extItem;
    }
    else
    {
        item = new UCustomSettingsItem(element.name.text(), skinTitle(element.title), flags);
        int number = 0;
        if (!element.group.isEmpty() && std::sscanf(element.group.text(), "%d", &number) == 1)
            item->groupNumber = int16(number);
    }
    item->condition = element.condition;
    item->alternative = element.alternative;
    return item;
}

}  // namespace

void UIDescription::addCustomSettings(const CustomSettingsElement& element)
{
    customSettings.push_back(element);
}

const UIDescription::CustomSettingsElement* UIDescription::findCustomSettings(const char* name) const
{
    if (!name)
        return nullptr;
    for (const CustomSettingsElement& element : customSettings)
        if (element.name.compare(name) == 0)
            return &element;
    return nullptr;
}

UCustomViewSettings* UIDescription::getCustomSettings(const char* name) const
{
    const CustomSettingsElement* element = findCustomSettings(name);
    if (!element)
        return nullptr;
    const auto style = int16(parseFlagWords(element->style.text(), kSettingsStyleWords));
    const bool extended = (style & UCustomViewSettings::kExtended) != 0;
    UCustomViewSettings* settings;
    if (extended)
    {
        auto* extSettings = new UExtCustomViewSettings(element->name.text(), skinTitle(element->title));
        extSettings->setCategory(element->category.text());
        for (const CustomGroupElement& group : element->groups)
            extSettings->addGroup(new UCustomSettingsGroup(group.name.text(), group.parent.text(),
                                                           int16(parseFlagWords(group.style.text(), kGroupStyleWords)),
                                                           parseAttach(group.attach)));
        settings = extSettings;
    }
    else
        settings = new UCustomViewSettings(element->name.text(), skinTitle(element->title));
    settings->setStyle(style);
    for (const CustomItemElement& itemElement : element->items)
    {
        UCustomSettingsItem* item = makeItem(itemElement, extended);
        if (item->flags & UCustomSettingsItem::kVariant)
            settings->addVariant(item);
        else
            settings->addItem(item);
    }
    settings->registerCommands();
    return settings;
}

UCustomViewLayouts* UIDescription::getCustomLayouts(const char* name) const
{
    if (!name)
        return nullptr;
    UCustomViewLayouts* layouts = nullptr;
    const FString prefix(name);
    for (const CustomSettingsElement& element : customSettings)
    {
        if (element.name.compareN(name, prefix.length()) != 0)
            continue;
        if (!layouts)
            layouts = new UCustomViewLayouts(name);
        const auto style = int16(parseFlagWords(element.style.text(), kSettingsStyleWords));
        layouts->addLayout(new UCustomLayoutItem(element.name.text(), skinTitle(element.title),
                                                 (style & UCustomViewSettings::kDefault) ? UCustomLayoutItem::kDefault
                                                                                          : int16(0)));
    }
    return layouts;
}
