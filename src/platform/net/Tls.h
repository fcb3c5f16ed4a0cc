#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// Client-side TLS over a connected stream socket. The peer's certificate
// must chain to a trusted authority and name the host asked for; otherwise
// the session is refused. The trusted authorities are the system's, unless
// setTlsTrustFile names a PEM file to trust instead (tests do that with their
// own authority). A session is used by one thread at a time; another thread
// may shut the socket down under it, which makes a blocked read fail.
struct TlsSession;

// Replaces the trusted authorities by those of the PEM file, for sessions
// started afterwards; null or empty: the system's again.
void setTlsTrustFile(const char* pemPath);

// Handshakes on the descriptor (which stays the caller's) and verifies the
// peer for the host name (or dotted address). Null when refused or failed.
TlsSession* startTlsClient(int32 descriptor, const char* hostName);
// Bytes moved (0: the peer closed), -1 on failure.
int64 tlsRead(TlsSession* session, void* buffer, int64 size);
int64 tlsWrite(TlsSession* session, const void* data, int64 size);
// Sends the closing alert when the connection still stands, then frees.
void endTls(TlsSession* session, bool notifyPeer);

}  // namespace tw::platform
