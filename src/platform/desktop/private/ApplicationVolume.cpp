/*
 * Keeps two values apart: the volume that the server reports for this process's streams, and the
 * factor that `setVolume` asks of them. Connection changes and stream events start a listing on
 * libpulse's thread, and its result is posted to the main thread, where `volume` is stored and
 * observers are called. `setVolume` goes the other way: it hands the factor to libpulse's thread,
 * which stores it and calls the factor's listeners. The reported volume is not touched then; it
 * follows once a listing brings it.
 */
#include "platform/desktop/private/ApplicationVolume.h"

#include "platform/desktop/private/ListenerList.h"
#include "platform/desktop/private/PulseConnection.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNQueue.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

/// The server's steps are finer than anybody can hear, and a volume that was set should read back as it was set.
double rounded(double volume) {
    return std::round(volume * 1e4) / 1e4;
}

/// Guarded by libpulse's lock.
struct Factor {
    static Factor& shared() {
        static auto* factor = new Factor;
        return *factor;
    }

    void set(double newValue) {
        // Stored before the call, so that a listener that asks for the factor finds the new one.
        // Setting the same value again calls the listeners too.
        value = newValue;
        listeners.call();
    }

    double value = 1;
    ListenerList<std::function<void()>> listeners;
};

} // namespace

struct ApplicationVolume::Implementation {
    struct Stream {
        std::uint32_t index;
        pa_cvolume volume;
    };

    // On libpulse's thread.

    void connectionDidChange() {
        // A listing cut off with its connection may not reach `finishListing`. Were this left
        // true, `list` would return early from then on.
        isListing = false;
        streams.clear();
        if (pa_context* context = PulseConnection::shared().context())
            list(context);
    }

    /// The server answers with one stream at a time, and then with the end of the list.
    void list(pa_context* context) {
        // One listing runs at a time. Three events during a listing only set `hasMissedEvent`, and
        // together cause one more listing when it ends.
        hasMissedEvent = std::exchange(isListing, true);
        if (hasMissedEvent)
            return;
        partial.clear();
        PulseConnection::detach(pa_context_get_sink_input_info_list(context, addStream, this));
    }

    static void addStream(pa_context* context, const pa_sink_input_info* stream, int, void* self) {
        auto& implementation = *static_cast<Implementation*>(self);
        if (stream) {
            // The server lists the streams of all its clients, so those of others are passed over
            // by their client index.
            if (stream->client == pa_context_get_index(context) && stream->has_volume)
                implementation.partial.push_back({stream->index, stream->volume});
            return;
        }
        implementation.finishListing(context);
    }

    void finishListing(pa_context* context) {
        streams = partial;
        isListing = false;
        // With no stream there is nothing to measure, and the last known volume stands.
        if (!streams.empty()) {
            pa_volume_t loudest = PA_VOLUME_MUTED;
            for (const Stream& stream : streams)
                loudest = std::max(loudest, pa_cvolume_max(&stream.volume));
            // libpulse's volumes are cubic: a loudest channel at half of `PA_VOLUME_NORM` gives
            // 0.5 cubed, or 0.125.
            const double volume = rounded(pa_sw_volume_to_linear(loudest));
            PNQueue::main().async([this, volume] { didChange(volume); });
        }
        // Comes after `isListing` is cleared, or `list` would take this for another missed event
        // and return.
        if (hasMissedEvent)
            list(context);
    }

    std::vector<Stream> streams;
    std::vector<Stream> partial;
    bool isListing = false;
    bool hasMissedEvent = false;
    PNObservation stateObservation;
    PNObservation eventObservation;

    // On the main thread.

    void didChange(double newVolume) {
        if (std::exchange(volume, newVolume) != newVolume)
            listeners.call();
    }

    double volume = 1;
    ListenerList<std::function<void()>> listeners;
};

ApplicationVolume::ApplicationVolume() : _implementation(new Implementation) {
    PulseConnection& connection = PulseConnection::shared();
    connection.open();
    connection.perform([implementation = _implementation] {
        PulseConnection& server = PulseConnection::shared();
        implementation->stateObservation =
            server.observeState([implementation](PulseConnection::State) { implementation->connectionDidChange(); });
        implementation->eventObservation =
            server.observeEvents(PA_SUBSCRIPTION_MASK_SINK_INPUT, [implementation](auto, auto) {
                if (pa_context* context = PulseConnection::shared().context())
                    implementation->list(context);
            });
        // `observeState` reports later changes only. A connection that is already up or closed is
        // taken in here, while one still connecting will announce itself.
        if (server.state() != PulseConnection::State::Connecting)
            implementation->connectionDidChange();
    });
}

ApplicationVolume& ApplicationVolume::shared() {
    static auto* volume = new ApplicationVolume;
    return *volume;
}

double ApplicationVolume::volume() const {
    return _implementation->volume;
}

void ApplicationVolume::setVolume(double volume) {
    const double normal = rounded(PNClamp(volume, 0, 1));
    // The factor changes later, on libpulse's thread, so `factor` may still give the old value
    // when this returns.
    PulseConnection::shared().perform([normal] { Factor::shared().set(normal); });
}

double ApplicationVolume::factor() {
    return Factor::shared().value;
}

PNObservation ApplicationVolume::observeFactor(std::function<void()> listener) {
    const PulseConnection::Lock lock;
    Factor& factor = Factor::shared();
    const unsigned number = factor.listeners.add(std::move(listener));
    return PNObservation([number] {
        const PulseConnection::Lock lockForRemoval;
        Factor::shared().listeners.remove(number);
    });
}

PNObservation ApplicationVolume::observe(std::function<void()> listener) {
    const unsigned number = _implementation->listeners.add(std::move(listener));
    return PNObservation([implementation = _implementation, number] { implementation->listeners.remove(number); });
}
