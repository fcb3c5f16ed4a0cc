/*
 * Finds, creates and replaces the section children of a skin's root, remembering each in a
 * pointer. The getters share the section template, which fills the pointer through findSection or
 * with a new node; the two setters share replaceSection. The pointers own nothing, so whoever
 * takes section nodes out of the tree must call forgetSections, or the getters go on answering the
 * removed nodes.
 */
#include "skin/FSkinNode.h"

#include "skin/FDefinitionsNode.h"
#include "skin/FHeaderNode.h"
#include "skin/FResourcesNode.h"
#include "skin/FSchemeNode.h"
#include "skin/FScriptsNode.h"
#include "skin/FTemplatesNode.h"

template <typename Section>
Section* FSkinNode::section(FTagNode*& cache)
{
    if (!cache)
        cache = findSection(Section::kKind);
    if (!cache)
    {
        // Sections stand at the end of the root, whatever the sort option.
        cache = new Section;
        appendChild(cache);
    }
    // The cast is unchecked. It relies on the kind searched for, and on setHeader and setScheme
    // being given nodes of their own section's class.
    return static_cast<Section*>(cache);
}

FTagNode* FSkinNode::findSection(int32 kind) const
{
    const FTagNode* cached = nullptr;
    switch (kind)
    {
    case FHeaderNode::kKind:
        cached = header;
        break;
    case FResourcesNode::kKind:
        cached = resources;
        break;
    case FSchemeNode::kKind:
        cached = scheme;
        break;
    case FTemplatesNode::kKind:
        cached = templates;
        break;
    case FScriptsNode::kKind:
        cached = scripts;
        break;
    case FDefinitionsNode::kKind:
        cached = definitions;
        break;
    default:
        break;
    }
    if (cached)
        return const_cast<FTagNode*>(cached);
    // Being const, the search does not store what it finds; section does that.
    for (int32 i = 0; i < countChildren(); ++i)
        if (getChild(i)->getTagIndex() == kind)
            return getChild(i);
    return nullptr;
}

FHeaderNode* FSkinNode::getHeader()
{
    return section<FHeaderNode>(header);
}

FResourcesNode* FSkinNode::getResources()
{
    return section<FResourcesNode>(resources);
}

FSchemeNode* FSkinNode::getScheme()
{
    return section<FSchemeNode>(scheme);
}

FTemplatesNode* FSkinNode::getTemplates()
{
    return section<FTemplatesNode>(templates);
}

FScriptsNode* FSkinNode::getScripts()
{
    return section<FScriptsNode>(scripts);
}

FDefinitionsNode* FSkinNode::getDefinitions()
{
    return section<FDefinitionsNode>(definitions);
}

void FSkinNode::replaceSection(FTagNode*& cache, int32 kind, FTagNode* node)
{
    FTagNode* old = cache ? cache : findSection(kind);
    // Passing the present section again must not delete it, and a node is deleted only once it is
    // out of the tree. A null node just removes the section, and the next getter makes an empty
    // one.
    if (old && old != node && removeChild(old))
        delete old;
    cache = node;
    if (node && node->getParent() != this)
        appendChild(node);
}

void FSkinNode::setHeader(FTagNode* node)
{
    replaceSection(header, FHeaderNode::kKind, node);
}

void FSkinNode::setScheme(FTagNode* node)
{
    replaceSection(scheme, FSchemeNode::kKind, node);
}

void FSkinNode::forgetSections()
{
    header = resources = scheme = templates = scripts = definitions = nullptr;
}
