// Connectivity probe: can a TCP connection to host:port be opened?
#pragma once

#include <string>

namespace eng {

// The probe blocks the event loop on purpose, but never longer than this: a host
// that drops packets would otherwise hold the game for the system's connect limit.
inline constexpr int kProbeTimeoutMs = 3000;

// Opens a TCP connection and closes it at once without sending anything. True when
// the name was found and the connection opened, both within the time-out.
bool probeTcp(const std::string& host, int port, int timeoutMs = kProbeTimeoutMs);

// Splits "HOST:PORT"; false when the port is missing or not 1..65535.
bool parseHostPort(const std::string& text, std::string& host, int& port);

}  // namespace eng
