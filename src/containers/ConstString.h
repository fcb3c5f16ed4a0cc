#pragma once
#include <cstring>

// A borrowed, constant NUL-terminated text used as a key: it copies only the
// pointer, so the text must outlive every ConstString that names it (the
// translator keeps its texts in storage of its own for the whole run).
// Default-constructed it is null. Two ConstStrings are equal when their texts
// are equal byte for byte; a null one equals only another null one.
struct ConstString
{
    constexpr ConstString() = default;
    constexpr ConstString(const char* borrowed) : text(borrowed) {}

    bool isNull() const { return text == nullptr; }
    bool operator==(const ConstString& other) const
    {
        if (!text || !other.text)
            return text == other.text;
        return std::strcmp(text, other.text) == 0;
    }

    const char* text = nullptr;
};
