#pragma once

namespace tw::platform {

// Hands a URL (a web address or a "mailto:" address) to the desktop's
// default handler and returns at once, without waiting for the handler. The
// URL is passed as one argument to the handler program, never through a
// shell, so no character of it can change what runs. False when the URL is
// null or empty, begins with '-' (it would read as an option) or the
// handler cannot be started. Any thread.
bool openUrlWithDefaultHandler(const char* url);

}  // namespace tw::platform
