#pragma once
// Questions the JACK backends put to the server through a short-lived client
// of their own, for the times their own client cannot be trusted to answer:
// after its shutdown callback came, or while it hears no cycle.
#include <string>

namespace tw::platform {

// Whether a server answers and still has the client of that name: by its
// UUID, or by a port of its that the server lists. A server started again
// does not know the clients of the one before; PipeWire's libjack calls a
// client's shutdown callback when one of its requests failed (a connection
// to a port that left at that moment), while server and client go on.
bool jackServerKnowsClient(const char* probeName, const std::string& clientName);

// Whether a server answers at all.
bool jackServerAnswers(const char* probeName);

}  // namespace tw::platform
