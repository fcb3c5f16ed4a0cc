#pragma once
#include "containers/CmArray.h"
#include "gui/values/FController.h"

class CmContainer;
class PPortMapping;

// The controller of the "MissingPortsDialog": one mapping row (PPortMapping)
// for each alias port it was given, ordered by direction, type and subtype.
// The dialog's "Mappings" element becomes a tree of the rows with the ports
// each alias is connected to (PAliasPortInformer); "modal apply" moves each
// mapped alias's connections to its chosen port and has the registry
// remember the rows marked "Map Always". Lives for one run of the dialog;
// the rows keep their aliases alive meanwhile. Main thread.
class PAliasPortController : public FController
{
public:
    static constexpr const char* kTemplateName = "MissingPortsDialog";
    static constexpr const char* kMappingsView = "Mappings";

    // Every PAliasPort of the container gets a row; other elements are
    // passed over.
    explicit PAliasPortController(const CmContainer& aliases);
    PAliasPortController(const PAliasPortController& other);
    PAliasPortController& operator=(const PAliasPortController&) = delete;
    ~PAliasPortController() override;

    const char* getClassName() const override { return "PAliasPortController"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    // The controller has no values.
    UValue* findValue(const char* name) override;
    // The tree of the rows, for the element named "Mappings"; null otherwise.
    UView* createView(FViewNode* node, UIDescription* description) override;
    // "modal apply": applyMappings, handled (1); other messages are not
    // handled (0).
    int32 notify(FMessage* message) override;

    // Applies every row in order (PPortMapping::apply).
    void applyMappings();

    int32 countMappings() const { return mappings.getCount(); }
    PPortMapping* getMapping(int32 index) const;
    const CmArray& getMappings() const { return mappings; }

private:
    CmArray mappings{0, 10};  // owned, in display order
};
