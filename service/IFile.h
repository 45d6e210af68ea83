#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The file server's reads: plain GETs on the deployment's file server (fileServerHost, host and
// port) with a file's server path, taken from a reply, as the query value "path". The path goes
// out as written ("/Upload/Head/2001.png"), escaped only where a query value needs it (a blank,
// "&", "#", "%", "+", "=", "?", control bytes, non-ASCII letters), so that it arrives as stored.
class IFile {
public:
    static constexpr const char* kGetImage = "/IFile/GetImage";
    static constexpr const char* kGetAMR = "/IFile/GetAMR";
    // A voice file or a text body is far smaller (15 s of voice is 24,006 bytes); a larger answer
    // is no file of ours and is refused rather than kept.
    static constexpr std::size_t kMaxAMRBytes = 1024 * 1024;

    // The picture at the server path, on the configured file server.
    static std::string imageUrl(std::string_view serverPath);
    // The voice file or text body at the server path, on the configured file server. It is fetched
    // as bytes, bounded by kMaxAMRBytes, off the main thread's way (the screens use net::ImageDownload,
    // the bounded GET, which decodes nothing).
    static std::string amrUrl(std::string_view serverPath);
    // "http://<host><operation>?path=<the server path, escaped where it must be>"
    static std::string fileUrl(std::string_view host, std::string_view operation,
                               std::string_view serverPath);
};
