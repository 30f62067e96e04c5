// A display server that accepts connections and never answers: it listens
// on the address it is given and holds every connection open, reading and
// writing nothing, until it is ended. Prints "ready" once it listens; exits
// with status 1 when it cannot listen there (the address is taken).
//   mute_server unix PATH | abstract NAME | tcp PORT (on 127.0.0.1)
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s unix PATH | abstract NAME | tcp PORT\n", argv[0]);
    return 2;
  }
  const std::string kind = argv[1];
  const std::string where = argv[2];
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (kind == "tcp") {
    auto* address = reinterpret_cast<sockaddr_in*>(&storage);
    address->sin_family = AF_INET;
    address->sin_port = htons(static_cast<std::uint16_t>(std::atoi(where.c_str())));
    address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    length = sizeof *address;
  } else {
    auto* address = reinterpret_cast<sockaddr_un*>(&storage);
    address->sun_family = AF_UNIX;
    const std::size_t offset = kind == "abstract" ? 1 : 0;
    if (where.size() + offset >= sizeof address->sun_path) return 2;
    std::memcpy(address->sun_path + offset, where.data(), where.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + where.size() + (offset ? 0 : 1));
  }
  const int listener = socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  if (kind == "tcp") setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&storage), length) != 0 || listen(listener, 16) != 0) {
    std::perror("mute_server");
    return 1;
  }
  std::puts("ready");
  std::fflush(stdout);
  std::vector<int> held;
  for (;;) {
    const int connection = accept(listener, nullptr, nullptr);
    if (connection >= 0) held.push_back(connection);
  }
}
