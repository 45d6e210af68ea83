// The simulated service as a program:
//   quorvane-simulator [--port N] [--files-port N] [--push-port N] [--data FOLDER] [--fixture FILE]
//                      [--push-demo]
#include "platform/core/Configuration.h"
#include "simulator/SimulatedService.h"

#include <charconv>
#include <csignal>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

void usage() {
    std::cerr << "usage: quorvane-simulator [--port N] [--files-port N] [--push-port N] [--data FOLDER] "
                 "[--fixture FILE] "
                 "[--push-demo]\n"
                 "  --port       the loopback port of the service (default 6699; 0 takes a free one)\n"
                 "  --files-port the loopback port of the file server (default: the port of the\n"
                 "               fileServerHost setting)\n"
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

// The port of a configured "host:port" setting; the simulator always serves on 127.0.0.1.
std::optional<std::uint16_t> configuredPort(const std::string& hostAndPort) {
    const auto colon = hostAndPort.rfind(':');
    if (colon == std::string::npos)
        return std::nullopt;
    return portNumber(std::string_view(hostAndPort).substr(colon + 1));
}

} // namespace

int main(int argc, char** argv) {
    simulator::SimulatedService::Options options;
    options.port = 6699;
    std::optional<std::uint16_t> pushPort;
    std::optional<std::uint16_t> filesPort;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--push-demo") {
            options.pushDemo = true;
            continue;
        }
        if (i + 1 >= argc || (option != "--port" && option != "--files-port" && option != "--push-port" &&
                              option != "--data" && option != "--fixture")) {
            usage();
            return 2;
        }
        const std::string_view value = argv[++i];
        if (option == "--port" || option == "--files-port" || option == "--push-port") {
            const auto port = portNumber(value);
            if (!port) {
                usage();
                return 2;
            }
            (option == "--port"         ? options.port
             : option == "--files-port" ? filesPort.emplace()
                                        : pushPort.emplace()) = *port;
        } else if (option == "--data") {
            options.dataFolder = value;
        } else {
            options.fixtureFile = value;
        }
    }
    const core::Configuration configuration = core::Configuration::current();
    if (!pushPort)
        pushPort = configuredPort(configuration.pushChannel);
    if (!filesPort)
        filesPort = configuredPort(configuration.fileServerHost);
    if (!pushPort || !filesPort) {
        std::cerr << "quorvane-simulator: the " << (!pushPort ? "pushChannel" : "fileServerHost")
                  << " setting \"" << (!pushPort ? configuration.pushChannel : configuration.fileServerHost)
                  << "\" names no port; give " << (!pushPort ? "--push-port" : "--files-port") << "\n";
        return 2;
    }
    options.pushPort = *pushPort;
    // The file server shares the service's port when both are set to the same one.
    if (*filesPort != options.port || *filesPort == 0)
        options.filesPort = *filesPort;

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
    std::cout << "\nFile server listening on " << service.fileServerHost();
    std::cout << "\nPush channel listening on " << service.pushChannelAddress()
              << (options.pushDemo ? " (push demo after the first sign-in)" : "") << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    service.stop();
    return 0;
}
