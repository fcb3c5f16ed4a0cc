/*
 * Reads metrics and colours of the default scheme for scripts, and skin colours by name. The
 * scheme is looked up at each call, so no pointer to it is kept. Colours leave through
 * toScriptColor, which puts them into the form scripts use.
 */
#include "skin/script/USScheme.h"

#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"

namespace {

UScheme* defaultScheme()
{
    // The scheme from getScheme serves only when no default one is set; the result may still be
    // null.
    UScheme* scheme = UScheme::getDefaultScheme();
    return scheme ? scheme : UScheme::getScheme();
}

}  // namespace

CmObject* USScheme::clone() const
{
    return nullptr;
}

const FScriptClassDescription* USScheme::getClassDescription()
{
    // The row names are the scheme's own, taken once.
    static const FScriptPropertyRow properties[] = {{0, UScheme::getMetricName(0), 0},
                                                    {16, UScheme::getColorName(0), 0}};
    static const FScriptMethodRow methods[] = {{0, "getColor", 1, 0}};
    static const FScriptClassDescription description = {"Scheme", nullptr, 2, properties, 1, methods};
    return &description;
}

int32 USScheme::getProperty(int32 id, FTaggedValue* value)
{
    UScheme* scheme = defaultScheme();
    // Ids 0 to 54 cover 16 metrics and 39 colours: id 20 reads colour 4, id 55 answers 1.
    if (!scheme || id < 0 || id > 54)
        return 1;
    if (id < 16)
        setInt(value, scheme->getMetric(id));
    else
        setInt(value, toScriptColor(scheme->getColor(id - 16)));
    return 0;
}

int32 USScheme::invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result)
{
    const FTaggedValue* name = argumentAt(arguments, 0);
    if (id != 0 || !name || name->kind() != FTaggedValue::kText || !name->text || !*name->text)
        return 1;
    UScheme* scheme = defaultScheme();
    UColor colour(0u);
    // Black is set again on failure, whatever the search left in colour; an unknown name is no
    // error for the script.
    if (!scheme || !scheme->findSkinColor(name->text, colour))
        colour = UColor(0u);
    setInt(result, toScriptColor(colour));
    return 0;
}
