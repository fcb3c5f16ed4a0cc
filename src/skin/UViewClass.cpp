/*
 * Fills registry entries that pair a name with a create function or a scheme; a null class name is
 * stored as an empty text, and cloning goes through the copy constructors.
 */
#include "skin/UViewClass.h"

CM_REGISTER_CLASS(UViewClass, CmILink, 0);
CM_REGISTER_CLASS(UControlClass, CmILink, 0);
CM_REGISTER_CLASS(USchemeClass, CmILink, 0);

UViewClass::UViewClass(const char* className, UViewCreateFunction create)
    : name(className ? className : ""), createFunction(create)
{
}

CmObject* UViewClass::clone() const
{
    return new UViewClass(*this);
}

UControlClass::UControlClass(const char* className, UControlCreateFunction create)
    : name(className ? className : ""), createFunction(create)
{
}

CmObject* UControlClass::clone() const
{
    return new UControlClass(*this);
}

USchemeClass::USchemeClass(const char* className, UScheme* schemeObject)
    : name(className ? className : ""), scheme(schemeObject)
{
}

CmObject* USchemeClass::clone() const
{
    // The clone points to the same scheme object.
    return new USchemeClass(*this);
}
