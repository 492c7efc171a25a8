#pragma once

#include <memory>

/// The view whose playback a bar drives: a player view or an audio view. Main thread.
///
/// The object behind it is a `PNObject` with the keys "showsDurationInsteadOfRemainingTime" and
/// "keyrailThumbnailPlayerLayer", a spare `TLPlayerLayer` for live previews, which is null without video.
class TLStripHostView {
public:
    /// An item of the view's is about to show in the strip. Each call is followed by one of the other.
    virtual void keyrailControlsViewWillAppear() {}
    virtual void keyrailControlsViewDidDisappear() {}

protected:
    ~TLStripHostView() = default;
};

/// Keeps those two calls in pairs, although an item may lose or change its view while it shows.
class TLStripPresence {
public:
    TLStripPresence() = default;
    TLStripPresence(const TLStripPresence&) = delete;
    TLStripPresence& operator=(const TLStripPresence&) = delete;
    ~TLStripPresence() { setShowing(false); }

    void setHostView(const std::shared_ptr<TLStripHostView>& view);
    std::shared_ptr<TLStripHostView> hostView() const { return _hostView.lock(); }
    void setShowing(bool isShowing);

private:
    std::weak_ptr<TLStripHostView> _hostView;
    bool _isShowing = false;
};
