/*
 * Keeps a URect by value that scripts build, read and change by numbered properties. Only the four
 * sides are stored; width and height are worked out from them, so moving left or top alone changes
 * the size. Sides may be reversed or negative, and code that takes a rectangle, such as USBitmap's
 * getSection, has to check it.
 */
#include "skin/script/USRect.h"

namespace {

IScriptObject* createRect(const FScriptConstruction* construction)
{
    URect rect;
    const FTaggedValue* values = construction ? construction->values : nullptr;
    // The count is 0 unless there are values, so the branches below may index them without a
    // further test.
    const int32 count = construction && values ? construction->count : 0;
    // Counts must match exactly: five arguments give the empty rectangle, whereas set uses the
    // first four of five.
    if (count == 2)
        rect = URect(0, 0, FScriptObject::readInt(values[0]), FScriptObject::readInt(values[1]));
    else if (count == 4)
        rect = URect(FScriptObject::readInt(values[0]), FScriptObject::readInt(values[1]),
                     FScriptObject::readInt(values[2]), FScriptObject::readInt(values[3]));
    return new USRect(rect);
}

const FScriptPropertyRow kRectProperties[] = {{0, "left", 0},  {1, "top", 0},   {2, "right", 0},
                                          {3, "bottom", 0}, {4, "width", 0}, {5, "height", 0}};
const FScriptMethodRow kRectMethods[] = {{0, "set", 4, 0}};
const FScriptClassDescription kRectDescription = {"Rect", &createRect, 6, kRectProperties, 1, kRectMethods};

}  // namespace

CmObject* USRect::clone() const
{
    return new USRect(rect);
}

const FScriptClassDescription* USRect::getDescription()
{
    return &kRectDescription;
}

int32 USRect::getProperty(int32 id, FTaggedValue* value)
{
    switch (id) {
    case 0:
        setInt(value, rect.left);
        break;
    case 1:
        setInt(value, rect.top);
        break;
    case 2:
        setInt(value, rect.right);
        break;
    case 3:
        setInt(value, rect.bottom);
        break;
    case 4:
        // Subtracted in 64 bits, since sides from -2000000000 to 2000000000 give 4000000000, more
        // than an int32 holds.
        setInt(value, int64{rect.right} - rect.left);
        break;
    case 5:
        setInt(value, int64{rect.bottom} - rect.top);
        break;
    default:
        break;
    }
    return 0;
}

int32 USRect::setProperty(int32 id, const FTaggedValue* value)
{
    if (!value)
        return 0;
    const int32 number = readInt(*value);
    switch (id) {
    case 0:
        rect.left = number;
        break;
    case 1:
        rect.top = number;
        break;
    case 2:
        rect.right = number;
        break;
    case 3:
        rect.bottom = number;
        break;
    case 4:
        // Left 10 and width 30 give right 40. The sum is unsigned because signed overflow is
        // undefined: left 2147483647 and width 1 wrap to right -2147483648.
        rect.right = static_cast<int32>(static_cast<uint32>(rect.left) + static_cast<uint32>(number));
        break;
    case 5:
        // The height moves the bottom in the same way: top 5 and height 20 give bottom 25.
        rect.bottom = static_cast<int32>(static_cast<uint32>(rect.top) + static_cast<uint32>(number));
        break;
    default:
        break;
    }
    return 0;
}

int32 USRect::invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue*)
{
    // With fewer than four values the rectangle stays as it was, and the answer is still 0.
    if (id == 0 && arguments && arguments->values && arguments->count >= 4)
        rect = URect(readInt(arguments->values[0]), readInt(arguments->values[1]), readInt(arguments->values[2]),
                     readInt(arguments->values[3]));
    return 0;
}
