#include "gui/values/CmVariantExpr.h"

#include <cstring>

#include "containers/CmRegularExpression.h"

CmVariantOperation::CmVariantOperation(const CmVariant& leftValue, int32 code, const CmVariant& rightValue)
    : FOperationNode<CmVariant>(code, new FDataNode<CmVariant>(leftValue), new FDataNode<CmVariant>(rightValue))
{
}

CmVariant CmVariantOperation::evaluate(void* context)
{
    if (code == kExprNone || !left || !right)
        return CmVariant();
    if (code == kExprMatch) {
        const CmVariant text = left->evaluate(context);
        const CmVariant pattern = right->evaluate(context);
        const char* subject = text.getString();
        const char* wildcards = pattern.getString();
        CmVariant result;
        result.setInt64(CmRegularExpression(wildcards ? wildcards : "", false).match(subject ? subject : "") ? 1 : 0);
        return result;
    }
    if (code == kExprConcat) {
        const CmVariant a = left->evaluate(context);
        const CmVariant b = right->evaluate(context);
        FString first;
        FString second;
        a.toString(first);
        b.toString(second);
        first.appendString(second);
        CmVariant result;
        result.setString(first.text() ? first.text() : "", true);
        return result;
    }
    return FOperationNode<CmVariant>::evaluate(context);
}

FExpressionNode<CmVariant>* CmVariantOperation::clone() const
{
    auto* copy = new CmVariantOperation(code);
    copy->setLeft(left ? left->clone() : nullptr);
    copy->setRight(right ? right->clone() : nullptr);
    return copy;
}

int32 CmVariantExprParser::getOperator(const char* token)
{
    if (!token)
        return kExprNone;
    for (int32 code = kExprAdd; code <= kExprConcat; ++code)
        if (std::strcmp(token, kExpressionOperatorTexts[code]) == 0)
            return code;
    return kExprNone;
}

FExpressionNode<CmVariant>* CmVariantExprParser::createData(const char* token)
{
    CmVariant value;
    value.setString(token, true);
    return new FDataNode<CmVariant>(value);
}

FOperationNode<CmVariant>* CmVariantExprParser::createOperation(int32 code)
{
    return new CmVariantOperation(code);
}

CmVariant CmVariantExprParser::evaluateText(const char* text)
{
    CmVariantExprParser parser;
    const char* cursor = text;
    FExpressionNode<CmVariant>* root = parser.parse(cursor);
    if (!root)
        return CmVariant();
    CmVariant result = root->evaluate(nullptr);
    delete root;
    return result;
}
