/*
 * Relays UDP datagrams on loopback between uploaders and a device, on its own thread, and applies
 * the drop, duplicate, corrupt and delay faults from LinkFaults to the traffic it forwards. Run
 * polls both sockets, records each request and the uploader address of its session, and queues
 * forwarded datagrams in m_pending through Schedule; Send delivers each queued item once it is
 * due. Replay_Requests queues the recorded requests again in shuffled order, then uses
 * Wait_For_Device's probe to learn when the device has handled them. m_mutex guards all shared
 * state except m_stop, which is atomic.
 */
#include "lossy_proxy.h"

#include "common/little_endian.h"
#include "uploader/protocol.h"

#include <algorithm>
#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gx::test {

namespace {

using Clock = std::chrono::steady_clock;

// Binding to port 0 lets the kernel pick a free port, and getsockname reads that choice back into
// port.
int Open_Loopback_Socket(std::uint16_t &port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<const sockaddr *>(&local), sizeof local);
    socklen_t size = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &size);
    port = ntohs(local.sin_port);
    return fd;
}

// The session a datagram of the boot protocol carries, read without checking it.
std::uint32_t Session_Of(const std::string &datagram) {
    // A datagram shorter than 12 bytes yields session 0, which Run then files and matches like any
    // other session.
    return datagram.size() >= 12 ? Read_U32(datagram, 8) : 0;
}

} // namespace

// The generator is seeded from faults.seed, so the same sequence of datagrams meets the same
// faults. Both sockets are opened before the thread starts, because Run reads the descriptors
// without the lock.
LossyProxy::LossyProxy(std::uint16_t device_port, LinkFaults faults)
    : m_device_port(device_port), m_faults(faults), m_random(faults.seed) {
    m_front = Open_Loopback_Socket(m_port);
    std::uint16_t ignored = 0;
    m_upstream = Open_Loopback_Socket(ignored);
    m_thread = std::thread([this] { Run(); });
}

// Run checks m_stop after each poll, which waits at most 2 ms. Joining before closing keeps the
// thread from polling a closed descriptor.
LossyProxy::~LossyProxy() {
    m_stop = true;
    m_thread.join();
    ::close(m_front);
    ::close(m_upstream);
}

int LossyProxy::Requests_Seen() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_requests.size());
}

void LossyProxy::Replay_Requests() {
    {
        std::lock_guard lock(m_mutex);
        // Setting m_replaying before anything is queued makes Run discard every device reply from
        // here until the end.
        m_replaying = true;
        // The copy keeps m_requests in arrival order. Replayed requests never come in on m_front,
        // so they are not recorded a second time.
        std::vector<std::string> late = m_requests;
        std::shuffle(late.begin(), late.end(), m_random);
        const auto now = Clock::now();
        for (std::size_t i = 0; i < late.size(); ++i)
            m_pending.push_back({now + std::chrono::milliseconds(i), true, 0, 0, late[i]});
    }
    // An empty queue only means Run has sent everything, not that the device has handled it, so
    // the probe follows.
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard lock(m_mutex);
        if (m_pending.empty())
            break;
    }
    Wait_For_Device();
    std::lock_guard lock(m_mutex);
    m_replaying = false;
}

