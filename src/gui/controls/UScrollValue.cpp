#include "gui/controls/UScrollValue.h"

CmObject* UScrollValue::clone() const
{
    return new UScrollValue(*this);
}
