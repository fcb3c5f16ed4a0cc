/*
 * Keeps the stream reference that URL handlers share and maps scheme names to handler factories. A
 * concrete handler puts its connection in through setStream, which does the counting, and the
 * destructor gives it back. Schemes arrive through registerScheme; findScheme then looks one up,
 * and createHandler on the entry found calls its factory.
 */
#include "io/FUrlHandler.h"

#include <memory>

#include "containers/CmLinkedList.h"
#include "io/FStream.h"

CM_REGISTER_ABSTRACT_CLASS(FUrlHandler, CmObject, 0);
CM_REGISTER_CLASS(UrlMetaHandler, CmObject, 0);

namespace {

// The scheme registry: made on first use (registrations run from other
// units' initialisers), owning its entries, destroyed with them at exit.
CmLinkedList& registry()
{
    static CmLinkedList* const list = [] {
        auto* made = new CmLinkedList;
        made->setOwnership(CmContainer::kOwned);
        return made;
    }();
    static const std::unique_ptr<CmLinkedList, void (*)(CmLinkedList*)> owner(list,
                                                                               [](CmLinkedList* l) { l->release(); });
    return *list;
}

}  // namespace

// ---- FUrlHandler ----------------------------------------------------------------------

FUrlHandler::FUrlHandler(FUrl* servedUrl) : url(servedUrl) {}

FUrlHandler::FUrlHandler(const FUrlHandler& other) : CmObject(other), url(other.url)
{
    // The stream member is still null here, so this only adds a reference: both handlers then
    // share one stream and each releases it once.
    setStream(other.stream);
}

FUrlHandler::~FUrlHandler()
{
    setStream(nullptr);
}

void FUrlHandler::abort() {}

FStream* FUrlHandler::getStream() const
{
    return stream;
}

int64 FUrlHandler::getContentLength()
{
    return 0;
}

void FUrlHandler::setStream(FStream* newStream)
{
    // The new stream is counted before the old one is released, so setting the stream already held
    // cannot drop its last reference in between.
    if (newStream)
        newStream->addRef();
    if (stream)
        stream->release();
    stream = newStream;
}

// ---- UrlMetaHandler -------------------------------------------------------------------

UrlMetaHandler::UrlMetaHandler() = default;

UrlMetaHandler::UrlMetaHandler(const char* schemeName, int32 port, FUrlHandlerFactory createHandler)
    : scheme(schemeName ? schemeName : ""), defaultPort(port), factory(createHandler)
{
}

CmObject* UrlMetaHandler::clone() const
{
    return new UrlMetaHandler(*this);
}

bool UrlMetaHandler::registerScheme(const char* schemeName, int32 port, FUrlHandlerFactory createHandler)
{
    registry().append(new UrlMetaHandler(schemeName, port, createHandler));
    return true;
}

const UrlMetaHandler* UrlMetaHandler::findScheme(const FString& schemeName, const UrlMetaHandler* after)
{
    const std::unique_ptr<CmIterator> walk(registry().newIterator());
    // With entries http, ftp, http and after at the first, the skip ends just past it and the
    // third is returned. An entry that is not in the list uses up the walk, giving null.
    if (after) {
        // Skip up to and including the entry the caller stopped at.
        while (!walk->isDone() && walk->next() != after) {
        }
    }
    while (!walk->isDone()) {
        const auto* entry = static_cast<const UrlMetaHandler*>(walk->next());
        if (entry->scheme == schemeName)
            return entry;
    }
    return nullptr;
}

FUrlHandler* UrlMetaHandler::createHandler(FUrl* forUrl) const
{
    return factory ? factory(forUrl) : nullptr;
}
