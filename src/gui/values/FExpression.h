#pragma once
#include <cctype>
#include <string>

#include "core/FString.h"
#include "core/FTypes.h"

// Expression trees over a value type T and the parser that builds them from
// one line of text, such as "(x + 1) * 2". A data node holds one value; an
// operation node holds an operator code and two children, which it owns.
// Operators apply strictly from left to right (no precedence); brackets of
// any of the three kinds group; every operand read from text is a text
// value, converted when an operator needs a number. T is CmVariant in this
// system: it provides getDouble, getInt64, equals, compareValue, setReal,
// setInt64, getKind and getString. Trees and parsers belong to one thread.

// Operator codes.
enum FExpressionOperator : int32
{
    kExprNone = 0,
    kExprAdd = 1,
    kExprSubtract = 2,
    kExprMultiply = 3,
    kExprDivide = 4,
    kExprGreater = 5,
    kExprLess = 6,
    kExprEqual = 7,
    kExprNotEqual = 8,
    kExprAnd = 9,
    kExprOr = 10,
    kExprMatch = 11,
    kExprConcat = 12
};

// The operator texts, by code (index 0 unused).
inline constexpr const char* kExpressionOperatorTexts[] = {"",  "+",  "-",  "*",  "/",  ">", "<",
                                                           "==", "!=", "&&", "||", "=~", "."};

template <typename T>
class FDataNode;
template <typename T>
class FOperationNode;

template <typename T>
class FExpressionVisitor
{
public:
    virtual ~FExpressionVisitor() = default;
    virtual void visitOperation(FOperationNode<T>* node) = 0;
    virtual void visitData(FDataNode<T>* node) = 0;
};

template <typename T>
class FExpressionNode
{
public:
    FExpressionNode() = default;
    FExpressionNode(const FExpressionNode&) = delete;
    FExpressionNode& operator=(const FExpressionNode&) = delete;
    virtual ~FExpressionNode() = default;

    // The value of the subtree; the context goes unchanged to the children.
    virtual T evaluate(void* context) = 0;
    // A data node's text value ("" for other values); an operation node's
    // operator text (codes 1 to 10, else "").
    virtual void getText(FString& text) const = 0;
    // A deep copy, every node of its own class.
    virtual FExpressionNode* clone() const = 0;
    virtual void accept(FExpressionVisitor<T>& visitor) = 0;
    virtual FExpressionNode* getLeft() const { return nullptr; }
    virtual FExpressionNode* getRight() const { return nullptr; }
};

template <typename T>
class FDataNode : public FExpressionNode<T>
{
public:
    explicit FDataNode(const T& value) : value(value) {}

    T evaluate(void*) override { return value; }
    void getText(FString& text) const override
    {
        const char* chars = value.getString();
        text = chars ? chars : "";
    }
    FExpressionNode<T>* clone() const override { return new FDataNode(value); }
    void accept(FExpressionVisitor<T>& visitor) override { visitor.visitData(this); }

    const T& getValue() const { return value; }

private:
    T value;
};

template <typename T>
class FOperationNode : public FExpressionNode<T>
{
public:
    explicit FOperationNode(int32 code, FExpressionNode<T>* left = nullptr, FExpressionNode<T>* right = nullptr)
        : code(code), left(left), right(right)
    {
    }
    ~FOperationNode() override
    {
        delete left;
        delete right;
    }

    // Codes 1 to 10; any other code, or a missing child, the integer 0. Both
    // children are always evaluated.
    T evaluate(void* context) override
    {
        T result;
        result.setInt64(0);
        if (!left || !right)
            return result;
        const T a = left->evaluate(context);
        const T b = right->evaluate(context);
        switch (code) {
        case kExprAdd:
            result.setReal(a.getDouble() + b.getDouble());
            break;
        case kExprSubtract:
            result.setReal(a.getDouble() - b.getDouble());
            break;
        case kExprMultiply:
            result.setReal(a.getDouble() * b.getDouble());
            break;
        case kExprDivide: {
            const double divisor = b.getDouble();
            result.setReal(divisor != 0.0 ? a.getDouble() / divisor : 0.0);
            break;
        }
        case kExprGreater:
            result.setInt64(a.compareValue(b) > 0 ? 1 : 0);
            break;
        case kExprLess:
            result.setInt64(a.compareValue(b) < 0 ? 1 : 0);
            break;
        case kExprEqual:
            result.setInt64(a.equals(b) ? 1 : 0);
            break;
        case kExprNotEqual:
            result.setInt64(a.equals(b) ? 0 : 1);
            break;
        case kExprAnd:
            result.setInt64(a.getInt64() != 0 && b.getInt64() != 0 ? 1 : 0);
            break;
        case kExprOr:
            result.setInt64(a.getInt64() != 0 || b.getInt64() != 0 ? 1 : 0);
            break;
        default:
            break;
        }
        return result;
    }
    void getText(FString& text) const override
    {
        text = code >= kExprAdd && code <= kExprOr ? kExpressionOperatorTexts[code] : "";
    }
    FExpressionNode<T>* clone() const override
    {
        return new FOperationNode(code, left ? left->clone() : nullptr, right ? right->clone() : nullptr);
    }
    void accept(FExpressionVisitor<T>& visitor) override { visitor.visitOperation(this); }
    FExpressionNode<T>* getLeft() const override { return left; }
    FExpressionNode<T>* getRight() const override { return right; }

