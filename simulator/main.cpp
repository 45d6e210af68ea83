// The simulated service as a program: quorvane-simulator [--port N] [--data FOLDER] [--fixture FILE]
#include "simulator/SimulatedService.h"

#include <charconv>
#include <csignal>
#include <iostream>
#include <string_view>

namespace {

void usage() {
    std::cerr << "usage: quorvane-simulator [--port N] [--data FOLDER] [--fixture FILE]\n"
                 "  --port     the loopback port to listen on (default 6699; 0 takes a free one)\n"
                 "  --data     the folder of the state database (default: state in memory)\n"
                 "  --fixture  the fixture loaded into a new state (default: the demo account)\n";
}

} // namespace

int main(int argc, char** argv) {
    simulator::SimulatedService::Options options;
    options.port = 6699;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc || (option != "--port" && option != "--data" && option != "--fixture")) {
            usage();
            return 2;
        }
        const std::string_view value = argv[++i];
        if (option == "--port") {
            unsigned port = 0;
            const auto parsed = std::from_chars(value.data(), value.data() + value.size(), port);
            if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size() || port > 65535) {
                usage();
                return 2;
            }
            options.port = static_cast<std::uint16_t>(port);
        } else if (option == "--data") {
            options.dataFolder = value;
        } else {
            options.fixtureFile = value;
        }
    }

    // The service's thread inherits the blocked signals, so that only this thread takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    simulator::SimulatedService service(options);
    if (!service.start()) {
        std::cerr << "quorvane-simulator: " << service.problem() << "\n";
        return 1;
    }
    std::cout << "Simulated service listening on " << service.endpoint();
    if (!options.dataFolder.empty())
        std::cout << " (state in " << (options.dataFolder / "simulator.sqlite").string() << ")";
    std::cout << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    service.stop();
    return 0;
}
