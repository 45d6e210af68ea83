// The simulated service as a program:
//   quorvane-simulator [--port N] [--push-port N] [--data FOLDER] [--fixture FILE] [--push-demo]
#include "platform/core/Configuration.h"
#include "simulator/SimulatedService.h"

#include <charconv>
#include <csignal>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

void usage() {
    std::cerr << "usage: quorvane-simulator [--port N] [--push-port N] [--data FOLDER] [--fixture FILE] "
                 "[--push-demo]\n"
                 "  --port       the loopback port of the service (default 6699; 0 takes a free one)\n"
                 "  --push-port  the loopback port of the push channel (default: the port of the\n"
                 "               pushChannel setting, 6701; 0 takes a free one)\n"
                 "  --data       the folder of the state database (default: state in memory)\n"
                 "  --fixture    the fixture loaded into a new state (default: the demo account)\n"
                 "  --push-demo  after the first sign-in, send a push of each kind, some seconds apart\n";
}

std::optional<std::uint16_t> portNumber(std::string_view text) {
    unsigned port = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || port > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

// The port of the configured push channel ("host:port"); the channel is always served on 127.0.0.1.
std::optional<std::uint16_t> configuredPushPort() {
    const std::string channel = core::Configuration::current().pushChannel;
    const auto colon = channel.rfind(':');
    if (colon == std::string::npos)
        return std::nullopt;
    return portNumber(std::string_view(channel).substr(colon + 1));
}

} // namespace

int main(int argc, char** argv) {
    simulator::SimulatedService::Options options;
    options.port = 6699;
    std::optional<std::uint16_t> pushPort;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--push-demo") {
            options.pushDemo = true;
            continue;
        }
        if (i + 1 >= argc ||
            (option != "--port" && option != "--push-port" && option != "--data" && option != "--fixture")) {
            usage();
            return 2;
        }
        const std::string_view value = argv[++i];
        if (option == "--port" || option == "--push-port") {
            const auto port = portNumber(value);
            if (!port) {
                usage();
                return 2;
            }
            (option == "--port" ? options.port : pushPort.emplace()) = *port;
        } else if (option == "--data") {
            options.dataFolder = value;
        } else {
            options.fixtureFile = value;
        }
    }
    if (!pushPort)
        pushPort = configuredPushPort();
    if (!pushPort) {
        std::cerr << "quorvane-simulator: the pushChannel setting \""
                  << core::Configuration::current().pushChannel << "\" names no port; give --push-port\n";
        return 2;
    }
    options.pushPort = *pushPort;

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
    std::cout << "\nPush channel listening on " << service.pushChannelAddress()
              << (options.pushDemo ? " (push demo after the first sign-in)" : "") << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    service.stop();
    return 0;
}