    int32 getCode() const { return code; }
    // The parser links the tree as it reads; a child set here is owned.
    void setLeft(FExpressionNode<T>* node) { left = node; }
    void setRight(FExpressionNode<T>* node) { right = node; }

protected:
    int32 code;
    FExpressionNode<T>* left;
    FExpressionNode<T>* right;
};

// Reads one line of text into a tree (parse) and leaves the tokens to the
// subclass: getOperator names the code of an operator token (0 for none),
// createData and createOperation make the nodes. Parsing never fails: odd
// text gives an odd tree or none. Brackets nested deeper than kMaxNesting,
// or a tree taller than kMaxHeight, give no tree at all (the whole text is
// consumed), so that evaluating, copying and destroying a tree stay within
// bounded recursion.
template <typename T>
class FExpressionParser
{
public:
    static constexpr int32 kMaxNesting = 64;
    static constexpr int32 kMaxHeight = 256;

    virtual ~FExpressionParser() = default;

    // Reads from cursor, leaves it after what was consumed, and answers the
    // root (owned by the caller) or null.
    virtual FExpressionNode<T>* parse(const char*& cursor)
    {
        if (!cursor)
            return nullptr;
        bool tooDeep = false;
        int32 height = 0;
        bool atEnd = false;
        FExpressionNode<T>* root = parseLevel(cursor, 0, height, atEnd, tooDeep);
        if (tooDeep) {
            delete root;
            while (*cursor)
                ++cursor;
            return nullptr;
        }
        return root;
    }
    virtual int32 getOperator(const char* token) = 0;
    virtual FExpressionNode<T>* createData(const char* token) = 0;
    virtual FOperationNode<T>* createOperation(int32 code) = 0;

private:
    enum CharClass
    {
        kSpace,
        kOperatorChar,
        kOpenBracket,
        kCloseBracket,
        kWordChar
    };

    static CharClass classOf(char c)
    {
        switch (c) {
        case 0:
        case '!':
        case '&':
        case '*':
        case '+':
        case '-':
        case '/':
        case '<':
        case '=':
        case '>':
        case '|':
        case '~':
            return kOperatorChar;
        case '(':
        case '[':
        case '{':
            return kOpenBracket;
        case ')':
        case ']':
        case '}':
            return kCloseBracket;
        default:
            return std::isspace(static_cast<unsigned char>(c)) ? kSpace : kWordChar;
        }
    }

    // One level: up to the end of the text or a close bracket (consumed).
    // atEnd tells which; height is the height of the answer, never above
    // kMaxHeight (tooDeep is set instead, and parsing stops).
    FExpressionNode<T>* parseLevel(const char*& cursor, int32 depth, int32& height, bool& atEnd, bool& tooDeep)
    {
        std::string token;
        FExpressionNode<T>* root = nullptr;
        FOperationNode<T>* pending = nullptr;
        int32 rootHeight = 0;
        CharClass previousClass = kSpace;
        char previous = 0;
        bool quoting = false;
        atEnd = false;
        // The tree as it will end: a pending operation becomes its root.
        const auto tooTall = [&] { return rootHeight + (pending ? 1 : 0) > kMaxHeight; };

        for (;;) {
            const char c = *cursor;
            if (c)
                ++cursor;
            const CharClass type = quoting ? kWordChar : classOf(c);

            if (type == kOpenBracket) {
                if (depth + 1 >= kMaxNesting) {
                    tooDeep = true;
                    break;
                }
                int32 subHeight = 0;
                bool subAtEnd = false;
                FExpressionNode<T>* sub = parseLevel(cursor, depth + 1, subHeight, subAtEnd, tooDeep);
                if (tooDeep) {
                    delete sub;
                    break;
                }
                if (sub) {
                    if (!root) {
                        root = sub;
                        rootHeight = subHeight;
                    } else if (!pending) {
                        delete sub;
                    } else {
                        pending->setRight(sub);
                        root = pending;
                        rootHeight = (rootHeight > subHeight ? rootHeight : subHeight) + 1;
                        pending = nullptr;
                    }
                }
                if (tooTall()) {
                    tooDeep = true;
                    break;
                }
                if (subAtEnd || !*cursor) {
                    atEnd = true;
                    break;
                }
                previous = *cursor;
                previousClass = kSpace;
                continue;
            }

            if (type != previousClass && !token.empty()) {
                if (!root) {
                    root = createData(token.c_str());
                    rootHeight = 1;
                } else if (!pending) {
                    pending = createOperation(getOperator(token.c_str()));
                    pending->setLeft(root);
                } else {
                    pending->setRight(createData(token.c_str()));
                    root = pending;
                    rootHeight = (rootHeight > 1 ? rootHeight : 1) + 1;
                    pending = nullptr;
                }
                token.clear();
                if (tooTall()) {
                    tooDeep = true;
                    break;
                }
            }

            if (c == 0) {
                atEnd = true;
                break;
            }
            if (type == kCloseBracket)
                break;

            if (type != kSpace) {
                if (c == '"' && previous != '\\')
                    quoting = !quoting;
                else
                    token.push_back(c);
            }
            previous = c;
            previousClass = type;
        }

        if (pending) {
            // An operator without its right operand (its left is the root):
            // it becomes the root.
            root = pending;
            ++rootHeight;
        }
        height = rootHeight;
        return root;
    }
};
