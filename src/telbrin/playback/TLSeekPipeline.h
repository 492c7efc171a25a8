#pragma once

#include "platform/runtime/KNTime.h"
#include "platform/runtime/PNAtomic.h"
#include "platform/runtime/PNObject.h"
#include "platform/runtime/PNQueue.h"
#include "platform/runtime/PNTimer.h"

class TLPlayer;

/// The half of a `TLPlayerController` that lives on its serial seek queue. It keeps one seek in flight and one
/// target waiting, and runs the timer by which fast rates are emulated.
///
///                 seek()             seek(): the newest target wins
///         idle ───────────▶ seeking ───────────────▶ seeking, another waits
///           ▲                │   ▲                        │
///           └─── completed ──┘   └────── completed ───────┘
///
/// It is called on the main thread, does its work on the queue in the order of those calls, and answers on the main
/// queue. All that the two sides share is `Conditions`.
class TLSeekPipeline : public PNObject {
    PN_OBJECT(TLSeekPipeline, PNObject);

public:
    struct Seek {
        KNTime time;
        KNTime toleranceBefore = KNTime::zero();
        KNTime toleranceAfter = KNTime::zero();
    };

    /// What the queue needs to know of the controller.
    struct Conditions {
        std::weak_ptr<TLPlayer> player;
        float rate = 0;
        bool isLooping = false;
        KNTime contentDuration;
    };

    /// Called on the main queue. What a later `seek` has made untrue is never reported.
    struct Handlers {
        /// The pipeline is heading for `target`, which is invalid once it has been emptied.
        std::function<void(const KNTime& target)> didChangeTarget;
        std::function<void()> didBecomeIdle;
        /// A seek has landed on the end that `rate` runs toward.
        std::function<void(float rate)> didReachEnd;
        /// The emulated `rate` has carried the playhead from `time` to `target`.
        std::function<void(const KNTime& time, const KNTime& target, float rate)> didTick;
    };

    explicit TLSeekPipeline(Handlers handlers) : _handlers(std::move(handlers)) {}

    void setConditions(Conditions conditions) { _conditions = std::move(conditions); }

    void seek(const Seek& seek);
    /// Forgets the waiting target and cancels the seek in flight.
    void cancel();
    void setEmulating(bool emulating);
    /// Calls `handler` on the main queue after a pass through the seek queue, with whether a seek was running there.
    void pass(std::function<void(bool isBusy)> handler);

    /// Any thread.
    bool isSeeking() const { return _isSeeking; }
    KNTime target() const { return _target.load(); }

private:
    // On the queue.
    void issue(const Seek& seek, bool isWrapping = false);
    void didComplete(std::uint64_t serial, bool wasWrapping, bool finished);
    void becomeIdle();
    void setTarget(const KNTime& target);
    void tick();
    void report(std::function<void()> handler);

    const PNQueue _queue = PNQueue::serial("telbrin.seekQueue");
    const Handlers _handlers;
    PNAtomic<Conditions> _conditions;

    // The main thread's.
    std::uint64_t _requestsMade = 0;

    // The queue's.
    std::uint64_t _requestsTaken = 0;
    std::uint64_t _seeksIssued = 0;
    std::atomic<bool> _isSeeking = false;
    PNAtomic<KNTime> _target;
    std::optional<Seek> _waitingSeek;
    PNTimer _seekTimer;
    double _timeOfLastTick = 0;
};