// The device handles datagrams one at a time in the order they arrive, so once it answers a
// request sent after the replayed ones it has handled all of them. That request is no hello
// and names a session of no uploader: the device refuses it (busy, or no session) and leaves its
// memory and sessions as they were. It goes again every 100 ms, as the device loses a request
// now and then.
void LossyProxy::Wait_For_Device() {
    Pending probe;
    probe.to_device = true;
    {
        std::lock_guard lock(m_mutex);
        boot::Packet packet;
        packet.command = boot::Read;
        const auto known = [this](std::uint32_t session) {
            return std::any_of(m_clients.begin(), m_clients.end(),
                               [session](const auto &c) { return c.first == session; });
        };
        // The session must be nonzero, because 0 means no probe is awaited. It must also belong to
        // no uploader, or a real reply would count as the probe's answer.
        do {
            packet.session = static_cast<std::uint32_t>(m_random());
        } while (packet.session == 0 || known(packet.session));
        probe.bytes = boot::Encode(packet);
        m_probe_session = packet.session;
        m_probe_answered = false;
    }
    // The probe is sent at 0, 100, 200 … ms and checked for every 5 ms. The lock is released while
    // sleeping so Run can record the answer. After 10 s the wait ends whether or not the device
    // answered.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    auto next_send = Clock::now();
    while (Clock::now() < deadline) {
        {
            std::lock_guard lock(m_mutex);
            if (m_probe_answered)
                break;
            if (Clock::now() >= next_send) {
                Send(probe);
                next_send += std::chrono::milliseconds(100);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard lock(m_mutex);
    // Once the session is cleared, Run no longer counts late copies of the probe's reply as an
    // answer.
    m_probe_session = 0;
}

// Called by Run with m_mutex held. The drop decision covers the whole datagram. Each copy is then
// corrupted and delayed on its own. The XOR value lies in 1..255, so the chosen byte always
// changes. With max_delay_ms 5, a copy waits 0 to 5 ms.
void LossyProxy::Schedule(bool to_device, std::uint32_t address, std::uint16_t port,
                          std::string bytes) {
    std::uniform_real_distribution<double> chance(0, 1);
    if (chance(m_random) < m_faults.drop)
        return;
    const int copies = chance(m_random) < m_faults.duplicate ? 2 : 1;
    for (int c = 0; c < copies; ++c) {
        std::string copy = bytes;
        if (!copy.empty() && chance(m_random) < m_faults.corrupt)
            copy[m_random() % copy.size()] ^= static_cast<char>(1 + m_random() % 255);
        const int delay = m_faults.max_delay_ms > 0
                              ? static_cast<int>(m_random() % (m_faults.max_delay_ms + 1))
                              : 0;
        m_pending.push_back(
            {Clock::now() + std::chrono::milliseconds(delay), to_device, address, port, copy});
    }
}

// Requests leave from m_upstream so the device's replies arrive there. Replies leave from m_front
// so the uploader sees them from the port it sent to. The stored address is already in network
// order, while the port needs htons.
void LossyProxy::Send(const Pending &item) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    if (item.to_device) {
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(m_device_port);
        ::sendto(m_upstream, item.bytes.data(), item.bytes.size(), 0,
                 reinterpret_cast<const sockaddr *>(&to), sizeof to);
        return;
    }
    to.sin_addr.s_addr = item.client_address;
    to.sin_port = htons(item.client_port);
    ::sendto(m_front, item.bytes.data(), item.bytes.size(), 0,
             reinterpret_cast<const sockaddr *>(&to), sizeof to);
}

void LossyProxy::Run() {
    // 65536 bytes hold any UDP datagram. The 2 ms poll timeout bounds both how late a stop is
    // noticed and how precisely due times are met.
    char buffer[65536];
    while (!m_stop) {
        pollfd fds[2] = {{m_front, POLLIN, 0}, {m_upstream, POLLIN, 0}};
        ::poll(fds, 2, 2);
        std::lock_guard lock(m_mutex);
        for (int i = 0; i < 2; ++i) {
            if ((fds[i].revents & POLLIN) == 0)
                continue;
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t got = ::recvfrom(fds[i].fd, buffer, sizeof buffer, 0,
                                           reinterpret_cast<sockaddr *>(&from), &size);
            if (got < 0)
                continue;
            std::string bytes(buffer, static_cast<std::size_t>(got));
            const std::uint32_t session = Session_Of(bytes);
            if (i == 0) {
                m_requests.push_back(bytes);
                // Each session keeps the address it last sent from, so a retry from a new port
                // redirects its replies there.
                const std::pair client{from.sin_addr.s_addr, ntohs(from.sin_port)};
                auto known = std::find_if(m_clients.begin(), m_clients.end(),
                                          [&](const auto &c) { return c.first == session; });
                if (known == m_clients.end())
                    m_clients.push_back({session, client});
                else
                    known->second = client;
                Schedule(true, 0, 0, std::move(bytes));
                continue;
            }
            // The probe is checked before m_replaying, so its answer counts even during a replay.
            if (m_probe_session != 0 && session == m_probe_session) {
                m_probe_answered = true;
                continue;
            }
            if (m_replaying)
                continue; // replies to the replayed requests reach nobody
            auto client = std::find_if(m_clients.begin(), m_clients.end(),
                                       [&](const auto &c) { return c.first == session; });
            if (client == m_clients.end() && !m_clients.empty())
                client = m_clients.end() - 1; // unreadable: to the latest uploader
            if (client != m_clients.end())
                Schedule(false, client->second.first, client->second.second, std::move(bytes));
        }
        const auto now = Clock::now();
        // Items go out when due rather than in queue order, so a shorter delay lets a later
        // datagram overtake an earlier one.
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (it->due <= now) {
                Send(*it);
                it = m_pending.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace gx::test
