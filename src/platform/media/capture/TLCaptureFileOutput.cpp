/*
 * Turns a session's live camera and microphone into encoder settings and runs one Recorder at a
 * time with them. Starting a recording checks the state, derives the settings, creates the
 * recorder and then has the session route again, since consumer() offers the recorder only while
 * _isRecording is true. Every ending, whether asked for, caused by the session or by a failed
 * input, goes through the recorder, whose callback reaches recorderDidFinish before the caller's
 * handler. The finished recorder is kept, so duration, size and dropped frames still answer for it
 * until the next start replaces it.
 */
#include "platform/media/capture/TLCaptureFileOutput.h"

#include "platform/media/assets/TLMediaError.h"
#include "platform/media/capture/TLCaptureSession.h"
#include "platform/media/capture/private/Recorder.h"
#include "platform/runtime/PNNumbers.h"

namespace {

// Defaults taken from the session's preset. Output settings can override the height and the bit
// rate, but rateFactor has no key and goes to the encoder as it is.
struct Quality {
    int maximumHeight;
    int rateFactor;
    int bitRatePerChannel;
};

// Whatever is neither Low nor Medium gets the values of High, where the largest int means that the
// height is not limited.
Quality qualityOfPreset(std::string_view preset) {
    if (preset == TLCaptureSessionPresetLow)
        return {240, 28, 32000};
    if (preset == TLCaptureSessionPresetMedium)
        return {480, 24, 64000};
    return {std::numeric_limits<int>::max(), 21, 96000};
}

// A value that is not a number or is below 1 counts as left out, so a width of 0 gives the
// fallback and not an empty picture.
int settingOr(const PNDictionary& settings, std::string_view key, int fallback) {
    const PNValue value = PNValueForKey(settings, key);
    return value.isNumber() && value.as<double>() >= 1 ? PNSaturate<int>(value.as<double>()) : fallback;
}

VideoEncoder::Settings videoSettings(const TLCaptureDevice& camera, const Quality& quality,
                                     const PNDictionary& settings) {
    const TLCaptureDeviceFormat format = camera.activeFormat().value_or(TLCaptureDeviceFormat{});
    // A camera that gives no usable dimensions is treated as 1280 x 720.
    const DWSize size = format.width > 0 && format.height > 0 ? format.presentationDimensions() : DWSize(1280, 720);
    const int unlimited = std::numeric_limits<int>::max();
    const int width = settingOr(settings, TLVideoWidthKey, unlimited);
    // A width that is set lifts the preset's height limit. With 1920 x 1080 and a width of 1280
    // under Low, the scale is 1280 / 1920 and the result is 1280 x 720, not 240 lines. Without a
    // width, Medium scales 1440 x 1080 by 480 / 1080 to 640 x 480.
    const int height = settingOr(settings, TLVideoHeightKey, width == unlimited ? quality.maximumHeight : unlimited);
    // The 1.0 keeps small pictures from being enlarged, and one scale for both sides keeps the
    // shape.
    const double scale = std::min({1.0, width / size.width, height / size.height});
    return {.width = PNSaturate<int>(std::round(size.width * scale)),
            .height = PNSaturate<int>(std::round(size.height * scale)),
            .frameRate = format.frameRate,
            .quality = quality.rateFactor,
            .bitRate = settingOr(settings, TLVideoAverageBitRateKey, 0),
            .isLive = true,
            .colorSpace = captureColorSpace};
}

AudioEncoder::Settings audioSettings(const TLCaptureDevice& microphone, const Quality& quality,
                                     const PNDictionary& settings) {
    const TLCaptureDeviceFormat format = microphone.activeFormat().value_or(TLCaptureDeviceFormat{});
    // The clamp also keeps the division below from ever having a zero divisor.
    const int channelCount = std::clamp(settingOr(settings, TLNumberOfChannelsKey, format.channelCount), 1, 2);
    // The setting is the rate of all channels together, while the encoder wants it for each:
    // 128000 with two channels becomes 64000.
    const int bitRate = settingOr(settings, TLEncoderBitRateKey, quality.bitRatePerChannel * channelCount);
    return {.sampleRate = settingOr(settings, TLSampleRateKey, format.sampleRate),
            .channelCount = channelCount,
            .bitRatePerChannel = bitRate / channelCount};
}

std::shared_ptr<PNError> refusal(std::string reason) {
    return TLMakeMediaError(TLMediaErrorCode::Unknown,
                            {.description = "The recording could not be started.", .failureReason = std::move(reason)});
}

} // namespace

void TLCaptureFileOutput::declareKeys(PNKeys<Self>& keys) {
    keys.add("recording", &Self::isRecording);
    keys.add("recordingPaused", &Self::isRecordingPaused);
}

PNDictionary TLCaptureFileOutput::settingsForMediaType(std::string_view mediaType) const {
    return mediaType == TLMediaTypeVideo ? _videoSettings : _audioSettings;
}

void TLCaptureFileOutput::setSettingsForMediaType(PNDictionary settings, std::string_view mediaType) {
    (mediaType == TLMediaTypeVideo ? _videoSettings : _audioSettings) = std::move(settings);
}

