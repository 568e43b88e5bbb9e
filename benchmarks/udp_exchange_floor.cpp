// The floor that a device update over loopback is compared with: the same datagrams exchanged
// stop-and-wait between two processes on 127.0.0.1 by plain sockets, and nothing else. For
// each image given by its size, the requests of one operation of the boot protocol with read-back
// (hello, begin, one write per 1024 bytes, end, one read per 1024 bytes, end of the session),
// each of the size the uploader sends; the answering process replies with a datagram of the
// size the device answers with. No file, no check, no progress, no allocation per datagram.
// Prints the requests exchanged, the bytes carried (with and without the IP, UDP and Ethernet
// framing) and the wall time from the first request to the last reply.
// Usage: udp_exchange_floor SIZE...   (bytes of each image written and read back)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The protocol's header and trailer around every datagram's data, its largest data, and what
// a frame on Ethernet adds to a UDP payload: UDP 8 and IPv4 20 bytes, Ethernet header 14, frame
// check 4, preamble 8 and the gap between frames 12.
constexpr std::size_t kEnvelope = 24 + 4;
constexpr std::size_t kMaxData = 1024;
constexpr std::size_t kHello = 36; // the identity text of a hello's reply
constexpr std::size_t kFraming = 8 + 20 + 14 + 4 + 8 + 12;
constexpr std::size_t kSmallestFrame = 64 + 8 + 12; // payload padded to the Ethernet minimum

struct Datagrams {
    std::size_t request;
    std::size_t reply;
};

std::vector<Datagrams> Operation(std::size_t image) {
    std::vector<Datagrams> list;
    list.push_back({kEnvelope, kEnvelope + kHello});
    list.push_back({kEnvelope + 4, kEnvelope}); // begin: the image's length
    for (std::size_t done = 0; done < image; done += kMaxData)
        list.push_back({kEnvelope + std::min(kMaxData, image - done), kEnvelope});
    list.push_back({kEnvelope + 8, kEnvelope + 8}); // end: length and CRC-32, echoed
    for (std::size_t done = 0; done < image; done += kMaxData)
        list.push_back({kEnvelope + 2, kEnvelope + std::min(kMaxData, image - done)});
    list.push_back({kEnvelope, kEnvelope}); // end of the session
    return list;
}

std::size_t Wire_Bytes(std::size_t payload) {
    return std::max(payload + kFraming, kSmallestFrame);
}

int Socket_On_Loopback(sockaddr_in &address) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
        std::perror("udp_exchange_floor: socket");
        std::exit(1);
    }
    return fd;
}

// The answering process: each request's first four bytes give the size of its reply; a
// request of four bytes ends it.
[[noreturn]] void Answer(int fd) {
    static char buffer[65536];
    for (;;) {
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t got =
            ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &size);
        if (got < 4)
            continue;
        std::uint32_t reply = 0;
        std::memcpy(&reply, buffer, 4);
        if (got == 4)
            std::_Exit(0);
        ::sendto(fd, buffer, reply, 0, reinterpret_cast<sockaddr *>(&from), size);
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: udp_exchange_floor SIZE...\n");
        return 2;
    }
    std::vector<Datagrams> exchange;
    for (int i = 1; i < argc; ++i) {
        const std::vector<Datagrams> operation = Operation(std::strtoul(argv[i], nullptr, 10));
        exchange.insert(exchange.end(), operation.begin(), operation.end());
    }

    sockaddr_in server{};
    const int server_fd = Socket_On_Loopback(server);
    const pid_t child = ::fork();
    if (child == 0)
        Answer(server_fd);
    ::close(server_fd);
    sockaddr_in client{};
    const int fd = Socket_On_Loopback(client);

    static char buffer[65536];
    std::size_t payload = 0;
    std::size_t wire = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const Datagrams &datagrams : exchange) {
        const auto reply = static_cast<std::uint32_t>(datagrams.reply);
        std::memcpy(buffer, &reply, 4);
        if (::sendto(fd, buffer, datagrams.request, 0, reinterpret_cast<sockaddr *>(&server),
                     sizeof server) < 0 ||
            ::recv(fd, buffer, sizeof buffer, 0) < 0) {
            std::perror("udp_exchange_floor: exchange");
            return 1;
        }
        payload += datagrams.request + datagrams.reply;
        wire += Wire_Bytes(datagrams.request) + Wire_Bytes(datagrams.reply);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ::sendto(fd, buffer, 4, 0, reinterpret_cast<sockaddr *>(&server), sizeof server);
    ::waitpid(child, nullptr, 0);
    std::printf("requests %zu\npayload_bytes %zu\nwire_bytes %zu\nelapsed_us %lld\n",
                exchange.size(), payload, wire,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()));
    return 0;
}
