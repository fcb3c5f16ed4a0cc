#pragma once
#include "skin/FTagNode.h"

// The "customsettings" element of a skin (kind 31), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the skin's custom settings add its attributes, fields and record.
class FCustomSettingsNode : public FTagNode
{
    TW_SKIN_ELEMENT(FCustomSettingsNode, FTagNode, 31)
};
