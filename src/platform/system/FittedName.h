#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tw::platform {

// A name made to fit a length in bytes (a client's name on a sound server,
// a file name in a socket's path): `text` as it is when it has at most
// `longest` bytes; else cut, never inside a UTF-8 character, and ended by
// '~' and four hex digits of a fixed hash of `whole` (the name the caller
// made `text` of), so that names alike up to the cut still give names of
// their own, each the same at every start. Empty when `longest` cannot hold
// that ending (kFittedNameEnding bytes).
inline constexpr std::size_t kFittedNameEnding = 5;
std::string fittedName(std::string_view text, std::size_t longest, std::string_view whole);

}  // namespace tw::platform
