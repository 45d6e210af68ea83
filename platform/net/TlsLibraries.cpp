/*
 * Records the GnuTLS deferral as a variable of the process's own environment.
 */
#include "platform/net/TlsLibraries.h"

#include "platform/core/OwnEnvironment.h"

namespace net {

void deferGnuTlsInitialisation() {
    core::OwnEnvironment::set("GNUTLS_NO_IMPLICIT_INIT", "1");
}

} // namespace net