void TLCaptureFileOutput::startRecordingToOutputFileURL(const PNURL& url, FinishHandler didFinish) {
    // Holds its own copy of the URL and the handler, because both paths below call it after this
    // method has returned.
    const auto report = [url, didFinish = std::move(didFinish)](const std::shared_ptr<PNError>& error) {
        if (didFinish)
            didFinish(url, error);
    };
    const auto camera = liveDevice(TLMediaTypeVideo);
    const auto microphone = liveDevice(TLMediaTypeAudio);
    // The first reason that applies is reported. A refusal leaves the state untouched and is
    // queued, so the handler does not run inside this call.
    const auto error = _isRecording             ? refusal("Another recording is running.")
                       : !url.isFileURL()       ? refusal("Only files can be recorded to.")
                       : !camera && !microphone ? refusal("No camera or microphone is running.")
                                                : nullptr;
    if (error)
        return PNQueue::main().async([report, error] { report(error); });

    // A live device was found through the session, so session() is not null from here on.
    const Quality quality = qualityOfPreset(session()->sessionPreset());
    RecordingFile::Settings settings{.url = url};
    if (camera)
        settings.video = videoSettings(*camera, quality, _videoSettings);
    if (microphone)
        settings.audio = audioSettings(*microphone, quality, _audioSettings);

    // The callback holds a strong reference to the output, which keeps it alive while the file is
    // being finished. The state is cleared before the report, so the handler already finds the
    // output idle.
    _recorder = Recorder::start(settings, [self = PNRetain(this), report](const std::shared_ptr<PNError>& outcome) {
        self->recorderDidFinish();
        report(outcome);
    });
    auto change = changing("recording");
    // This has to precede applyConfiguration, which asks consumer() for the recorder; with the
    // flag still false no samples would be routed to it.
    _isRecording = true;
    session()->applyConfiguration();
}

// The key changes only if the recorder accepts the pause, so a refused call leaves it as it was.
void TLCaptureFileOutput::pauseRecording() {
    if (_isRecording && !_isRecordingPaused && _recorder->setPaused(true))
        assign("recordingPaused", _isRecordingPaused, true);
}

void TLCaptureFileOutput::resumeRecording() {
    if (_isRecordingPaused && _recorder->setPaused(false))
        assign("recordingPaused", _isRecordingPaused, false);
}

// Clears no flag itself: _isRecording stays true until recorderDidFinish, and a second call in
// between is passed to the recorder again.
void TLCaptureFileOutput::stopRecording() {
    if (_isRecording)
        _recorder->stop(nullptr);
}

void TLCaptureFileOutput::recorderDidFinish() {
    // Both keys have their new values before an observer of either looks.
    auto change = changing("recording");
    _isRecording = false;
    // Routes again so that the feeds let go of the recorder. The session may be gone by now, as
    // its end is one of the things that stop a recording.
    if (const auto session = this->session())
        session->applyConfiguration();
    assignIfChanged("recordingPaused", _isRecordingPaused, false);
}

KNTime TLCaptureFileOutput::recordedDuration() const {
    return _recorder ? fromMicroseconds(_recorder->duration()) : KNTime::invalid();
}

std::int64_t TLCaptureFileOutput::recordedFileSize() const {
    return _recorder ? _recorder->fileSize() : 0;
}

std::int64_t TLCaptureFileOutput::droppedFrameCount() const {
    return _recorder ? _recorder->droppedFrameCount() : 0;
}

std::shared_ptr<TLCaptureDevice> TLCaptureFileOutput::liveDevice(std::string_view mediaType) const {
    const auto connection = connectionWithMediaType(mediaType);
    // A connection is found only through the session, so session() can be used here without a
    // check.
    if (!connection || !connection->isEnabled() || !session()->isRunning())
        return nullptr;
    const auto device = connection->input()->device();
    return device->isConnected() ? device : nullptr;
}

std::shared_ptr<CaptureConsumer> TLCaptureFileOutput::consumer() const {
    // The flag decides and not the pointer, since _recorder still holds the last recording after
    // it has finished.
    return _isRecording ? _recorder : nullptr;
}

void TLCaptureFileOutput::sessionDidChange() {
    if (!_isRecording)
        return;
    // Stopping the session, removing the output and destroying the session all end the recording
    // here without an error. In the latter two cases session() is already null.
    if (!session() || !session()->isRunning())
        return stopRecording();
    // Another device may take the place of one, but a track is not left without any.
    if ((_recorder->recordsVideo() && !connectionWithMediaType(TLMediaTypeVideo)) ||
        (_recorder->recordsAudio() && !connectionWithMediaType(TLMediaTypeAudio)))
        _recorder->stop(TLMakeMediaError(TLMediaErrorCode::DeviceWasDisconnected));
}

// One failed input ends the whole recording, even if the other track still has a working device.
void TLCaptureFileOutput::inputDidFail(const std::shared_ptr<PNError>& error) {
    if (_isRecording)
        _recorder->stop(error);
}
