#pragma once

#include "platform/desktop/YNYonder.h"

class TLPlayerController;

// The answers to the now-playing service's requests for previews. Both fail for a null controller. Main thread.

/// Fails unless there is a picture for every time. The pictures are encoded, and the completion called, in the
/// background.
void TLGenerateNowPlayingThumbnails(TLPlayerController* controller, const YNVideoThumbnailRequest& request,
                                    YNYonder::ThumbnailsCompletion completion);

/// Content that has no waveform gives no samples, and no error.
void TLGenerateNowPlayingAmplitudeSamples(TLPlayerController* controller, std::int64_t count,
                                          YNYonder::SamplesCompletion completion);
