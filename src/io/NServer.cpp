/*
 * Carries one stream socket, created in the constructor, through bind, listen, accept and close,
 * while the state follows each step. Listening is refused once the socket is closed. The host name
 * and address come from one shared lookup, run when either is first asked for.
 */
#include "io/NServer.h"

#include "io/NStream.h"
#include "platform/net/HostNames.h"

CM_REGISTER_CLASS(NServer, CmObject, 0);

NServer::NServer() : NServer(0, NSocket::kProtocolTcp) {}

NServer::NServer(uint16 onPort, int32 withProtocol) : port(onPort), protocol(withProtocol)
{
    socket.create(NSocket::kFamilyInet, NSocket::kTypeStream, protocol);
}

NServer::~NServer()
{
    close();
}

CmObject* NServer::clone() const
{
    // A listening socket cannot be shared: the copy is a new, unbound server.
    auto* copy = new NServer(port, protocol);
    copy->bindAddress = bindAddress;
    return copy;
}

bool NServer::listen(int32 backlog)
{
    if (!socket.hasDescriptor() || socket.isClosed())
        return false;
    state = kBinding;
    if (!socket.bind(bindAddress, port) || !socket.listen(backlog)) {
        close();
        return false;
    }
    state = kListening;
    return true;
}

NStream* NServer::accept()
{
    NSocket* accepted = socket.accept(nullptr, nullptr, false);
    if (!accepted)
        return nullptr;
    auto* stream = new NStream(accepted);
    accepted->release();
    return stream;
}

void NServer::close()
{
    socket.close();
    state = kClosed;
}

uint16 NServer::getPort()
{
    uint32 address = 0;
    uint16 local = 0;
    // Replaces the requested port, with 0 on failure, and clone passes the result on: made with 0
    // and bound to 50000, a server yields copies that ask for 50000.
    port = socket.getLocalAddress(address, local) == 0 ? local : 0;
    return port;
}

void NServer::fillNames()
{
    hostName = "";
    address = "";
    uint32 local = 0;
    uint16 localPort = 0;
    if (socket.getLocalAddress(local, localPort) != 0)
        return;
    char name[1025];
    if (!tw::platform::reverseLookup(local, name, sizeof name))
        return;
    // Resolved forward from the name, so it may differ from the socket's own local address.
    uint32 first = 0;
    if (!tw::platform::resolveHostName(name, first))
        return;
    char text[16];
    tw::platform::formatDottedAddress(first, text, sizeof text);
    // Set only after both lookups succeed; a failure leaves both empty, so the next getter call
    // tries again.
    hostName = name;
    address = text;
}

const FString& NServer::getHostName()
{
    if (hostName.isEmpty())
        fillNames();
    return hostName;
}

const FString& NServer::getAddress()
{
    if (address.isEmpty())
        fillNames();
    return address;
}
