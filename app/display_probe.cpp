#include "display_probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace buyqv8 {
namespace {

using Clock = std::chrono::steady_clock;

class Socket {
 public:
  explicit Socket(int fd) : m_fd(fd) {}
  ~Socket() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int Fd() const { return m_fd; }

 private:
  int m_fd;
};

// Waits for `events` on `fd` until `deadline`: false when the time is up.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd watched{fd, events, 0};
    const int ready = ::poll(&watched, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) return true;  // the next call on the socket says what is wrong
  }
}

// Connects to `address` without blocking, sends `greeting` and waits for
// any reply until `deadline`.
DisplayAnswer Converse(const sockaddr* address, socklen_t length, std::span<const std::byte> greeting,
                       Clock::time_point deadline) {
  const Socket socket(::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (socket.Fd() < 0) return DisplayAnswer::NotReached;
  if (::connect(socket.Fd(), address, length) != 0) {
    // A TCP connection under way, or a local server whose queue of
    // connections is full because it accepts none.
    if (errno != EINPROGRESS && errno != EAGAIN) return DisplayAnswer::NotReached;
    if (!WaitFor(socket.Fd(), POLLOUT, deadline)) return DisplayAnswer::Mute;
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(socket.Fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
      return DisplayAnswer::NotReached;
    }
  }
  if (::send(socket.Fd(), greeting.data(), greeting.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(greeting.size())) {
    return DisplayAnswer::NotReached;
  }
  return WaitFor(socket.Fd(), POLLIN, deadline) ? DisplayAnswer::Answered : DisplayAnswer::Mute;
}

DisplayAnswer ConverseLocal(const std::string& path, bool abstract, std::span<const std::byte> greeting,
                            Clock::time_point deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An abstract name starts with a zero byte and is not terminated.
  const std::size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return DisplayAnswer::Unaddressable;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
  return Converse(reinterpret_cast<const sockaddr*>(&address), length, greeting, deadline);
}

DisplayAnswer ConverseTcp(const std::string& host, int family, int port, std::span<const std::byte> greeting,
                          Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_family = family;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return DisplayAnswer::NotReached;
  DisplayAnswer answer = DisplayAnswer::NotReached;
  for (const addrinfo* a = found; a != nullptr && answer == DisplayAnswer::NotReached; a = a->ai_next) {
    answer = Converse(a->ai_addr, a->ai_addrlen, greeting, deadline);
  }
  ::freeaddrinfo(found);
  return answer;
}

struct X11Address {
  std::string protocol;
  std::string host;
  int number = 0;
};

// As xcb reads DISPLAY; nothing for the forms it reads otherwise (a path,
// DECnet), which are left to Qt.
std::optional<X11Address> ReadX11Address(const QByteArray& display) {
  std::string name = display.toStdString();
  if (name.empty() || name.front() == '/') return std::nullopt;
  X11Address address;
  if (const std::size_t slash = name.rfind('/'); slash != std::string::npos) {
    address.protocol = name.substr(0, slash);
    name.erase(0, slash + 1);
  }
  const std::size_t colon = name.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  address.host = name.substr(0, colon);
  if (!address.host.empty() && address.host.back() == ':') return std::nullopt;
  std::size_t end = colon + 1;
  while (end < name.size() && end - colon <= 5 && name[end] >= '0' && name[end] <= '9') {
    address.number = address.number * 10 + (name[end] - '0');
    ++end;
  }
  if (end == colon + 1 || address.number > 65535 - 6000 || (end < name.size() && name[end] != '.')) return std::nullopt;
  return address;
}

}  // namespace

DisplayAnswer AskX11Display(const QByteArray& display, std::chrono::milliseconds timeout) {
  const std::optional<X11Address> address = ReadX11Address(display);
  if (!address) return DisplayAnswer::NotReached;
  const Clock::time_point deadline = Clock::now() + timeout;
  // The start of X's connection setup: byte order, protocol 11.0, no
  // authorization. Any server replies at once, if only to refuse.
  struct {
    std::uint8_t byteOrder = std::endian::native == std::endian::little ? 'l' : 'B';
    std::uint8_t unused = 0;
    std::uint16_t major = 11;
    std::uint16_t minor = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t dataLength = 0;
    std::uint16_t pad = 0;
  } const setup;
  static_assert(sizeof setup == 12);
  const auto greeting = std::as_bytes(std::span(&setup, 1));
  const int port = 6000 + address->number;

  const std::string& protocol = address->protocol;
  const std::string& host = address->host;
  if (protocol != "unix" && !host.empty() && host != "unix") {
    if (!protocol.empty() && protocol != "tcp" && protocol != "inet" && protocol != "inet6") {
      return DisplayAnswer::NotReached;
    }
    const int family = protocol == "inet" ? AF_INET : protocol == "inet6" ? AF_INET6 : AF_UNSPEC;
    return ConverseTcp(host, family, port, greeting, deadline);
  }
  if (!protocol.empty() && protocol != "unix") return DisplayAnswer::NotReached;
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(address->number);
  for (const bool abstract : {true, false}) {
    const DisplayAnswer answer = ConverseLocal(path, abstract, greeting, deadline);
    if (answer == DisplayAnswer::Answered || answer == DisplayAnswer::Mute) return answer;
  }
  // Like xcb, a plain ":N" with no local socket is tried over TCP.
  if (protocol.empty() && host.empty()) return ConverseTcp("localhost", AF_UNSPEC, port, greeting, deadline);
  return DisplayAnswer::NotReached;
}

DisplayAnswer AskWaylandDisplay(const QByteArray& name, const QByteArray& runtimeDir,
                                std::chrono::milliseconds timeout) {
  const std::string socket = name.isEmpty() ? std::string("wayland-0") : name.toStdString();
  std::string path;
  if (socket.front() == '/') {
    path = socket;
  } else if (!runtimeDir.isEmpty()) {
    path = runtimeDir.toStdString() + '/' + socket;
  } else {
    return DisplayAnswer::NotReached;
  }
  // wl_display.sync (object 1, request 0, 12 bytes) with the new callback
  // object 2: the compositor answers with the callback's done event.
  const std::array<std::uint32_t, 3> sync{1, 12u << 16, 2};
  return ConverseLocal(path, false, std::as_bytes(std::span(sync)), Clock::now() + timeout);
}

}  // namespace buyqv8
