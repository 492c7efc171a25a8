#pragma once

#include "platform/media/playback/TLPlayer.h"
#include "platform/runtime/PNTimer.h"

/// What stands behind `TLPlayer::addPeriodicTimeObserver`. It has a timer only while time moves. Main thread.
class PeriodicTimeObserver : public PNObject {
    PN_OBJECT(PeriodicTimeObserver, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    PeriodicTimeObserver(std::weak_ptr<TLPlayer> player, double interval, PNQueue queue,
                         std::function<void(const KNTime&)> handler);

protected:
    void didConstruct() override;

private:
    void followCurrentItem();
    void timebaseDidChange();
    /// On the observer's queue.
    void report() const;

    const std::weak_ptr<TLPlayer> _player;
    const double _interval;
    const PNQueue _queue;
    const std::function<void(const KNTime&)> _handler;
    std::shared_ptr<KNTimebase> _timebase;
    PNTimer _timer;
    PNObservations _timebaseObservations;
    PNObservation _itemObservation;
};
