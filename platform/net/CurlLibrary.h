#pragma once

#include "platform/core/DynamicLibrary.h"

#include <curl/curl.h>

namespace net {

// libcurl, opened when the first connection of the process starts: with it come some twenty-five
// libraries (TLS, Kerberos, LDAP, SSH, IDN) that nothing before the first request needs. The
// functions the connections call, with curl's own types (its variadic option setters unchecked).
struct CurlLibrary {
#define QUORVANE_CURL_FUNCTIONS(X)                                                                           \
    X(curl_, global_init)                                                                                    \
    X(curl_, easy_init)                                                                                      \
    X(curl_, easy_cleanup)                                                                                   \
    X(curl_, easy_setopt)                                                                                    \
    X(curl_, easy_getinfo)                                                                                   \
    X(curl_, easy_pause)                                                                                     \
    X(curl_, easy_strerror)                                                                                  \
    X(curl_, multi_init)                                                                                     \
    X(curl_, multi_cleanup)                                                                                  \
    X(curl_, multi_setopt)                                                                                   \
    X(curl_, multi_add_handle)                                                                               \
    X(curl_, multi_remove_handle)                                                                            \
    X(curl_, multi_socket_action)                                                                            \
    X(curl_, multi_info_read)                                                                                \
    X(curl_, slist_append)                                                                                   \
    X(curl_, slist_free_all)                                                                                 \
    X(curl_, url)                                                                                            \
    X(curl_, url_set)                                                                                        \
    X(curl_, url_get)                                                                                        \
    X(curl_, url_cleanup)                                                                                    \
    X(curl_, free)
    QUORVANE_CURL_FUNCTIONS(QUORVANE_LIBRARY_FUNCTION)

    // load(): every function, or null when libcurl cannot be opened or lacks one.
    QUORVANE_LIBRARY_LOADER(CurlLibrary, "libcurl.so.4", QUORVANE_CURL_FUNCTIONS)
};

} // namespace net
