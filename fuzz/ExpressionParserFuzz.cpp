// Feeds arbitrary text to the expression parser, then evaluates, copies and
// describes the tree it built.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gui/values/CmVariantExpr.h"

namespace {

// Walks a tree the way a user of the visitor would.
struct Walker : FExpressionVisitor<CmVariant>
{
    void visitOperation(FOperationNode<CmVariant>* node) override
    {
        FString text;
        node->getText(text);
        if (++depth > FExpressionParser<CmVariant>::kMaxHeight + 1)
            std::abort();
        if (node->getLeft())
            node->getLeft()->accept(*this);
        if (node->getRight())
            node->getRight()->accept(*this);
        --depth;
    }
    void visitData(FDataNode<CmVariant>* node) override
    {
        FString text;
        node->getText(text);
    }
    int depth = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CmVariantExprParser parser;
    const char* cursor = text.c_str();
    const char* end = text.c_str() + text.size();
    while (cursor < end && *cursor) {
        const char* before = cursor;
        FExpressionNode<CmVariant>* root = parser.parse(cursor);
        if (cursor < before || cursor > end)
            std::abort();
        if (root) {
            const CmVariant result = root->evaluate(nullptr);
            FString shown;
            result.toString(shown);
            FExpressionNode<CmVariant>* copy = root->clone();
            const CmVariant again = copy->evaluate(nullptr);
            if (!again.equals(result) && !(result.getKind() == CmVariant::kReal && result.getDouble() != result.getDouble()))
                std::abort();
            Walker walker;
            copy->accept(walker);
            delete copy;
            delete root;
        }
        // A parse that consumed nothing ends the text here.
        if (cursor == before)
            break;
    }
    return 0;
}
