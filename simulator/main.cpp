// The simulated service as a program:
//   quorvane-simulator [--port N] [--files-port N] [--push-port N] [--data FOLDER] [--fixture FILE]
//                      [--push-demo]
#include "platform/core/CommandLine.h"
#include "platform/core/Configuration.h"
#include "simulator/SimulatedService.h"

#include <charconv>
#include <csignal>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

// Parses a whole decimal port number. Empty text, a sign, trailing characters ("80x") and values
// above 65535 ("70000") all give nullopt, so the caller can tell a bad value from port 0.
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

// Takes a port number into the target.
template <typename Target> core::CommandLine::TakeValue takePort(Target& target) {
    // The option's target is captured by reference and must outlive parsing. On a bad value the
    // target keeps what it had and false is returned, letting the command line reject it. The
    // template serves both a plain port and an optional one.
    return [&target](const std::string& value) {
        const auto port = portNumber(value);
        if (port)
            target = *port;
        return port.has_value();
    };
}

} // namespace

int main(int argc, char** argv) {
    simulator::SimulatedService::Options options;
    options.port = 6699;
    // Left empty unless the option is given, so that the configured settings are consulted only as
    // a fallback.
    std::optional<std::uint16_t> pushPort;
    std::optional<std::uint16_t> filesPort;
    core::CommandLine line("quorvane-simulator", "");
    line.option("port", "N", "the loopback port of the service (default 6699; 0 takes a free one)",
                takePort(options.port));
    line.option("files-port", "N",
                "the loopback port of the file server (default: the port of the\nfileServerHost setting)",
                takePort(filesPort));
    line.option(
        "push-port", "N",
        "the loopback port of the push channel (default: the port of the\npushChannel setting, 6701; 0 "
        "takes a free one)",
        takePort(pushPort));
    line.option("data", "FOLDER", "the folder of the state database (default: state in memory)",
                [&options](const std::string& value) {
                    options.dataFolder = value;
                    return true;
                });
    line.option("fixture", "FILE", "the fixture loaded into a new state (default: the demo account)",
                [&options](const std::string& value) {
                    options.fixtureFile = value;
                    return true;
                });
    line.flag("push-demo", "after the first sign-in, send a push of each kind, some seconds apart",
              [&options] { options.pushDemo = true; });
    // parse gives an exit code when the program should stop at once, e.g. after help or a rejected
    // option.
    if (const auto exit = line.parse(argc, argv))
        return *exit;
    const core::Configuration configuration = core::Configuration::current();
    if (!pushPort)
        pushPort = configuredPort(configuration.pushChannel);
    if (!filesPort)
        filesPort = configuredPort(configuration.fileServerHost);
    // When both settings lack a port, the message names the push channel first. Configuration
    // problems exit with 2, a failed start with 1.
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
    // This must come before the service is constructed and started, so that every thread it
    // creates inherits the blocked SIGINT and SIGTERM. Otherwise a service thread could take the
    // signal and end the process without stop.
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
    // Blocks until SIGINT or SIGTERM arrives, then stops the service before returning 0.
    sigwait(&stopSignals, &received);
    service.stop();
    return 0;
}
