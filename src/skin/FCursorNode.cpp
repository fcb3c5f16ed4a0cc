#include "skin/FCursorNode.h"

#include "containers/CmArray.h"
#include "gui/bitmaps/UCursor.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

FCursorNode::~FCursorNode()
{
    setCursor(nullptr);
}

void FCursorNode::setCursor(UCursor* newCursor)
{
    if (newCursor)
        newCursor->addRef();
    replaceHeld(cursor, newCursor);
}

void FCursorNode::parseAttributes(const CmArray& attributes)
{
    FString newPath(getAttributeText(attributes, "path"));
    newPath.replaceChar('\\', '/');
    if (compareNames(newPath.text(), getPath()) != 0)
        setCursor(nullptr);
    FResNode::parseAttributes(attributes);
}
