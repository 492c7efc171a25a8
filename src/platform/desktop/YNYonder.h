#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/runtime/PNObservation.h"

#include <array>

class MPRISPlayer;
class PNError;

/// What a user can ask of the player from outside it.
enum class YNCommand : std::uint32_t {
    Play = 0,
    Pause = 1,
    TogglePlayback = 2,
    Stop = 3,
    Next = 4,
    Previous = 5,
    BeginScanningForward = 8,
    EndScanningForward = 9,
    BeginScanningBackward = 10,
    EndScanningBackward = 11,
    SkipForward = 17,
    SkipBackward = 18,
    ChangeRate = 19,
    SeekToPosition = 24,
};

/// Times are seconds.
struct YNCommandOptions {
    /// Negative for a skip backward.
    std::optional<double> skipInterval{};
    std::optional<double> playbackRate{};
    /// On the scale of `YNNowPlayingInfo::elapsedTime`.
    std::optional<double> playbackPosition{};
    /// It is the system that asks, not the user.
    bool isInterruption = false;
};

/// A command that was not meant for a handler counts as a success.
enum class YNCommandStatus : std::uint32_t { Success = 0, Failed = 2 };

enum class YNMediaType { Video, Audio };
enum class YNPlaybackState { Unknown = 0, Playing = 1, Paused = 2 };

/// What is playing. A player that has nothing loaded leaves all of it out. Times are seconds.
struct YNNowPlayingInfo {
    bool hasContent() const { return mediaType.has_value(); }

    std::optional<YNMediaType> mediaType{};
    std::optional<std::string> title{};
    std::optional<std::string> artist{};
    std::optional<double> duration{};
    /// At the moment of publication; the service counts on from there at the rate. May be NaN.
    std::optional<double> elapsedTime{};
    std::optional<double> playbackRate{};
};

struct YNVideoThumbnailRequest {
    std::array<double, 256> times{};
    /// How many of the times are meant. It may claim more than there are.
    std::uint64_t count = 0;
    DWSize size{};
};

struct YNVideoThumbnail {
    PNData pngData;
    double time = 0;
};

/// The now-playing service: what this process plays, and the commands that come back from media keys and widgets.
///
/// While information is published the process is an MPRIS player on the session bus, if there is one. Scanning,
/// thumbnails and amplitudes have no word there, and can only be asked for through this class. Main thread; no call
/// waits for the bus, and none touches it before the first publication.
class YNYonder {
public:
    using CommandHandler = std::function<YNCommandStatus(YNCommand, const YNCommandOptions&)>;
    /// Each supported command, and whether it is enabled.
    using Commands = std::map<YNCommand, bool>;
    /// The two completions are called once, on any thread, with a result or with an error.
    using ThumbnailsCompletion = std::function<void(std::vector<YNVideoThumbnail>, std::shared_ptr<PNError>)>;
    using SamplesCompletion = std::function<void(std::vector<float>, std::shared_ptr<PNError>)>;
    using ThumbnailsCallback = std::function<void(const YNVideoThumbnailRequest&, ThumbnailsCompletion)>;
    using SamplesCallback = std::function<void(std::int64_t count, SamplesCompletion)>;
    using VolumeHandler = std::function<void(double volume)>;

    static YNYonder& localOrigin();

    // For the player

    /// Every handler hears every command.
    PNObservation addCommandHandler(CommandHandler handler);
    /// Nothing leaves the process until it has been allowed to.
    void setCanBeNowPlayingApplication(bool canBe);
    /// Replaces what is published; nothing takes the process off the desktop's list of players.
    void setNowPlayingInfo(std::optional<YNNowPlayingInfo> info);
    void setPlaybackState(YNPlaybackState state);
    void setSupportedCommands(Commands commands);
    void setVideoThumbnailsRequestCallback(ThumbnailsCallback callback) { _thumbnailsCallback = std::move(callback); }
    void setAudioAmplitudeSamplesRequestCallback(SamplesCallback callback) { _samplesCallback = std::move(callback); }
    /// The volume of what is playing, from 0 to 1: the one that the player's own controls show, and that is heard.
    void setVolume(double volume);
    /// Gives the player a volume from 0 to 1 that the desktop asks for. Without a handler the volume stays as it is.
    void setVolumeHandler(VolumeHandler handler) { _volumeHandler = std::move(handler); }
    /// The name for people under which the desktop lists the process. Otherwise that of the host's Qt application,
    /// which is the program's name unless the host set another.
    void setApplicationName(std::string name);

    // For whoever shows or controls it

    bool isPublished() const { return _canBeNowPlayingApplication && _info; }
    const std::optional<YNNowPlayingInfo>& nowPlayingInfo() const { return _info; }
    /// The elapsed time now, within the duration. Zero when it is not known.
    double position() const;
    YNPlaybackState playbackState() const { return _playbackState; }
    const Commands& supportedCommands() const { return _commands; }
    bool isCommandEnabled(YNCommand command) const;
    double volume() const { return _volume; }
    const std::optional<std::string>& applicationName() const { return _applicationName; }

    /// Fails when any handler does.
    YNCommandStatus sendCommand(YNCommand command, const YNCommandOptions& options = {});
    /// Empty while nobody serves such requests.
    ThumbnailsCallback videoThumbnailsRequestCallback() const { return _thumbnailsCallback; }
    SamplesCallback audioAmplitudeSamplesRequestCallback() const { return _samplesCallback; }
    /// Within 0 and 1, and nothing for NaN. The new volume is published once the player has taken it.
    void requestVolume(double volume);

private:
    YNYonder() = default;
    void didChange();

    std::map<std::uint64_t, CommandHandler> _handlers;
    std::uint64_t _handlerCount = 0;
    bool _canBeNowPlayingApplication = false;
    std::optional<YNNowPlayingInfo> _info;
    double _publicationTime = 0;
    YNPlaybackState _playbackState = YNPlaybackState::Unknown;
    Commands _commands;
    ThumbnailsCallback _thumbnailsCallback;
    SamplesCallback _samplesCallback;
    double _volume = 1;
    VolumeHandler _volumeHandler;
    std::optional<std::string> _applicationName;

    bool _isAnnouncementPending = false;
    /// Made for the first publication, and never destroyed.
    MPRISPlayer* _player = nullptr;
};
