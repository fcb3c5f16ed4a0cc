/*
 * Provides the empty listing, null from both lookups, that remains wherever a subclass overrides
 * nothing.
 */
#include "io/FFileIterator.h"

CM_REGISTER_CLASS(FFileIterator, CmObject, 0);

FPath* FFileIterator::current()
{
    return nullptr;
}

FPath* FFileIterator::next()
{
    return nullptr;
}

void FFileIterator::reset() {}

CmObject* FFileIterator::clone() const
{
    return new FFileIterator(*this);
}
