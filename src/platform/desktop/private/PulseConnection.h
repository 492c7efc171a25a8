#pragma once

#include "platform/runtime/PNObservation.h"

#include <pulse/pulseaudio.h>

/// The process's one connection to the sound server, and the thread on which libpulse calls back.
///
/// Every libpulse call needs the `Lock`; callbacks, listeners and performed blocks already hold it and must not
/// block. Nobody holds it while waiting for the server, so taking it is quick on any thread.
///
///     Closed ──open()──▶ Connecting ──▶ Ready
///        ▲                   │            │ the server went away: a few more tries follow by themselves
///        └───────────────────┴────────────┘
class PulseConnection {
public:
    enum class State { Closed, Connecting, Ready };

    /// May be nested, and does nothing on libpulse's own thread.
    class [[nodiscard]] Lock {
    public:
        Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock();

    private:
        pa_threaded_mainloop* _loop;
    };

    /// Never destroyed.
    static PulseConnection& shared();

    /// Starts connecting when closed. Returns at once; the state is `Connecting` or `Ready` by then.
    void open();
    /// Opens, and waits until that has succeeded, which it answers, or failed. Not for the main thread or
    /// libpulse's, and not under the lock.
    bool openAndWait(double timeout = 2);

    State state() const;
    /// Under the lock. Null unless ready. Each connection has a new context, and streams of the former one are dead.
    pa_context* context() const;
    pa_threaded_mainloop* mainloop() const;

    /// Calls `listener` on libpulse's thread each time the state becomes `Ready` or `Closed`. Once the observation
    /// has ended, it is not running and will not run.
    PNObservation observeState(std::function<void(State)> listener);
    /// Calls `listener` on libpulse's thread for each event of the server's that `mask` covers, from the next
    /// connection on, or from now if ready. Once the observation has ended, it is not running and will not run.
    PNObservation observeEvents(pa_subscription_mask_t mask,
                                std::function<void(pa_subscription_event_type_t, std::uint32_t index)> listener);
    /// Runs a block on libpulse's thread, later and in order.
    void perform(std::function<void()> block);

    /// Lets an operation finish unwatched: `PulseConnection::detach(pa_stream_cork(...))`. Takes null.
    static void detach(pa_operation* operation);
    /// Under the lock. Ends a stream in whatever state it is, without calling its state callback, and lets it go.
    static void close(pa_stream* stream);

private:
    struct Implementation;

    PulseConnection();

    Implementation* _implementation;
};
