#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace gx::test {

// What the proxy does to each datagram, in both directions.
struct LinkFaults {
    double drop = 0;      // probability that a datagram is lost
    double duplicate = 0; // probability that it arrives twice
    double corrupt = 0;   // probability that one byte of it is changed
    int max_delay_ms = 0; // each copy waits 0 .. max_delay_ms: later datagrams overtake it
    unsigned seed = 1;
};

// A UDP proxy on loopback between uploaders and a device: requests that arrive on Port() go
// to the device, the device's replies go back to the uploader whose session they carry, and
// every datagram suffers the faults given. It keeps every request it saw, so that a test can
// deliver them all again, late and out of order, once the update is over.
class LossyProxy {
public:
    LossyProxy(std::uint16_t device_port, LinkFaults faults);
    ~LossyProxy();
    LossyProxy(const LossyProxy &) = delete;
    LossyProxy &operator=(const LossyProxy &) = delete;

    std::uint16_t Port() const { return m_port; }
    // Sends every request seen so far to the device again, in random order, and returns once
    // the device has handled them all (their replies are dropped), or after 10 s.
    void Replay_Requests();
    int Requests_Seen() const;

private:
    struct Pending {
        std::chrono::steady_clock::time_point due;
        bool to_device = false;
        std::uint32_t client_address = 0; // network order
        std::uint16_t client_port = 0;
        std::string bytes;
    };
    void Run();
    void Schedule(bool to_device, std::uint32_t address, std::uint16_t port, std::string bytes);
    void Send(const Pending &item);
    void Wait_For_Device();

    int m_front = -1;    // where the uploaders send
    int m_upstream = -1; // where the device's replies come back
    std::uint16_t m_port = 0;
    std::uint16_t m_device_port = 0;
    LinkFaults m_faults;
    std::mt19937 m_random;
    mutable std::mutex m_mutex;
    std::vector<Pending> m_pending;
    std::vector<std::string> m_requests;
    // The uploader of each session, so a reply finds its way back.
    std::vector<std::pair<std::uint32_t, std::pair<std::uint32_t, std::uint16_t>>> m_clients;
    bool m_replaying = false;
    // The session of the request that tells when the device has caught up (0: none awaited),
    // and whether the device has answered it.
    std::uint32_t m_probe_session = 0;
    bool m_probe_answered = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace gx::test
