#pragma once
// Helpers of the preset user interface's tests: presets that are colours,
// and the name prompt answered.
#include <string>

#include <gtest/gtest.h>

#include "containers/CmArray.h"
#include "devices/IPresetNameCallback.h"
#include "devices/IPresetStorage.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/graphics/UColor.h"

namespace presettest {

// Presets are colours: the storage stores the context's colour and applies
// a preset by copying it back.
class ColorStorage : public IPresetStorage, public IPresetNameCallback
{
public:
    virtual ~ColorStorage() = default;
    int32 queryInterface(const uint8*, void**) override { return -1; }
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    CmObject* createPresetObject(CmObject* context) override
    {
        return context ? new UColor(*static_cast<UColor*>(context)) : nullptr;
    }
    bool applyPresetObject(CmObject* context, CmObject* object) override
    {
        ++applied;
        *static_cast<UColor*>(context) = *static_cast<UColor*>(object);
        return true;
    }
    bool getPresetName(CmObject*, FString& name) override
    {
        name = callbackName.c_str();
        return !callbackName.empty();
    }
    int applied = 0;
    std::string callbackName;
};

// The name prompt: types the name and confirms.
inline void typeName(UModalDialog* dialog, const char* name)
{
    CmArray fields(10);
    dialog->findSubViewsOfClass("UTextEdit", fields, true);
    ASSERT_EQ(1, fields.getCount());
    static_cast<UTextEdit*>(fields.at(0))->setText(name);
    dialog->key(UKeyCode(0, UModalDialog::kReturnKey, 0));
}

}  // namespace presettest
