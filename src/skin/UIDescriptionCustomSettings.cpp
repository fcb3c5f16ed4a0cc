// The custom settings of a description: settings and layouts built from
// the "customsettings" entries of the resources.
#include <cstdio>

#include "containers/CmArray.h"
#include "frame/UTranslator.h"
#include "gui/layout/UCustomSettingsGroup.h"
#include "gui/layout/UCustomSettingsItem.h"
#include "gui/layout/UCustomViewLayouts.h"
#include "gui/layout/UExtCustomViewSettings.h"
#include "skin/FCustomGroupNode.h"
#include "skin/FCustomItemNode.h"
#include "skin/FCustomSettingsNode.h"
#include "skin/FResourcesNode.h"
#include "skin/SkinAttributes.h"
#include "skin/UIDescription.h"

namespace {

// A settings title as the skin shows it: translated when the skin asks for
// it. Item titles were translated as they were read.
const char* skinTitle(const FString& title)
{
    // The pointer returned may point into the title itself, so it is good only while the title
    // lives. With no translator, or no entry for the text, the title is shown as written.
    if (!(skinOptions & SkinOption::kTranslate) || title.isEmpty())
        return title.text();
    UTranslator* translator = UTranslator::instance();
    const char* text = translator ? translator->lookup(title.text()) : nullptr;
    return text ? text : title.text();
}

// Hands a new item to the caller. The extended flag has to match the settings the item goes into:
// only the extended item keeps the group as a name and has a command and a shortcut, while the
// plain one knows its group by number.
UCustomSettingsItem* makeItem(const FCustomItemNode& node, bool extended)
{
    // Only the low 16 bits of the style reach the item.
    const auto flags = int16(node.getStyle());
    UCustomSettingsItem* item;
    if (extended)
    {
        auto* extItem = new UExtCustomSettingsItem(node.getName(), node.getTitle().text(), flags);
        extItem->groupName = node.getGroup();
        extItem->commandName = node.getCommand();
        extItem->shortcut = node.getShortcut();
        item = extItem;
    }
    else
    {
        item = new UCustomSettingsItem(node.getName(), node.getTitle().text(), flags);
        int number = 0;
        // The number is read from the start of the text: "12" and "12b" both give 12. For "abc"
        // nothing is read, and the group number stays as the constructor left it.
        if (!node.getGroup().isEmpty() && std::sscanf(node.getGroup().text(), "%d", &number) == 1)
            item->groupNumber = int16(number);
    }
    item->condition = node.getCondition();
    item->alternative = node.getAlternative();
    return item;
}

// A node of the element's class that has read the given attributes, as it
// would from a skin file.
template <typename Node>
Node* makeNode(std::initializer_list<std::pair<const char*, const FString*>> texts)
{
    CmArray attributes;
    initAttributeList(attributes);
    for (const auto& [name, text] : texts)
        setAttribute(attributes, name, text->text());
    auto* node = new Node;
    node->parseAttributes(attributes);
    return node;
}

}  // namespace

// Items are appended before groups, and getCustomSettings walks the children in that same order.
void UIDescription::addCustomSettings(const CustomSettingsElement& element)
{
    auto* settings = makeNode<FCustomSettingsNode>({{"name", &element.name},
                                                    {"title", &element.title},
                                                    {"style", &element.style},
                                                    {"category", &element.category}});
    for (const CustomItemElement& item : element.items)
        settings->appendChild(makeNode<FCustomItemNode>({{"name", &item.name},
                                                         {"title", &item.title},
                                                         {"style", &item.style},
                                                         {"group", &item.group},
                                                         {"condition", &item.condition},
                                                         {"command", &item.command},
                                                         {"alternative", &item.alternative},
                                                         {"shortcut", &item.shortcut}}));
    for (const CustomGroupElement& group : element.groups)
        settings->appendChild(makeNode<FCustomGroupNode>({{"name", &group.name},
                                                          {"parent", &group.parent},
                                                          {"style", &group.style},
                                                          {"attach", &group.attach}}));
    // The node joins the resources only when all its children are in place.
    addResource(settings);
}

