/*
 * Picks the track view for audio or video. The slider and its controller recognise a video track
 * by casting to TLKeybandVideoTrackView, so another class here would get no thumbnails.
 */
#pragma once

#include "telbrin/strip/keyband/TLKeybandAudioTrackView.h"
#include "telbrin/strip/keyband/TLKeybandVideoTrackView.h"
#include "telbrin/strip/shared/TLStripTrackViewController.h"

/// Owns a Keyband track view.
class TLKeybandTrackViewController : public TLStripTrackViewController {
    PN_OBJECT(TLKeybandTrackViewController, TLStripTrackViewController);

    std::shared_ptr<TLStripTrackView> makeTrackView(bool isForAudio) override {
        if (isForAudio)
            return PNMake<TLKeybandAudioTrackView>();
        return PNMake<TLKeybandVideoTrackView>();
    }
};
