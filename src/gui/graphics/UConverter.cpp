/*
 * Keeps two lists of filters, one that turns objects into objects of another class and one that
 * reads or writes objects on a stream, and picks a filter from them for each request. A lookup
 * walks its list from the start and takes the first match, so registration order decides between
 * filters that fit equally well. Import and export find a file filter by the type of the stream,
 * lend it the stream for one call and take it back. The yes-or-no queries use the same lookups
 * without touching a stream.
 */
#include "gui/graphics/UConverter.h"

#include <memory>

#include "containers/CmLinkedList.h"
#include "core/FClassRegistry.h"
#include "core/FInitializer.h"
#include "gui/graphics/UFileFilter.h"
#include "gui/graphics/UObjectFilter.h"
#include "io/FFileType.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(UConverter, CmObject, 0);

namespace {

// The built-in text filter joins the registry at start-up.
bool addTextFilter()
{
    UConverter::instance()->addFileFilter(new UTextFilter);
    return true;
}

// Nothing refers to this object by name, but its construction is what hands addTextFilter to the
// start-up code; without it the text filter would not be registered.
const FInitializer textFilterInitializer(addTextFilter, "UConverter", nullptr);

}  // namespace

UConverter::UConverter() : converters(new CmLinkedList), fileFilters(new CmLinkedList)
{
    // With owning lists, a filter passed to addConverter or addFileFilter belongs to the registry,
    // and this class has no other code that releases filters.
    converters->setOwnership(CmContainer::kOwned);
    fileFilters->setOwnership(CmContainer::kOwned);
}

UConverter::UConverter(const UConverter& other)
    : CmObject(other), converters(new CmLinkedList), fileFilters(new CmLinkedList)
{
    // An owning list copies its elements as clones.
    converters->setOwnership(CmContainer::kOwned);
    // Ownership has to be set before this call, as it is what makes copyFrom clone the filters.
    converters->copyFrom(*other.converters);
    fileFilters->setOwnership(CmContainer::kOwned);
    fileFilters->copyFrom(*other.fileFilters);
}

UConverter::~UConverter()
{
    converters->release();
    fileFilters->release();
}

CmObject* UConverter::clone() const
{
    return new UConverter(*this);
}

UConverter* UConverter::instance()
{
    // Made on first use so that filters registered by other units' start-up
    // code never meet an unbuilt registry; released at exit.
    static const std::unique_ptr<UConverter, void (*)(UConverter*)> global(new UConverter,
                                                                          [](UConverter* c) { c->release(); });
    return global.get();
}

// Hands the filter over to the owning list. Null is ignored, but a filter that is already listed
// is not detected, so add each one once.
void UConverter::addConverter(UObjectFilter* filter)
{
    if (filter)
        converters->append(filter);
}

bool UConverter::removeConverter(UObjectFilter* filter)
{
    return filter && converters->remove(filter);
}

// The iterator is a new object for the caller to delete; the walks in this class hold theirs in a
// unique_ptr for that reason.
CmIterator* UConverter::newConverterIterator() const
{
    return converters->newIterator();
}

// Both pointers must be non-null, which findConverter and convert see to for the object. The class
// tests come first, so canConvert is asked only about an object of the filter's source class.
bool UConverter::qualifies(UObjectFilter* filter, CmObject* object, const char* targetClass) const
{
    if (!object->isA(filter->getSourceClass().text()))
        return false;
    // The target class is looked up by name so that its ancestry can be tested: a filter that
    // produces a class derived from targetClass qualifies as well. If the registry is absent or
    // does not know the name, the filter is passed over.
    const FClass* target = FClassRegistry::instance() ? FClassRegistry::instance()->findClass(filter->getTargetClass().text())
                                                      : nullptr;
    return target && target->isKindOf(targetClass) && filter->canConvert(object);
}

UObjectFilter* UConverter::findConverter(CmObject* object, const char* targetClass) const
{
    if (!object || !targetClass)
        return nullptr;
    const std::unique_ptr<CmIterator> walk(converters->newIterator());
    while (!walk->isDone()) {
        auto* filter = static_cast<UObjectFilter*>(walk->next());
        if (qualifies(filter, object, targetClass))
            return filter;
    }
    return nullptr;
}

bool UConverter::canConvert(CmObject* object, const char* targetClass) const
{
    return findConverter(object, targetClass) != nullptr;
}

// Repeats the walk of findConverter instead of calling it, because it must be able to go on after
// a filter that returns null. A true result from canConvert is thus no promise that this method
// gives an object.
CmObject* UConverter::convert(CmObject* object, const char* targetClass) const
{
    if (!object || !targetClass)
        return nullptr;
    const std::unique_ptr<CmIterator> walk(converters->newIterator());
    while (!walk->isDone()) {
        auto* filter = static_cast<UObjectFilter*>(walk->next());
        if (!qualifies(filter, object, targetClass))
            continue;
        // A filter that passes the test but gives nothing leaves the turn to
        // the next one.
        if (CmObject* result = filter->convert(object))
            return result;
    }
    return nullptr;
}

// ---- file filters ------------------------------------------------------------------------------

void UConverter::addFileFilter(UFileFilter* filter)
{
    if (filter)
        fileFilters->append(filter);
}

bool UConverter::removeFileFilter(UFileFilter* filter)
{
    return filter && fileFilters->remove(filter);
}

CmIterator* UConverter::newFileFilterIterator() const
{
    return fileFilters->newIterator();
}

