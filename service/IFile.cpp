/*
 * Builds the file server's GET addresses: both reads take the host from the current configuration
 * and differ only in the operation path, which fileUrl joins with the escaped path.
 */
#include "service/IFile.h"

#include "platform/core/Configuration.h"
#include "platform/net/UrlQuery.h"

std::string IFile::imageUrl(std::string_view serverPath) {
    return fileUrl(core::Configuration::current().fileServerHost, kGetImage, serverPath);
}

std::string IFile::amrUrl(std::string_view serverPath) {
    return fileUrl(core::Configuration::current().fileServerHost, kGetAMR, serverPath);
}

std::string IFile::fileUrl(std::string_view host, std::string_view operation, std::string_view serverPath) {
    std::string url = "http://";
    url += host;
    url += operation;
    url += "?path=";
    // Only the path is escaped; host and operation are inserted as they are.
    url += net::percentEncodeQueryValue(serverPath);
    return url;
}
