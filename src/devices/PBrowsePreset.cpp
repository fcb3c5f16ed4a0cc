/*
 * Duplicates a preset entry, sharing its bank pointer and copying its name.
 */
#include "devices/PBrowsePreset.h"

CmObject* PBrowsePreset::clone() const
{
    return new PBrowsePreset(*this);
}