// The cast relies on the lookup being limited to the kind given last.
FCustomSettingsNode* UIDescription::findCustomSettings(const char* name) const
{
    if (!name)
        return nullptr;
    return static_cast<FCustomSettingsNode*>(linearEntry(FResourcesNode::kKind, name, FCustomSettingsNode::kKind));
}

// Builds a new object from the node on each call and keeps nothing in the node, so two calls give
// two independent settings. Returns null when the name is null or has no entry.
UCustomViewSettings* UIDescription::getCustomSettings(const char* name) const
{
    const FCustomSettingsNode* node = findCustomSettings(name);
    if (!node)
        return nullptr;
    const int32 style = node->getStyle();
    // Tested on the full style, before it is cut to 16 bits for the settings below.
    const bool extended = (style & FCustomSettingsNode::kExtended) != 0;
    UCustomViewSettings* settings;
    // Stays null for plain settings, and so also tells the loop below to pass over group nodes,
    // which only extended settings can hold.
    UExtCustomViewSettings* extSettings = nullptr;
    if (extended)
    {
        extSettings = new UExtCustomViewSettings(node->getName(), skinTitle(node->getTitle()));
        extSettings->setCategory(node->getCategory().text());
        settings = extSettings;
    }
    else
        settings = new UCustomViewSettings(node->getName(), skinTitle(node->getTitle()));
    settings->setStyle(int16(style));
    for (int32 i = 0; i < node->countChildren(); ++i)
    {
        const FTagNode* child = node->getChild(i);
        if (child->getTagIndex() == FCustomItemNode::kKind)
        {
            UCustomSettingsItem* item = makeItem(*static_cast<const FCustomItemNode*>(child), extended);
            // The flag comes from the item's own style and decides which of the two lists of the
            // settings takes it.
            if (item->flags & UCustomSettingsItem::kVariant)
                settings->addVariant(item);
            else
                settings->addItem(item);
        }
        else if (child->getTagIndex() == FCustomGroupNode::kKind && extSettings)
        {
            const auto* group = static_cast<const FCustomGroupNode*>(child);
            extSettings->addGroup(new UCustomSettingsGroup(group->getName(), group->getParentName().text(),
                                                           int16(group->getStyle()), uint32(group->getAttach())));
        }
    }
    // Comes after the loop, since the items have to be in the settings before their commands can
    // be registered.
    settings->registerCommands();
    return settings;
}

// Collects the entries whose names begin with the given name: "Mixer" takes in "Mixer" and "Mixer
// Wide", but not "Mix". Each layout holds just a name, a title and the default mark;
// getCustomSettings builds the settings for such a name.
UCustomViewLayouts* UIDescription::getCustomLayouts(const char* name) const
{
    const FTagNode* resources = findSection(FResourcesNode::kKind);
    if (!name || !resources)
        return nullptr;
    UCustomViewLayouts* layouts = nullptr;
    const FString prefix(name);
    for (int32 i = 0; i < resources->countChildren(); ++i)
    {
        const FTagNode* child = resources->getChild(i);
        if (child->getTagIndex() != FCustomSettingsNode::kKind || prefix.compareN(child->getName(), prefix.length()) != 0)
            continue;
        const auto* node = static_cast<const FCustomSettingsNode*>(child);
        // Made at the first match, so a name that matches nothing gives null and not an empty set
        // of layouts.
        if (!layouts)
            layouts = new UCustomViewLayouts(name);
        layouts->addLayout(new UCustomLayoutItem(node->getName(), skinTitle(node->getTitle()),
                                                 (node->getStyle() & FCustomSettingsNode::kDefault)
                                                     ? UCustomLayoutItem::kDefault
                                                     : int16(0)));
    }
    return layouts;
}
