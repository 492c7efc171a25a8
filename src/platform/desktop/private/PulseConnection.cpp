/*
 * Runs one shared connection to the sound server on libpulse's own thread. `perform` queues a
 * block and wakes that thread through an eventfd; `open` uses this to connect, and the context's
 * state changes then lead to `announce`, which updates the state, wakes waiting threads and calls
 * the listeners. Two locks divide the data: libpulse's guards the context and the listener lists,
 * while `mutex` guards the queued blocks and the announcement count. A connection that is lost
 * after it was ready is retried by a timer.
 */
#include "platform/desktop/private/PulseConnection.h"

#include "platform/desktop/private/ListenerList.h"

#include "platform/runtime/PNProcessInfo.h"

#include <atomic>
#include <condition_variable>
#include <sys/eventfd.h>
#include <utility>

namespace {

/// A server that has crashed is usually back within seconds. After these tries the next `open` connects.
constexpr int reconnectAttempts = 6;
// Doubles with each try: 250 ms, 500 ms, 1 s, 2 s, 4 s and 8 s.
constexpr pa_usec_t firstReconnectDelay = 250 * PA_USEC_PER_MSEC;

} // namespace

struct PulseConnection::Implementation {
    using Listener = std::function<void(State)>;

    void runBlocks() {
        eventfd_t count = 0;
        // Resets the count, or the file would stay readable and wake the loop again and again. It
        // comes before the blocks are taken: the other way round, it could swallow the wake-up of
        // a block added in between.
        eventfd_read(wakeUpFile, &count);
        std::unique_lock lock(mutex);
        const auto due = std::exchange(blocks, {});
        // The blocks run unlocked, since they may call `perform` or `announce`, which take the
        // same mutex.
        lock.unlock();
        for (const auto& block : due)
            block();
    }

