// A listening socket on 127.0.0.1 for probe tests, and a port that refuses.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/net_probe.h"

namespace testing_app {

class TcpListener {
 public:
  // backlog 0 holds one connection that nobody accepts; later attempts go unanswered.
  explicit TcpListener(int backlog = 16) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, backlog);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL, 0) | O_NONBLOCK);
  }
  ~TcpListener() { ::close(fd_); }
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  int port() const { return port_; }
  int fd() const { return fd_; }
  // Accepts what has connected so far; returns how many, and whether any of them
  // sent a byte before closing.
  int acceptAll(bool* sentData = nullptr) {
    int n = 0;
    for (;;) {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) break;
      ++n;
      char b;
      if (sentData && ::recv(c, &b, 1, MSG_DONTWAIT) > 0) *sentData = true;
      ::close(c);
    }
    return n;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A host that completes a connection only after a delay. The kernel answers a
// connect from the listen queue by itself, so the queue (room for one) is full from
// the start and the kernel drops the caller's SYN; after the delay a thread takes the
// queued connection, and the caller's next SYN (sent again after about a second) is
// answered.
class SlowHost {
 public:
  explicit SlowHost(int delayMs) : listener_(0) {
    filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(listener_.port()));
    ::connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    thread_ = std::thread([this, delayMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      while (!stop_) {
        listener_.acceptAll();
        pollfd p{listener_.fd(), POLLIN, 0};
        ::poll(&p, 1, 20);
      }
    });
  }
  ~SlowHost() {
    stop_ = true;
    thread_.join();
    ::close(filler_);
  }
  SlowHost(const SlowHost&) = delete;
  SlowHost& operator=(const SlowHost&) = delete;

  int port() const { return listener_.port(); }

 private:
  TcpListener listener_;
  int filler_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// 127.0.0.1:port as a resolver hands it to the probe.
inline eng::SocketAddress loopbackAddress(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  eng::SocketAddress out;
  std::memcpy(&out.storage, &a, sizeof a);
  out.length = sizeof a;
  return out;
}

// A loopback port that refuses every connection: this process holds it bound and
// never listens on it, so no other program can take it meanwhile (a fixed port
// such as 9 may have a service on it, and one bound and let go may be handed out
// again).
inline int closedPort() {
  static const int port = [] {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);  // fd stays open for the life of the process
  }();
  return port;
}

}  // namespace testing_app
