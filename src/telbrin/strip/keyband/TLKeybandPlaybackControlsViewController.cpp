/*
 * Decides whether the playback item has its own play button, and supplies the Keyband scrubber
 * controller.
 */
#include "telbrin/strip/keyband/TLKeybandPlaybackControlsViewController.h"

#include "platform/runtime/PNBundle.h"
#include "platform/runtime/PNUserDefaults.h"
#include "telbrin/strip/keyband/TLKeybandScrubberController.h"

bool TLKeybandPlaybackControlsViewController::wantsPlayButton() const {
    const std::string host =
        PNUserDefaults::forDomain("telbrin").stringForKey(TLKeybandHostWithoutPlayButtonDefaultsKey);
    // With no host stored, the button is wanted; it is left out only on an exact match with the
    // running bundle's identifier.
    return host.empty() || host != PNBundle::mainBundle().bundleIdentifier();
}

std::shared_ptr<TLStripScrubberController> TLKeybandPlaybackControlsViewController::makeScrubberController() {
    return PNMake<TLKeybandScrubberController>();
}
