#pragma once

#include <string>
#include <string_view>

// The file server's reads: plain GETs on the deployment's file server (fileServerHost, host and
// port) with a file's server path, taken from a reply, as the query value "path". The path is
// percent-encoded, so that one holding blanks, "&", "#", "/" or non-ASCII letters arrives as it
// was stored.
class IFile {
public:
    static constexpr const char* kGetImage = "/IFile/GetImage";

    // The picture at the server path, on the configured file server.
    static std::string imageUrl(std::string_view serverPath);
    // "http://<host><operation>?path=<the server path, percent-encoded>"
    static std::string fileUrl(std::string_view host, std::string_view operation,
                               std::string_view serverPath);
};
