#pragma once

#include "support/media/TestHTTPServer.h"
#include "support/runtime/ChildProcess.h"

/// Puts HTTPS in front of a `TestHTTPServer`, at "localhost", with a new self-signed certificate for `name`.
/// One at a time, on the main thread.
class TLSFront {
public:
    enum class Trust { Trusted, Untrusted };

    TLSFront(const TestHTTPServer& server, const std::string& name, Trust trust);

    /// The same resource through this front.
    PNURL secure(const PNURL& url) const;

private:
    std::optional<ChildProcess> _relay;
};
