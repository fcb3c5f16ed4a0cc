#include "io/NUrlMsgHandler.h"

#include "core/FInitializer.h"
#include "io/FUrl.h"
#include "io/NSocket.h"
#include "io/NStream.h"

CM_REGISTER_CLASS(NUrlMsgHandler, FUrlHandler, 0);

namespace {

const FInitializer messageSchemeRegistration(
    [] { return UrlMetaHandler::registerScheme("stmp", NUrlMsgHandler::kDefaultPort, NUrlMsgHandler::create); },
    "NUrlMsgHandler", nullptr);

}  // namespace

NUrlMsgHandler::NUrlMsgHandler() : FUrlHandler(nullptr) {}

NUrlMsgHandler::NUrlMsgHandler(FUrl* servedUrl) : FUrlHandler(servedUrl), netStream(new NStream) {}

NUrlMsgHandler::NUrlMsgHandler(const NUrlMsgHandler& other) : FUrlHandler(other), netStream(other.netStream)
{
    if (netStream)
        netStream->addRef();
}

NUrlMsgHandler::~NUrlMsgHandler()
{
    if (netStream)
        netStream->release();
}

CmObject* NUrlMsgHandler::clone() const
{
    return new NUrlMsgHandler(*this);
}

FUrlHandler* NUrlMsgHandler::create(FUrl* forUrl)
{
    return new NUrlMsgHandler(forUrl);
}

bool NUrlMsgHandler::open()
{
    if (!url || !netStream)
        return false;
    if (url->getPort() == 0 && url->setDefaultPort())
        url->updatePath();
    const uint16 port = url->getPort() != 0 ? url->getPort() : kDefaultPort;
    // A peer that never answers must not hold a sending thread for good.
    netStream->setTimeout(kTimeout);
    return netStream->connect(url->getHost().text(), port, NSocket::kProtocolTcp);
}

bool NUrlMsgHandler::close()
{
    return netStream ? netStream->closeSocket() : false;
}

void NUrlMsgHandler::abort() {}

FStream* NUrlMsgHandler::getStream() const
{
    return netStream;
}

int64 NUrlMsgHandler::getContentLength()
{
    return 0;
}
