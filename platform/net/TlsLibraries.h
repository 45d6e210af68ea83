#pragma once

namespace net {

// libcurl brings GnuTLS with it (through its LDAP and RTMP libraries), and GnuTLS sets itself up
// as it is loaded: 1.1 MiB resident, though curl speaks TLS through OpenSSL and the connections
// speak only http and https. Those libraries initialise GnuTLS themselves when they are used, so
// it is told to wait for them (not passed on to programs the application starts). Called at the
// start of main(), before any thread.
void deferGnuTlsInitialisation();

} // namespace net
