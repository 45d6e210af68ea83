/*
 * Finds the loopback connections this process holds to a port by crossing two kernel views. The
 * TCP table gives the sockets whose remote end is that port, and the process's descriptor links
 * give the socket inodes it owns.
 */
#include "platform/net/tests/OpenConnections.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace net::testing {
namespace {

// Inodes of the table's sockets whose remote end is 127.0.0.1 at the port.
std::set<unsigned long> socketsWithRemotePort(std::uint16_t port) {
    char remote[16];
    // The table writes the address as hex in the kernel's byte order and the port as four
    // uppercase hex digits: port 8080 gives "0100007F:1F90".
    std::snprintf(remote, sizeof remote, "0100007F:%04X", port);
    std::set<unsigned long> inodes;
    std::ifstream table("/proc/self/net/tcp");
    std::string line;
    std::getline(table, line); // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, rem, state, queues, timer, retransmits, uid, timeout;
        unsigned long inode = 0;
        // The inode is the tenth whitespace-separated field of a row.
        fields >> slot >> local >> rem >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (rem == remote && inode != 0)
            inodes.insert(inode);
    }
    return inodes;
}

} // namespace

std::set<unsigned long> connectionsOpenTo(std::uint16_t port) {
    const std::set<unsigned long> candidates = socketsWithRemotePort(port);
    std::set<unsigned long> open;
    std::error_code error;
    // The error_code overloads make an unreadable directory or link give no entry instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        unsigned long inode = 0;
        // A socket descriptor links to "socket:[inode]". The table also lists sockets of other
        // processes, and this intersection drops them.
        if (std::sscanf(target.c_str(), "socket:[%lu]", &inode) == 1 && candidates.contains(inode))
            open.insert(inode);
    }
    return open;
}

} // namespace net::testing
