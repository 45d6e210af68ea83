#pragma once

#include <string>
#include <string_view>

// The file server's reads: plain GETs on the deployment's file server (fileServerHost, host and
// port) with a file's server path, taken from a reply, as the query value "path". The path goes
// out as written ("/Upload/Head/2001.png"), escaped only where a query value needs it (a blank,
// "&", "#", "%", "+", "=", "?", control bytes, non-ASCII letters), so that it arrives as stored.
class IFile {
public:
    static constexpr const char* kGetImage = "/IFile/GetImage";

    // The picture at the server path, on the configured file server.
    static std::string imageUrl(std::string_view serverPath);
    // "http://<host><operation>?path=<the server path, escaped where it must be>"
    static std::string fileUrl(std::string_view host, std::string_view operation,
                               std::string_view serverPath);
};
