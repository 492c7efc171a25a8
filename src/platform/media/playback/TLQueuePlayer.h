#pragma once

#include "platform/media/playback/TLPlayer.h"

/// A player that goes on to the next of its items when one ends or fails. Main thread.
class TLQueuePlayer : public TLPlayer {
    PN_OBJECT(TLQueuePlayer, TLPlayer);

public:
    explicit TLQueuePlayer(std::vector<std::shared_ptr<TLPlayerItem>> items = {});

    /// The current item and those that wait behind it.
    std::vector<std::shared_ptr<TLPlayerItem>> items() const;
    void removeItem(const std::shared_ptr<TLPlayerItem>& item);
    void removeAllItems();
    /// After the last item the player is empty, and paused.
    void advanceToNextItem();

protected:
    void didConstruct() override;
    bool advancesAtItemEnd() const override { return actionAtItemEnd() == TLPlayerActionAtItemEnd::Advance; }
    void itemDidPlayToEnd() override;
    void itemDidFail() override;

private:
    std::vector<std::shared_ptr<TLPlayerItem>> _waitingItems;
};
