#include "skin/FKnobNode.h"

#include <cstdio>
#include <cstring>

#include "gui/controls/UKnob.h"

namespace {

bool isKnobWordSeparator(char c)
{
    return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

bool FKnobNode::hasWord(const char* text, const char* word)
{
    if (!text || !word || !*word)
        return false;
    const size_t length = std::strlen(word);
    for (const char* at = std::strstr(text, word); at; at = std::strstr(at + 1, word))
    {
        const bool startsWord = at == text || isKnobWordSeparator(at[-1]);
        const bool endsWord = at[length] == 0 || isKnobWordSeparator(at[length]);
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

void FKnobNode::setOffset(const char* text)
{
    int x = 0;
    int y = 0;
    if (!text || std::sscanf(text, "%d,%d", &x, &y) != 2)
        x = y = 0;
    offset = UPoint(x, y);
}

void FKnobNode::setStyle(const char* text)
{
    struct Word
    {
        const char* word;
        int32 bit;
    };
    static constexpr Word words[] = {{"popup-slider", UKnob::kPopupSlider},
                                     {"alphaDial", UKnob::kAlphaDial},
                                     {"rotate-handle", UKnob::kRotateHandle},
                                     {"showvalue", UKnob::kShowValue}};
    knobStyle = 0;
    for (const Word& w : words)
        if (hasWord(text, w.word))
            knobStyle |= w.bit;
}

void FKnobNode::setKnobMode(const char* text)
{
    for (const char* word : {"circular", "relativ-circular", "linear"})
        if (hasWord(text, word))
        {
            UKnob::setKnobMode(UKnob::knobModeForWord(word));
            return;
        }
}
