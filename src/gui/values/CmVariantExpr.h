#pragma once
#include "gui/values/CmVariant.h"
#include "gui/values/FExpression.h"

// The operation node of variant expressions: code 0 or a missing child gives
// the empty variant; "=~" matches the left text against the right one as a
// wildcard pattern, ignoring case; "." joins the two text forms; the other
// codes are the base node's.
class CmVariantOperation : public FOperationNode<CmVariant>
{
public:
    explicit CmVariantOperation(int32 code) : FOperationNode<CmVariant>(code) {}
    // Two data nodes holding copies of the values.
    CmVariantOperation(const CmVariant& left, int32 code, const CmVariant& right);
    ~CmVariantOperation() override = default;

    CmVariant evaluate(void* context) override;
    FExpressionNode<CmVariant>* clone() const override;
};

// The parser of variant expressions: operands become text variants (owned
// copies of the tokens), operators their codes by exact comparison.
class CmVariantExprParser : public FExpressionParser<CmVariant>
{
public:
    int32 getOperator(const char* token) override;
    FExpressionNode<CmVariant>* createData(const char* token) override;
    FOperationNode<CmVariant>* createOperation(int32 code) override;

    // Parses and evaluates a whole text; the empty variant for no tree.
    static CmVariant evaluateText(const char* text);
};
