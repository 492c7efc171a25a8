/*
 * Puts HTTPS in front of a plain test server: it makes a self-signed certificate, sets whether the
 * test environment trusts it, and starts a Python relay that prints its port.
 */
#include "support/media/TLSFront.h"

#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <cstdlib>
#include <stdexcept>

TLSFront::TLSFront(const TestHTTPServer& server, const std::string& name, Trust trust) {
    const std::string directory = makeTemporaryDirectory();
    const std::string certificate = directory + "/certificate.pem";
    const std::string key = directory + "/key.pem";
    // The name goes into the alternative names too, as clients check those. `-nodes` leaves the
    // key without a passphrase.
    runProgramBlocking({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                        "-subj", "/CN=" + name, "-addext", "subjectAltName=DNS:" + name, "-keyout", key, "-out",
                        certificate});
    // The test environment names a file of its own here.
    writeFile(std::getenv("SSL_CERT_FILE"), trust == Trust::Trusted ? readFile(certificate) : "");

    _relay.emplace(std::vector<std::string>{"/usr/bin/python3", "-B", sourcePath("tests/support/media/tls_front.py"),
                                            certificate, key, server.url("/").absoluteString()});
    // The newline shows that the whole port number has arrived, which `secure` relies on.
    if (!waitUntil([&] { return _relay->output().ends_with('\n'); }))
        throw std::runtime_error("The TLS front did not start: " + _relay->errors());
}

// `stoi` ignores the newline. Only the path is carried over, and the host is `localhost` whatever
// name the certificate bears.
PNURL TLSFront::secure(const PNURL& url) const {
    return PNURL::fromString("https://localhost:" + std::to_string(std::stoi(_relay->output())) + url.path());
}
