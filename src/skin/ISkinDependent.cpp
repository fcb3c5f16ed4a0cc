/*
 * Registers an object by address for its lifetime; a copy registers itself through the delegated
 * default constructor.
 */
#include "skin/ISkinDependent.h"

#include "skin/UIWizard.h"

ISkinDependent::ISkinDependent()
{
    UIWizard::addSkinDependent(this);
}

ISkinDependent::ISkinDependent(const ISkinDependent&) : ISkinDependent() {}

ISkinDependent::~ISkinDependent()
{
    UIWizard::removeSkinDependent(this);
}
