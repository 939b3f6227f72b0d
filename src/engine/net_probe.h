// Connectivity probe: can a TCP connection to host:port be opened?
#pragma once

#include <sys/socket.h>

#include <functional>
#include <string>
#include <vector>

namespace eng {

// The probe blocks the event loop on purpose, but never longer than this: a host
// that drops packets would otherwise hold the game for the system's connect limit.
inline constexpr int kProbeTimeoutMs = 3000;

// One address to connect to, as connect() takes it.
struct SocketAddress {
  sockaddr_storage storage{};
  socklen_t length = 0;
};

// The addresses host:port stands for, in the order to try them; none when the name
// is not found. Tests hand in their own, so that no lookup leaves the machine. It
// runs on a thread of its own and may outlast a probe that timed out.
using Resolver = std::function<std::vector<SocketAddress>(const std::string& host, int port)>;

// The system's name lookup.
std::vector<SocketAddress> systemLookup(const std::string& host, int port);

// Opens a TCP connection and closes it at once without sending anything. True when
// the name was found and the connection opened, both within the time-out. An empty
// resolver means the system's lookup.
bool probeTcp(const std::string& host, int port, int timeoutMs = kProbeTimeoutMs,
              const Resolver& resolve = {});

// Splits "HOST:PORT"; false when the port is missing or not 1..65535.
bool parseHostPort(const std::string& text, std::string& host, int& port);

}  // namespace eng
