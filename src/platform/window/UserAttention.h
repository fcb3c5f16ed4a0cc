#pragma once
#include <cstdint>

namespace tw::platform {

// The application asks for the user's attention (its icon in the task bar
// or dock marked) while it is in the background, and ends the request. The
// headless backend records the requests; a display server shows them.
void requestUserAttention(bool on);
// True while a request is up.
bool isUserAttentionRequested();
// Requests made since start (or since resetUserAttention).
uint32_t countUserAttentionRequests();
void resetUserAttention();

}  // namespace tw::platform