    void connect() {
        context = pa_context_new(api, PNProcessInfo::processName().c_str());
        if (!context || pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return close();
        // Set only after connecting has begun, so that a failure inside `pa_context_connect` is
        // handled by the return above and not by the callback as well.
        pa_context_set_state_callback(
            context, [](pa_context*, void* self) { static_cast<Implementation*>(self)->contextDidChange(); }, this);
    }

    void contextDidChange() {
        const pa_context_state_t contextState = pa_context_get_state(context);
        if (contextState == PA_CONTEXT_READY) {
            attemptsLeft = reconnectAttempts;
            // Comes before the announcement, so that changes made after a listener has asked for
            // the present state are reported as events.
            subscribe();
            announce(State::Ready);
        } else if (!PA_CONTEXT_IS_GOOD(contextState))
            close();
    }

    void close() {
        if (pa_context* dead = std::exchange(context, nullptr)) {
            pa_context_set_state_callback(dead, nullptr, nullptr);
            pa_context_unref(dead);
        }
        // `attemptsLeft` starts at 0 and is filled when a connection becomes ready, so a first
        // `open` that fails is not retried. With 6 left the shift is 0, with 1 left it is 5.
        if (attemptsLeft > 0) {
            timeval when{};
            pa_timeval_add(pa_gettimeofday(&when), firstReconnectDelay << (reconnectAttempts - attemptsLeft--));
            api->time_restart(reconnectTimer, &when);
        }
        announce(State::Closed);
    }

    /// The server keeps one mask and one callback for each connection, which all event listeners share.
    void subscribe() {
        // Asks the context and not `state()`, which does not say `Ready` yet when
        // `contextDidChange` calls this.
        if (!context || pa_context_get_state(context) != PA_CONTEXT_READY)
            return;
        unsigned mask = PA_SUBSCRIPTION_MASK_NULL;
        eventListeners.forEach([&](const EventListener& listener) { mask |= listener.mask; });
        const auto deliver = [](pa_context*, pa_subscription_event_type_t event, std::uint32_t index, void* self) {
            const auto facility = static_cast<unsigned>(event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK);
            static_cast<Implementation*>(self)->eventListeners.forEach([&](const EventListener& listener) {
                // The facility is a number and the mask has one bit for each: a sink input is
                // facility 2, and its mask is 1 << 2, or 4.
                if (listener.mask & (1U << facility))
                    listener.call(event, index);
            });
        };
        pa_context_set_subscribe_callback(context, deliver, this);
        PulseConnection::detach(pa_context_subscribe(context, pa_subscription_mask_t(mask), nullptr, nullptr));
    }

    void announce(State newState) {
        {
            // The mutex is released before the listeners are called, so they can use `perform`;
            // the state is already new, so `context()` suits what they are told.
            const std::lock_guard lock(mutex);
            state = newState;
            ++announcements;
        }
        stateChanged.notify_all();
        listeners.call(newState);
    }

    pa_threaded_mainloop* const loop = pa_threaded_mainloop_new();
    // Initialized from `loop`, so it must stay declared after it.
    pa_mainloop_api* const api = pa_threaded_mainloop_get_api(loop);
    const int wakeUpFile = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::atomic<State> state = State::Closed;

    // Guarded by libpulse's lock.
    ListenerList<Listener> listeners;
    struct EventListener {
        unsigned mask;
        std::function<void(pa_subscription_event_type_t, std::uint32_t)> call;
    };
    ListenerList<EventListener> eventListeners;
    pa_context* context = nullptr;
    pa_time_event* reconnectTimer = nullptr;
    int attemptsLeft = 0;

    /// Guards what follows, so that asking for work never waits for libpulse's thread.
    std::mutex mutex;
    std::condition_variable stateChanged;
    unsigned announcements = 0;
    std::vector<std::function<void()>> blocks;
};

PulseConnection::Lock::Lock() : _loop(shared().mainloop()) {
    // Libpulse's thread already holds the lock when it calls back, and must not take it again. The
    // null also keeps the destructor from releasing it.
    if (pa_threaded_mainloop_in_thread(_loop))
        _loop = nullptr;
    else
        pa_threaded_mainloop_lock(_loop);
}

PulseConnection::Lock::~Lock() {
    if (_loop)
        pa_threaded_mainloop_unlock(_loop);
}

PulseConnection::PulseConnection() : _implementation(new Implementation) {
    const auto runBlocks = [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* implementation) {
        static_cast<Implementation*>(implementation)->runBlocks();
    };
    const auto reconnect = [](pa_mainloop_api*, pa_time_event*, const timeval*, void*) { shared().open(); };

    pa_mainloop_api* api = _implementation->api;
    api->io_new(api, _implementation->wakeUpFile, PA_IO_EVENT_INPUT, runBlocks, _implementation);
    // Without a time the timer is idle until `close` sets one. It and the wake-up are set up
    // before the thread starts, so no lock is needed here.
    _implementation->reconnectTimer = api->time_new(api, nullptr, reconnect, nullptr);
    pa_threaded_mainloop_set_name(mainloop(), "telbrin.sound");
    pa_threaded_mainloop_start(mainloop());
}

PulseConnection& PulseConnection::shared() {
    static auto* connection = new PulseConnection;
    return *connection;
}

void PulseConnection::open() {
    State closed = State::Closed;
    // Of several callers at once, only the one that turns `Closed` into `Connecting` queues the
    // connecting. In any other state this does nothing.
    if (_implementation->state.compare_exchange_strong(closed, State::Connecting))
        perform([this] { _implementation->connect(); });
}

bool PulseConnection::openAndWait(double timeout) {
    open();
    std::unique_lock lock(_implementation->mutex);
    const unsigned announcements = _implementation->announcements;
    _implementation->stateChanged.wait_for(lock, std::chrono::duration<double>(timeout), [&] {
        // The count tells that an attempt has ended even if a retry has already set the state back
        // to `Connecting`. Must not be called on libpulse's thread or under its lock, as the
        // connecting waits for both.
        return state() != State::Connecting || _implementation->announcements != announcements;
    });
    return state() == State::Ready;
}

PulseConnection::State PulseConnection::state() const {
    return _implementation->state;
}

pa_context* PulseConnection::context() const {
    return state() == State::Ready ? _implementation->context : nullptr;
}

pa_threaded_mainloop* PulseConnection::mainloop() const {
    return _implementation->loop;
}

PNObservation PulseConnection::observeState(std::function<void(State)> listener) {
    const Lock lock;
    const unsigned number = _implementation->listeners.add(std::move(listener));
    return PNObservation([this, number] {
        const Lock lockForRemoval;
        _implementation->listeners.remove(number);
    });
}

PNObservation
PulseConnection::observeEvents(pa_subscription_mask_t mask,
                               std::function<void(pa_subscription_event_type_t, std::uint32_t)> listener) {
    const Lock lock;
    const unsigned number = _implementation->eventListeners.add({mask, std::move(listener)});
    // Widens the server's mask to include the new listener. Before the connection is ready this
    // does nothing, and `contextDidChange` does it later.
    _implementation->subscribe();
    return PNObservation([this, number] {
        const Lock lockForRemoval;
        _implementation->eventListeners.remove(number);
    });
}

void PulseConnection::perform(std::function<void()> block) {
    const std::lock_guard lock(_implementation->mutex);
    _implementation->blocks.push_back(std::move(block));
    eventfd_write(_implementation->wakeUpFile, 1);
}

void PulseConnection::detach(pa_operation* operation) {
    // Giving up the reference does not cancel the operation; its callback still comes. The
    // operation is null if it could not be started.
    if (operation)
        pa_operation_unref(operation);
}

void PulseConnection::close(pa_stream* stream) {
    if (pa_stream_get_state(stream) == PA_STREAM_CREATING) {
        // The server can close a stream only once it has opened it; the connection keeps it until then.
        const auto disconnect = [](pa_stream* opened, void*) { pa_stream_disconnect(opened); };
        pa_stream_set_state_callback(stream, disconnect, nullptr);
    } else {
        // Cleared first, so that the owner's callback does not hear of the disconnecting. The
        // caller's reference is given up below, so it must not use the stream afterwards.
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
    }
    pa_stream_unref(stream);
}
