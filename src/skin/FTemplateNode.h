#pragma once
#include "skin/FViewNode.h"

// The "template" element of a skin (kind 47), a view element: the root view
// of a window or dialog, looked up by name in the templates section. It is
// its own template. Main thread.
// TODO: the template element adds its attributes, fields and record.
class FTemplateNode : public FViewNode
{
    TW_SKIN_ELEMENT(FTemplateNode, FViewNode, 47)

public:
    FViewNode* getTemplate() const override { return const_cast<FTemplateNode*>(this); }
};
