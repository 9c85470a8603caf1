#pragma once
// A case that talks to a server started on its own thread through sockets of the case's thread: the case's
// sockets are served while it waits for what the server does, never for a fixed time.

#include <functional>

namespace ServerThreadEvents {

// Lets the server thread's answers reach the sockets of this thread until `met`, for at most `seconds`; whether
// it was met.
bool serveUntil(const std::function<bool()>& met, double seconds = 5.0);

}  // namespace ServerThreadEvents
