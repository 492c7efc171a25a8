// Hearing and metering the microphone.

#include "telbrin/capture/TLCaptureController.h"

#include "platform/media/capture/TLCaptureAudioPreviewOutput.h"
#include "platform/media/capture/TLCaptureSession.h"
#include "platform/runtime/PNQueue.h"
#include "telbrin/utilities/TLLogging.h"

namespace {

constexpr double audioLevelInterval = 0.033;
constexpr double volumeStep = 0.1;

} // namespace

void TLCaptureController::declareMonitoringKeys(PNKeys<Self>& keys) {
    keys.add("audioLevel", &Self::audioLevel);
    keys.add("audioPreviewVolume", &Self::audioPreviewVolume, &Self::setAudioPreviewVolume);

    keys.action("increaseAudioPreviewVolume", &Self::increaseAudioPreviewVolume);
    keys.action("decreaseAudioPreviewVolume", &Self::decreaseAudioPreviewVolume);
    keys.action("changeAudioPreviewVolumeToMaximum", &Self::changeAudioPreviewVolumeToMaximum);
    keys.action("changeAudioPreviewVolumeToMinimum", &Self::changeAudioPreviewVolumeToMinimum);
}

void TLCaptureController::startAudioPreview() {
    const auto existing = _session->firstAudioPreviewOutput();
    // A preview output that the session already has is reused, and only a new one is added below,
    // so a repeated start does not add a second output.
    _audioPreviewOutput = existing ? existing : PNMake<TLCaptureAudioPreviewOutput>();
    // The volume is set before a new output joins the session, so it comes in at the chosen level.
    _audioPreviewOutput->setVolume(_audioPreviewVolume);
    _audioLevelIndicatorTimer =
        PNTimer::every(audioLevelInterval, PNQueue::main(), ifAlive([this] { measureAudioLevel(); }));
    if (!existing)
        _session->addOutput(_audioPreviewOutput);
}

void TLCaptureController::measureAudioLevel() {
    // With no output or no channel this stays at minus infinity, and the power below becomes 0,
    // which reads as silence.
    double decibels = -PNInfinity;
    if (_audioPreviewOutput)
        for (const auto& connection : _audioPreviewOutput->connections())
            for (const TLCaptureAudioChannel& channel : connection->audioChannels())
                decibels = std::fmax(decibels, channel.averagePowerLevel);
    // Turns the loudest channel's decibels into a linear amplitude, doubled: 0 dB gives 2, -6 dB
    // about 1 and -20 dB 0.2. The result can therefore exceed 1.
    assign("audioLevel", _audioLevel, 2 * std::pow(10, 0.05 * decibels));
}

void TLCaptureController::setAudioPreviewVolume(float volume) {
    TLAuditedLogProem(this, "audioPreviewVolume: %f", volume);
    auto change = changing("audioPreviewVolume");
    // The exchange stores the volume even when there is no output yet; startAudioPreview then
    // applies the stored value. An unchanged volume is not sent to the output again.
    if (std::exchange(_audioPreviewVolume, volume) != volume && _audioPreviewOutput)
        _audioPreviewOutput->setVolume(volume);
}

void TLCaptureController::increaseAudioPreviewVolume() {
    // The step is cut off at the top: 0.95 becomes 1, not 1.05. Decreasing stops at 0 in the same
    // way.
    setAudioPreviewVolume(static_cast<float>(std::fmin(_audioPreviewVolume + volumeStep, 1.0)));
}

void TLCaptureController::decreaseAudioPreviewVolume() {
    setAudioPreviewVolume(static_cast<float>(std::fmax(_audioPreviewVolume - volumeStep, 0.0)));
}

void TLCaptureController::changeAudioPreviewVolumeToMaximum() {
    setAudioPreviewVolume(1);
}

void TLCaptureController::changeAudioPreviewVolumeToMinimum() {
    setAudioPreviewVolume(0);
}
