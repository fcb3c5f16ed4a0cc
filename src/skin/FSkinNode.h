#pragma once
#include "skin/FTagNode.h"

class FDefinitionsNode;
class FHeaderNode;
class FResourcesNode;
class FSchemeNode;
class FScriptsNode;
class FTemplatesNode;

// The "skin" element (kind 2): the root of every description tree. It
// answers its document and keeps pointers to its six sections, which are
// its own children: a getter answers the cached section, else the first
// child of the section's kind, else a new empty section appended at the
// end; so a getter never answers null. Main thread.
class FSkinNode : public FTagNode
{
    TW_SKIN_ELEMENT(FSkinNode, FTagNode, 2)

public:
    FSkinNode() = default;
    explicit FSkinNode(UIDescription* description) : description(description) {}

    UIDescription* getDescription() const override { return description; }
    void setDescription(UIDescription* owner) { description = owner; }

    FHeaderNode* getHeader();
    FResourcesNode* getResources();
    FSchemeNode* getScheme();
    FTemplatesNode* getTemplates();
    FScriptsNode* getScripts();
    FDefinitionsNode* getDefinitions();
    // The cached section or the first child of the kind, without making one.
    FTagNode* findSection(int32 kind) const;
    // The header and scheme of a compiled skin: the old section is removed
    // and deleted, the node is appended and becomes the section.
    void setHeader(FTagNode* node);
    void setScheme(FTagNode* node);
    // Forgets the cached sections (their nodes were taken out).
    void forgetSections();

private:
    template <typename Section>
    Section* section(FTagNode*& cache);
    void replaceSection(FTagNode*& cache, int32 kind, FTagNode* node);

    UIDescription* description = nullptr;
    FTagNode* header = nullptr;
    FTagNode* resources = nullptr;
    FTagNode* scheme = nullptr;
    FTagNode* templates = nullptr;
    FTagNode* scripts = nullptr;
    FTagNode* definitions = nullptr;
};
