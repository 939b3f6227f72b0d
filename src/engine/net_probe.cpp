// Blocking TCP connect with a time-out, on POSIX sockets.
#include "net_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "numbers.h"

namespace eng {

namespace {

// Closes the descriptor whatever way the probe leaves.
struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
};

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative time-out as waiting without end. Part of a
// millisecond counts as 0.
int msLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// What the lookup found, shared by the probe and the thread that looks it up.
struct Lookup {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::vector<SocketAddress> found;
};

// Name lookup has no time-out of its own, so it runs aside and the probe stops
// waiting for it at the deadline; a late answer is simply dropped.
std::shared_ptr<Lookup> lookUp(Resolver resolve, const std::string& host, int port,
                               Clock::time_point deadline) {
  auto lookup = std::make_shared<Lookup>();
  std::thread([lookup, resolve = std::move(resolve), host, port] {
    auto found = resolve(host, port);
    std::lock_guard lock(lookup->m);
    lookup->found = std::move(found);
    lookup->done = true;
    lookup->cv.notify_all();
  }).detach();
  std::unique_lock lock(lookup->m);
  if (!lookup->cv.wait_until(lock, deadline, [&] { return lookup->done; })) return nullptr;
  return lookup;
}

bool connectOne(const SocketAddress& address, Clock::time_point deadline) {
  Socket s;
  s.fd = ::socket(address.storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s.fd < 0) return false;
  int flags = ::fcntl(s.fd, F_GETFL, 0);
  if (flags < 0 || ::fcntl(s.fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  if (::connect(s.fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0) return true;
  if (errno != EINPROGRESS) return false;
  for (;;) {
    int left = msLeft(deadline);
    if (left <= 0) return false;
    pollfd p{s.fd, POLLOUT, 0};
    int r = ::poll(&p, 1, left);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len) < 0) return false;
    return err == 0;
  }
}

}  // namespace

std::vector<SocketAddress> systemLookup(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0) return {};
  std::vector<SocketAddress> found;
  for (addrinfo* ai = list; ai; ai = ai->ai_next) {
    if (ai->ai_addrlen > sizeof(sockaddr_storage)) continue;
    SocketAddress a;
    std::memcpy(&a.storage, ai->ai_addr, ai->ai_addrlen);
    a.length = ai->ai_addrlen;
    found.push_back(a);
  }
  ::freeaddrinfo(list);
  return found;
}

bool probeTcp(const std::string& host, int port, int timeoutMs, const Resolver& resolve) {
  if (host.empty() || port < 1 || port > 65535) return false;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto lookup = lookUp(resolve ? resolve : Resolver(systemLookup), host, port, deadline);
  if (!lookup) return false;
  for (const SocketAddress& address : lookup->found)
    if (connectOne(address, deadline)) return true;
  return false;
}

bool parseHostPort(const std::string& text, std::string& host, int& port) {
  // The last colon splits the text, so a host may contain colons itself: "::1:80" gives "::1" and
  // 80. On failure host and port stay unchanged.
  auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  auto value = parseWhole(std::string_view(text).substr(colon + 1), 1, 65535);
  if (!value) return false;
  host = text.substr(0, colon);
  port = static_cast<int>(*value);
  return true;
}

}  // namespace eng
