#pragma once

#include <optional>
#include <string>
#include <vector>

namespace core {

// The deployment settings of one installation. Read from <home>/quorvane.conf ("key = value" lines,
// "#" comments; a line that cannot be read is reported on stderr and skipped), then overridden by
// non-empty environment variables QUORVANE_<KEY IN CAPITALS>, e.g. QUORVANE_SERVICE_ENDPOINT,
// QUORVANE_PREFERRED_LANGUAGES (comma-separated). Defaults point at the local simulator on loopback.
struct Configuration {
    std::string serviceEndpoint = "http://127.0.0.1:6699/Client";
    std::string serviceNamespace = "tempuri.org";
    std::string fileServerHost = "127.0.0.1:6700";
    std::string pushChannel = "127.0.0.1:6701";
    // Where the help pictures are fetched ("host" or "host:port"); empty: the file server's host on
    // the protocol's default port, as the service deploys them.
    std::string helpPageServer;
    // The phone's preferred languages, first first ("en", "zh-Hans-CN", ...).
    std::vector<std::string> preferredLanguages;
    // The phone's own satellite fix: shifted into the map's frame it stands about 100 m north of
    // where the simulator's demo watches start.
    double latitude = 22.5471;
    double longitude = 114.0534;
    std::string appVersion = "1.0.0";
    // The camera: a V4L2 device, a PNG picture shown as every frame, or "none"; empty means the first
    // video device that opens.
    std::string camera;
    // The folder the image picker lists as the photo library; empty means the XDG pictures folder.
    std::string photoLibrary;

    // A copy, so that a reload on another thread never changes it under the reader.
    static Configuration current();
    // The service's endpoint and namespace alone, copied as current() copies: what each request
    // reads, without a copy of the rest.
    struct Service {
        std::string endpoint;
        std::string serviceNamespace;
    };
    static Service currentService();
    // helpPageServer, or the file server's host alone when it is empty.
    std::string helpPageHost() const;
    // Reads the file and the environment again (after Paths::setHome, or when a test changed them).
    static void reload();
    // For tests: replaces the current configuration.
    static void set(Configuration configuration);

    // The file and the environment as they are now, over the defaults.
    static Configuration load();
};

} // namespace core
