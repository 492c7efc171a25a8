#pragma once

#include "platform/media/private/Interrupter.h"
#include "platform/media/private/MediaInfo.h"

#include <functional>

class PNURL;
class TLAsset;

/// Reads the packets of an asset: a file, an HTTP(S) resource, an HLS stream or a composition. Times start at zero
/// whatever the container says.
///
/// Every call may wait for a file or the network, so a demuxer belongs to one worker at a time. Its `Interrupter`
/// ends a wait from outside; to go on afterwards, reset the interrupter and `seek`.
class Demuxer {
public:
    struct Opened {
        std::unique_ptr<Demuxer> demuxer;
        /// Set when there is no demuxer.
        std::shared_ptr<PNError> error;
    };

    enum class Result { Packet, End, Interrupted, Failed };

    struct Window {
        Microseconds start = 0;
        Microseconds end = 0;
    };

    /// Also loads the asset's keys, or fails them, if that has not happened yet: they are there when this returns.
    /// The demuxer does not keep the asset.
    static Opened open(TLAsset& asset, std::shared_ptr<Interrupter> interrupter);
    static Opened open(const PNURL& url, std::shared_ptr<Interrupter> interrupter);

    virtual ~Demuxer() = default;

    const MediaInfo& info() const { return _info; }

    /// Chooses the streams whose packets `read` gives; at first, the default video and audio streams. A stream that
    /// is added is complete from the next `seek` on.
    virtual void selectStreams(std::vector<int> indexes) { _selectedStreams = std::move(indexes); }

    /// The next packet, in about the order of decoding. Damaged data is skipped and a truncated file ends early. Live
    /// media starts near the end of its window, and waits there for more.
    virtual Result read(Packet& packet) = 0;

    /// Goes to the last key frame of the selected video stream at or before `time` (without video, to a little
    /// before `time`; the first key frame when none is early enough), and answers that frame's time. Nothing when
    /// interrupted or impossible.
    virtual std::optional<Microseconds> seek(Microseconds time) = 0;

    /// Where `seek` can go; empty when it cannot. A live window moves during `read`, `seek` and `refresh`, and ends
    /// a safe distance before the newest segment does.
    virtual Window seekableWindow() const;

    /// For live media that is not being read: fetches the playlist if that is due, and answers the seconds until
    /// it is due again. Nothing when the window does not move (any more).
    virtual std::optional<double> refresh() { return std::nullopt; }

    /// Where opening left the length unknown and seeks off, because finding them takes far more of the media than
    /// playing needs first (a fragmented movie from a server whose fragments are not listed at its start), starts a
    /// worker that looks for them, over a connection of its own, with the same interrupter and limits. If it finds
    /// them, it calls `didScan` on its thread, after which `finishScan` takes them in; if not, nothing changes.
    /// Destroying the demuxer interrupts the worker.
    virtual void startScan(std::function<void()>) {}
    /// True when it has taken in what the scan found: `info` and `seekableWindow` have changed.
    virtual bool finishScan() { return false; }

    /// Why the last call failed.
    const std::shared_ptr<PNError>& error() const { return _error; }

protected:
    explicit Demuxer(std::shared_ptr<Interrupter> interrupter) : _interrupter(std::move(interrupter)) {}

    /// Ends the opening of a demuxer whose start gave the FFmpeg result `result`.
    static Opened finishOpening(std::unique_ptr<Demuxer> demuxer, int result);

    bool isSelected(int index) const;
    /// The stream whose key frames `seek` looks for: the selected video stream, else audio, else null.
    const StreamInfo* leadingStream() const;
    /// What a negative FFmpeg result means for `read`.
    Result endWith(int result);

    MediaInfo _info;
    std::vector<int> _selectedStreams;
    std::shared_ptr<Interrupter> _interrupter;
    std::shared_ptr<PNError> _error;
};
