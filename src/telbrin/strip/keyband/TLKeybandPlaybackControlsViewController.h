#pragma once

#include "telbrin/strip/shared/TLStripPlaybackViewController.h"

/// A string of the defaults domain "telbrin": the bundle identifier of the one application that has a play button of
/// its own in the strip. Empty at first.
inline constexpr std::string_view TLKeybandHostWithoutPlayButtonDefaultsKey = "TLKeybandHostWithoutPlayButton";

/// The Keyband playback item. Its timeline always ends in the remaining time.
class TLKeybandPlaybackControlsViewController : public TLStripPlaybackViewController {
    PN_OBJECT(TLKeybandPlaybackControlsViewController, TLStripPlaybackViewController);

public:
    bool wantsPlayButton() const override;

protected:
    std::shared_ptr<TLStripScrubberController> makeScrubberController() override;
};
