#pragma once

#include "platform/net/CurlLibrary.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace net {

class CurlLoopDriver;
struct Transfer;

// The application's one HTTP client: one libcurl multi handle, so one pool of connections that the
// requests of every thread share, and the easy handles kept for reuse. Each thread drives it from
// its own run loop (CurlLoopDriver), so that no event hops between threads on its way; a lock lets
// one thread at a time into curl. Curl may run any transfer from any thread's call (its timers
// belong to the multi handle): what a transfer receives then waits in it, under the lock, for its
// own thread to deliver, and what curl asks of a socket goes to the loop of the thread whose
// transfer uses it.
//
// Bounds: at most kKeptConnections idle connections stay open and kKeptHandles easy handles are
// kept, however many requests ran at once. HTTP/1.1 only, so that a connection carries one
// transfer at a time and its socket is watched by one loop.
//
// Process-wide and never destroyed, since threads may still use it at exit. Everything but shared()
// and the Lock is for the holder of the lock.
class CurlClient {
public:
    static constexpr long kKeptConnections = 4;
    static constexpr std::size_t kKeptHandles = 8;
    // Curl's buffer for what it reads from a socket: a large body arrives in fewer reads.
    static constexpr long kReceiveBufferBytes = 64 * 1024;

    // What curl wants to hear of a socket, and the driver whose loop watches it for that.
    struct Socket {
        CurlLoopDriver* owner = nullptr;
        unsigned events = 0; // core::RunLoop::FdEvent
    };

    // Holds the client for one thread's driver, which acts until the lock is let go.
    class Lock {
    public:
        Lock(CurlClient& client, CurlLoopDriver& driver);
        ~Lock() { unlock(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        void lock();
        void unlock();

    private:
        CurlClient& client_;
        CurlLoopDriver& driver_;
        bool held_ = false;
    };

    // Null when libcurl cannot be opened: then no request starts.
    static CurlClient* shared();

    CURLM* multi() const { return multi_; }
    // The driver whose thread holds the lock.
    CurlLoopDriver* acting() const { return acting_; }
    // A kept handle, or a new one set up for every request; null when curl has none to give.
    std::unique_ptr<Transfer> takeHandle(CurlLoopDriver& owner);
    // Keeps a handle whose transfer ran to its end, while there is room.
    void keepHandle(std::unique_ptr<Transfer> transfer);
    // Whether curl would take the URL for a plain http(s) request to a named host.
    bool isUsableUrl(const std::string& url);
    // While a request is being added, curl's "at once" timer is left to the one adding it.
    void setStarting(bool starting) { starting_ = starting; }

    const std::map<int, Socket>& sockets() const { return sockets_; }
    // The descriptor that turns readable when curl's timer is due; every driver that runs a transfer
    // watches it, and the one that reads the expiry (takeTimerExpiry) acts on it.
    int timerFd() const { return timerFd_; }
    bool takeTimerExpiry();
    // The driver's thread has ended: it owns no socket from now on.
    void forget(const CurlLoopDriver& driver);

private:
    CurlClient();
    static int onSocket(CURL* easy, curl_socket_t fd, int what, void* client, void*);
    static int onTimer(CURLM*, long milliseconds, void* client);
    void socketWanted(CURL* easy, int fd, int what);
    void timerWanted(long milliseconds);
    void armTimer(long milliseconds);

    std::mutex mutex_;
    CURLM* multi_ = nullptr;
    CurlLoopDriver* acting_ = nullptr;
    bool starting_ = false;
    int timerFd_ = -1;
    bool timerArmed_ = false;
    std::chrono::steady_clock::time_point timerDue_{};
    std::string lastUsableUrl_;
    std::map<int, Socket> sockets_;
    std::vector<std::unique_ptr<Transfer>> idle_;
};

} // namespace net
