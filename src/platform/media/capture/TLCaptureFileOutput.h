#pragma once

#include "platform/media/capture/TLCaptureOutput.h"
#include "platform/runtime/KNTime.h"
#include "platform/runtime/PNURL.h"

class Recorder;

// The keys of output settings; each takes a number. What is left out follows the session's preset and the device.

/// The picture is scaled down to fit these, and keeps its shape.
inline constexpr std::string_view TLVideoWidthKey = "TLVideoWidthKey";
inline constexpr std::string_view TLVideoHeightKey = "TLVideoHeightKey";
inline constexpr std::string_view TLVideoAverageBitRateKey = "TLVideoAverageBitRateKey";
inline constexpr std::string_view TLSampleRateKey = "TLSampleRateKey";
inline constexpr std::string_view TLNumberOfChannelsKey = "TLNumberOfChannelsKey";
inline constexpr std::string_view TLEncoderBitRateKey = "TLEncoderBitRateKey";

/// Records what its connections bring, as H.264 and AAC in an MPEG-4 file. Keys: "recording", "recordingPaused".
///
/// The file grows in fragments of a second and is playable after each, so a recording that is cut short by a
/// full disk, a lost device or the death of the process keeps what it has.
class TLCaptureFileOutput : public TLCaptureOutput {
    PN_OBJECT(TLCaptureFileOutput, TLCaptureOutput);

public:
    /// `error` says what cut the recording short or kept it from starting. Where nothing was recorded, there is an
    /// error and no file.
    using FinishHandler = std::function<void(const PNURL& url, const std::shared_ptr<PNError>& error)>;

    /// A file that exists is an error, and is left alone. `didFinish` is called once and later, on the main thread,
    /// when the file is complete and "recording" has become false. The output stays alive until then.
    void startRecordingToOutputFileURL(const PNURL& url, FinishHandler didFinish = {});
    /// A pause leaves no gap in the file.
    void pauseRecording();
    void resumeRecording();
    /// Nothing more is recorded, but `isRecording` holds until the file is complete.
    void stopRecording();

    /// Also while paused.
    bool isRecording() const { return _isRecording; }
    bool isRecordingPaused() const { return _isRecordingPaused; }

    KNTime recordedDuration() const;
    std::int64_t recordedFileSize() const;
    /// The pictures that were left out because the encoder had fallen behind.
    std::int64_t droppedFrameCount() const;

protected:
    /// They count from the next recording on.
    PNDictionary settingsForMediaType(std::string_view mediaType) const;
    void setSettingsForMediaType(PNDictionary settings, std::string_view mediaType);

private:
    static void declareKeys(PNKeys<Self>& keys);

    std::shared_ptr<CaptureConsumer> consumer() const override;
    void sessionDidChange() override;
    void inputDidFail(const std::shared_ptr<PNError>& error) override;

    /// The device that feeds the output with a media type now, or null.
    std::shared_ptr<TLCaptureDevice> liveDevice(std::string_view mediaType) const;
    void recorderDidFinish();

    PNDictionary _videoSettings;
    PNDictionary _audioSettings;
    bool _isRecording = false;
    bool _isRecordingPaused = false;
    std::shared_ptr<Recorder> _recorder;
};

/// Records pictures and sound.
class TLCaptureMovieFileOutput : public TLCaptureFileOutput {
    PN_OBJECT(TLCaptureMovieFileOutput, TLCaptureFileOutput);

public:
    /// The settings stay with the connection's media type when another device takes its place.
    PNDictionary outputSettingsForConnection(const TLCaptureConnection& connection) const {
        return settingsForMediaType(connection.mediaType());
    }
    void setOutputSettings(PNDictionary settings, const TLCaptureConnection& connection) {
        setSettingsForMediaType(std::move(settings), connection.mediaType());
    }

private:
    bool takesMediaType(std::string_view) const override { return true; }
};

/// Records sound only.
class TLCaptureAudioFileOutput : public TLCaptureFileOutput {
    PN_OBJECT(TLCaptureAudioFileOutput, TLCaptureFileOutput);

public:
    PNDictionary audioSettings() const { return settingsForMediaType(TLMediaTypeAudio); }
    void setAudioSettings(PNDictionary settings) { setSettingsForMediaType(std::move(settings), TLMediaTypeAudio); }

private:
    bool takesMediaType(std::string_view mediaType) const override { return mediaType == TLMediaTypeAudio; }
};
