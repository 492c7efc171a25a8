#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/runtime/KNTime.h"
#include "telbrin/strip/shared/TLStripHostView.h"
#include "telbrin/utilities/TLMargin.h"

#include <memory>
#include <optional>

class PNMenu;
class PNView;
class TLPlayerController;
class TLPlayerLayer;

/// How a host maps times while a part of its content plays in slow motion. A *normalized* time runs from 0 to 1
/// second over the whole content. An answer that is absent means that the host does not map that way.
class TLSlowMotionMapping {
public:
    struct ItemTimes {
        KNTime duration;
        KNTime time;
    };

    virtual std::optional<KNTime> userInterfaceTimeForPlayerItemTime(const KNTime&) { return std::nullopt; }
    virtual std::optional<KNTime> playerItemTimeForUserInterfaceTime(const KNTime&) { return std::nullopt; }
    virtual std::optional<KNTime> playerItemTimeForNormalizedTime(const KNTime&) { return std::nullopt; }
    /// How long the item would be with that slow range, and where the normalized time would lie in it.
    virtual std::optional<ItemTimes> playerItemDurationForSlowMotionTimeRange(const KNTimeRange&, const KNTime&) {
        return std::nullopt;
    }

protected:
    ~TLSlowMotionMapping() = default;
};

/// The view that a playback control set is attached to: a player view or an audio view. Main thread.
///
/// The object behind it is a `PNObject`, to whose keys the controls bind through paths that begin with "playerView.".
/// The defaults here are the answers of a view without video.
class TLPlayerControlsHost : public TLSlowMotionMapping, public TLStripHostView {
public:
    /// Never null.
    virtual const std::shared_ptr<TLPlayerController>& playerController() const = 0;
    virtual const std::shared_ptr<PNMenu>& actionPopUpButtonMenu() const = 0;

    virtual bool canRequestBecomingFirstResponder() const { return true; }
    virtual bool showsFrameSteppingButtons() const { return false; }
    virtual TLMargin floatingPlaybackControlsMargin() const { return TLMarginZero; }
    /// In normalized time; invalid when nothing plays slowly.
    virtual KNTimeRange slowMotionTimeRange() const { return KNTimeRange::invalid(); }
    virtual void setSlowMotionTimeRange(const KNTimeRange&) {}

    virtual bool showsAlternateMediaTrackPreview() const { return false; }
    virtual std::shared_ptr<TLPlayerLayer> trimThumbnailPlayerLayer() const { return nullptr; }
    virtual void setPrefersReducedUserInterface(bool) {}
    virtual void showSharingServicePickerRelativeToRect(const DWRect&, PNView&, PNRectEdge) {}

    virtual void showControlsForAuxiliaryControl() {}
    virtual void hideControlsForAuxiliaryControl() {}

protected:
    ~TLPlayerControlsHost() = default;
};
