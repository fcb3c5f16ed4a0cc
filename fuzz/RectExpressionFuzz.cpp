// Evaluates arbitrary rect expressions: the input's lines are the sizes of
// the views "a", "b" and "c" of one template (which may name each other,
// the scheme's metrics and the definition "d"), then the whole tree is
// resolved.
#include <cstddef>
#include <cstdint>
#include <string>

#include "skin/FDefinitionNode.h"
#include "skin/FDefinitionsNode.h"
#include "skin/FSkinNode.h"
#include "skin/FTemplateNode.h"
#include "skin/FTemplatesNode.h"
#include "skin/FViewNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    FSkinNode root;
    root.getDefinitions()->appendChild(new FDefinitionNode("d", 16));
    auto* owner = new FTemplateNode;
    owner->setName("t");
    root.getTemplates()->appendChild(owner);
    size_t start = 0;
    for (const char* name : {"a", "b", "c"})
    {
        const size_t end = text.find('\n', start);
        auto* view = new FViewNode;
        view->setName(name);
        view->setRectExpression(text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
        // The third view sits one level down, inside the second.
        if (*name == 'c')
            static_cast<FTagNode*>(owner->getChild(1))->appendChild(view);
        else
            owner->appendChild(view);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    root.resolve();
    for (int32 i = 0; i < owner->countChildren(); ++i)
        static_cast<FViewNode*>(owner->getChild(i))->getBounds();
    return 0;
}