UFileFilter* UConverter::findFileFilter(const char* className, const FFileType* fileType) const
{
    // A null argument means that this condition is not tested. With both null the first filter in
    // the list would match, so that case is refused.
    if (!className && !fileType)
        return nullptr;
    const std::unique_ptr<CmIterator> walk(fileFilters->newIterator());
    while (!walk->isDone()) {
        auto* filter = static_cast<UFileFilter*>(walk->next());
        // Class names are compared as text, so a filter registered for a base class is not found
        // under the name of a derived one.
        if (className && filter->getHandledClassName().compare(className) != 0)
            continue;
        if (fileType && !(filter->getFileType() == *fileType))
            continue;
        return filter;
    }
    return nullptr;
}

UFileFilter* UConverter::findFileFilterFor(CmObject* object, const FFileType* fileType) const
{
    if (!object && !fileType)
        return nullptr;
    const std::unique_ptr<CmIterator> walk(fileFilters->newIterator());
    while (!walk->isDone()) {
        auto* filter = static_cast<UFileFilter*>(walk->next());
        // Here the filter itself judges the object through accepts, in place of the name
        // comparison in findFileFilter.
        if (object && !filter->accepts(object))
            continue;
        if (fileType && !(filter->getFileType() == *fileType))
            continue;
        return filter;
    }
    return nullptr;
}

bool UConverter::canReadOrWrite(bool read, CmObject* object, const FFileType* fileType) const
{
    // The first match decides alone: if it lacks the wanted direction, the result is false even
    // when a later filter has it.
    UFileFilter* filter = findFileFilterFor(object, fileType);
    return filter && (read ? filter->canRead() : filter->canWrite());
}

bool UConverter::canExport(CmObject* object, const FFileType* fileType) const
{
    UFileFilter* filter = findFileFilterFor(object, fileType);
    return filter && filter->canWrite();
}

bool UConverter::exportObject(CmObject* object, FStream* stream) const
{
    if (!stream)
        return false;
    UFileFilter* filter = findFileFilterFor(object, &stream->getFileType());
    if (!filter || !filter->canWrite())
        return false;
    // The filter is shared by all users of the registry, so the stream is attached just for this
    // write and detached whether or not it succeeds.
    filter->setStream(stream);
    const bool written = filter->write(object);
    filter->setStream(nullptr);
    return written;
}

CmObject* UConverter::importObject(FStream* stream, const char* className) const
{
    if (!stream || !className)
        return nullptr;
    UFileFilter* filter = findFileFilter(className, &stream->getFileType());
    FClassRegistry* registry = FClassRegistry::instance();
    // The object is made before the filter is tested, so a class the registry cannot create ends
    // the import here, with the stream unread.
    CmObject* object = registry ? registry->createInstance(className) : nullptr;
    if (!object)
        return nullptr;
    if (filter && filter->canRead()) {
        filter->setStream(stream);
        const bool read = filter->read(object);
        filter->setStream(nullptr);
        // On success the new reference passes to the caller, who has to release it.
        if (read)
            return object;
    }
    // Reached when no filter fits, when it cannot read or when reading fails; the half-filled
    // object is dropped so that the caller gets either a complete one or null.
    object->release();
    return nullptr;
}

CmLinkedList* UConverter::getExportFileTypes(CmObject* object) const
{
    if (!object)
        return nullptr;
    CmLinkedList* types = nullptr;
    const std::unique_ptr<CmIterator> walk(fileFilters->newIterator());
    while (!walk->isDone()) {
        auto* filter = static_cast<UFileFilter*>(walk->next());
        // Uses isKindOf, so filters for base classes of the object count too, unlike the exact
        // name test in findFileFilter.
        if (!filter->canWrite() || !object->isKindOf(filter->getHandledClassName().text()))
            continue;
        // Two filters may write the same file type; the inner walk keeps it from being listed
        // twice.
        bool known = false;
        if (types) {
            const std::unique_ptr<CmIterator> listed(types->newIterator());
            while (!listed->isDone() && !known)
                known = *static_cast<FFileType*>(listed->next()) == filter->getFileType();
        }
        if (known)
            continue;
        // The list is made at the first hit, so a null result means that there is no type to offer
        // and an empty list is not returned. The caller receives the list.
        if (!types) {
            types = new CmLinkedList;
            types->setOwnership(CmContainer::kOwned);
        }
        // Adds a copy because the list deletes its elements, while the original type belongs to
        // the filter.
        types->append(new FFileType(filter->getFileType()));
    }
    return types;
}

bool UConverter::canImportOrExport(bool import, const char* className, const FFileType* fileType) const
{
    // A file filter that handles className itself settles the question before the converters are
    // walked.
    if (UFileFilter* filter = findFileFilter(className, fileType))
        if (import ? filter->canRead() : filter->canWrite())
            return true;
    FClassRegistry* registry = FClassRegistry::instance();
    const std::unique_ptr<CmIterator> walk(converters->newIterator());
    while (!walk->isDone()) {
        auto* converter = static_cast<UObjectFilter*>(walk->next());
        if (import) {
            if (!className || converter->getSourceClass().compare(className) != 0)
                continue;
            UFileFilter* filter = findFileFilter(converter->getTargetClass().text(), fileType);
            if (filter && filter->canRead())
                return true;
        } else {
            const FClass* target = registry ? registry->findClass(converter->getTargetClass().text()) : nullptr;
            if (!target || !className || !target->isKindOf(className))
                continue;
            UFileFilter* filter = findFileFilter(converter->getSourceClass().text(), fileType);
            if (filter && filter->canWrite())
                return true;
        }
    }
    return false;
}

// Tests capability alone: no stream is opened and no object is created. Note that the arguments
// are in the opposite order to those of the helper.
bool UConverter::canImport(const FFileType* fileType, const char* className) const
{
    return canImportOrExport(true, className, fileType);
}
