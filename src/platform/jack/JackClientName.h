#pragma once
#include <string>

namespace tw::platform {

// The name a JACK client of ours opens under, for the name it is given (the
// bundle's, say): the same, unless the server cannot take it as it is. A
// full port name is the client's name, ':' and the port's, and patchbays
// (and jack_connect) read the client from the text before the first ':', so
// each ':' becomes '_'. A name longer than the server can still make unique
// ("-01" when another process has it) is cut by fittedName: names alike up
// to the cut (a bundle's audio client and its MIDI client, two bundles whose
// names begin alike) still give clients of their own, under the same names
// at every start, and a second player of the bundle gets clients of its own.
std::string jackClientName(const std::string& wanted);

}  // namespace tw::platform
