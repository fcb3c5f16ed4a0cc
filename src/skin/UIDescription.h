#pragma once
#include <utility>
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"

class UColor;

// The in-memory description of a loaded skin. So far it answers the skin's
// named colours: getColor copies the colour of that name (palette index and
// channels) and answers false when the skin has none; setColor sets it,
// adding the entry when absent. Main thread.
// TODO: the skin description model replaces the colour list with its tag
// node tree (colour entries are nodes of kind 22) and adds templates,
// fonts, sizes and the rest of the description.
class UIDescription : public CmObject
{
    CM_CLASS(UIDescription, CmObject)

public:
    UIDescription();
    UIDescription(const UIDescription& other);
    UIDescription& operator=(const UIDescription&) = delete;
    ~UIDescription() override;

    bool getColor(const char* name, UColor& color) const;
    void setColor(const char* name, const UColor& color);

    // The description's info entries ("Skin-Name", ...); false when absent.
    bool getInfo(const char* name, FString& text) const;
    void setInfo(const char* name, const char* text);
    // Makes the description's resources ready after a load.
    // TODO: the skin description model prepares its bitmaps and fonts here.
    void prepareResources() { ++preparedCount; }
    int32 countPrepared() const { return preparedCount; }

private:
    std::vector<std::pair<FString, FString>> infos;
    int32 preparedCount = 0;
    struct NamedColor;
    NamedColor* colors = nullptr;  // a singly linked list, owned
};
