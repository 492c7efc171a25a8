/*
 * Carries out an export in fixed steps: check the output, open the source, open a temporary file
 * with its tracks, pass packets to them, and finish the file. Each step returns null or the error
 * that ends the export, and leaves behind what the next one needs, such as the demuxer, the range
 * and the tracks. Only a rename at the very end touches the output. Until then the destructor
 * removes the temporary file, whichever step fails.
 */
#include "platform/media/export/private/Exporter.h"

#include "platform/media/assets/TLAudioMix.h"
#include "platform/media/assets/TLComposition.h"
#include "platform/media/assets/TLMediaError.h"
#include "platform/media/export/private/CopiedTrack.h"
#include "platform/media/export/private/EncodedTrack.h"
#include "platform/media/export/private/MovieDuration.h"
#include "platform/runtime/PNProcessInfo.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

/// Reading starts this early, since the sound for a key frame may be stored before it.
constexpr Microseconds runUp = oneSecond / 4;
/// No file stores its tracks further apart, so one that is still missing by then has ended.
constexpr Microseconds widestInterleaving = 10 * oneSecond;

std::shared_ptr<PNError> refusal(std::string reason) {
    return TLMakeMediaError(TLMediaErrorCode::EncodeFailed,
                            {.description = "The media could not be exported.", .failureReason = std::move(reason)});
}

// Any FFmpeg result can be passed in, as those from zero up give null. A missing codec keeps its
// own error, and all else is reported as a failure to write.
std::shared_ptr<PNError> failureFor(int result) {
    if (result >= 0)
        return nullptr;
    const bool lacksCodec = result == AVERROR_DECODER_NOT_FOUND || result == AVERROR_ENCODER_NOT_FOUND;
    return lacksCodec ? errorFromFFmpeg(result) : errorFromWriting(result);
}

std::vector<PNURL> sourcesOf(const TLAsset& asset) {
    std::vector<PNURL> urls;
    if (const auto* file = dynamic_cast<const TLURLAsset*>(&asset))
        urls.push_back(file->URL());
    if (const auto* composition = dynamic_cast<const TLComposition*>(&asset))
        for (const TLComposition::Clip& clip : composition->clips())
            urls.push_back(clip.url);
    return urls;
}

} // namespace

Exporter::Exporter(TLAsset& asset, const ExportPreset& preset, const Settings& settings,
                   std::shared_ptr<Interrupter> interrupter, std::atomic<float>& progress)
    : _asset(asset), _preset(preset), _settings(settings), _interrupter(std::move(interrupter)), _progress(progress) {}

Exporter::~Exporter() {
    // The path is set only between opening the file and renaming it, so there is nothing to remove
    // before or after. The writer may still have the file open here, which POSIX allows.
    if (!_partialPath.empty())
        std::remove(_partialPath.c_str());
}

std::shared_ptr<PNError> Exporter::run() {
    // The order matters: `openFile` makes its tracks from the demuxer and the range that
    // `openSource` sets.
    for (const auto step : {&Exporter::checkOutput, &Exporter::openSource, &Exporter::openFile,
                            &Exporter::transferPackets, &Exporter::finishFile}) {
        if (Failure failure = (this->*step)())
            return failure;
        // Asked after the last step too, which makes this the final moment at which a cancellation
        // keeps the output as it was.
        if (_interrupter->isInterrupted())
            return TLMakeMediaError(TLMediaErrorCode::Cancelled);
    }
    // Both names are in one directory, so the rename replaces an existing file in a single step,
    // and nobody sees half a movie.
    if (std::rename(_partialPath.c_str(), _settings.outputURL.path().c_str()) != 0)
        return errorFromWriting(AVERROR(errno));
    _partialPath.clear();
    return nullptr;
}

Exporter::Failure Exporter::checkOutput() {
    std::error_code ignored;
    const fs::path output = _settings.outputURL.path();
    const fs::file_status status = fs::status(output, ignored);
    // An output that does not exist yet passes. A directory or a device does not.
    if (!_settings.outputURL.isFileURL() || (fs::exists(status) && !fs::is_regular_file(status)))
        return refusal("The destination is not a file.");
    // This compares the files themselves and not the spelling of their paths, so a link to a
    // source is recognised. It is false where the output does not exist.
    for (const PNURL& source : sourcesOf(_asset))
        if (source.isFileURL() && fs::equivalent(source.path(), output, ignored))
            return refusal("It would replace the original.");
    // Renaming asks only the directory for permission.
    constexpr fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // One write bit is enough, whoever it is for: a file with mode 0444 is refused, one with 0644
    // is not.
    if (fs::exists(status) && (status.permissions() & writable) == fs::perms::none)
        return failureFor(AVERROR(EACCES));
    return nullptr;
}

Exporter::Failure Exporter::openSource() {
    auto [demuxer, error] = Demuxer::open(_asset, _interrupter);
    if (!demuxer)
        return error;
    _demuxer = std::move(demuxer);
    const MediaInfo& info = _demuxer->info();
    if (info.isProtected)
        return refusal("It is protected.");
    if (info.isLive)
        return refusal("It is a live broadcast.");

    // An invalid range leaves `_range` at its defaults, from zero to the end of time.
    if (const KNTimeRange& range = _settings.timeRange; range.isValid())
        _range = {std::max<Microseconds>(toMicroseconds(range.start), 0), toMicroseconds(range.end(), endOfTime)};
    // Of media that lasts 12 s, a range from 5 s to 30 s becomes 5 s to 12 s. One from 15 s on is
    // refused below, so the length that `transferPackets` divides by is above zero.
    _range.end = std::min(_range.end, info.duration.value_or(endOfTime));
    return _range.isOverAt(_range.start) ? refusal("There is nothing in the selected range.") : nullptr;
}

Exporter::Failure Exporter::openFile() {
    const std::string name = ".export-" + PNProcessInfo::globallyUniqueString();
    const std::string path = fs::path(_settings.outputURL.path()).replace_filename(name);
    if (const int result = _writer.open(path, MovieWriter::Container::MOV, MovieWriter::Layout::Whole); result < 0)
        return failureFor(result);
    // Remembered only once the file is open, so a failure to open it leaves nothing to remove.
    _partialPath = path;

    // A file that was private stays so.
    std::error_code ignored;
    // The owner's own access is added because the file is still to be finished under this path:
    // 0600 stays 0600, but 0060 becomes 0660. A failure to set the mode does not stop the export.
    if (const fs::file_status replaced = fs::status(_settings.outputURL.path(), ignored); fs::exists(replaced))
        fs::permissions(
            path, (replaced.permissions() & fs::perms::all) | fs::perms::owner_read | fs::perms::owner_write, ignored);

    std::vector<int> indexes;
    for (const auto& stream : _demuxer->info().streams) {
        if (auto track = makeTrack(*stream)) {
            if (Failure failure = failureFor(track->open()))
                return failure;
            _tracks.emplace(stream->index, std::move(track));
            indexes.push_back(stream->index);
        }
    }
    // Only streams with a track are read, which is why `transferPackets` can look the track up
    // without a check.
    _demuxer->selectStreams(std::move(indexes));
    copyMetadata();
    return nullptr;
}

/// Null for a stream that is left out.
std::unique_ptr<ExportedTrack> Exporter::makeTrack(const StreamInfo& stream) {
    const MediaInfo& info = _demuxer->info();
    const bool canCopy = _preset.copies && CopiedTrack::canCopyFrom(_asset, info) && CopiedTrack::canCopy(stream);

    if (stream.type() == AVMEDIA_TYPE_VIDEO) {
        // The default stream is recognised by its address, so `stream` has to be the demuxer's own
        // object and not a copy.
        if (&stream != info.defaultStream(AVMEDIA_TYPE_VIDEO).get())
            return nullptr;
        if (!canCopy || _settings.videoComposition)
            return std::make_unique<EncodedVideoTrack>(stream, _range, _writer, _preset, _settings.videoComposition);
    } else if (stream.type() == AVMEDIA_TYPE_AUDIO) {
        // Without a mix the volume is 1, and only another value forces sound that could be copied
        // to be encoded.
        const float volume = _settings.audioMix ? _settings.audioMix->volumeForTrack(stream.trackID()) : 1;
        if (!canCopy || volume != 1)
            return std::make_unique<EncodedAudioTrack>(stream, _range, _writer, volume);
    }
    // Subtitles and other kinds get this far and can only be copied, so the presets that encode
    // leave them out.
    return canCopy ? std::make_unique<CopiedTrack>(stream, _range, _writer) : nullptr;
}

void Exporter::copyMetadata() {
    for (const auto& [key, value] : _demuxer->info().tags)
        _writer.setTag(key, value);
    // For a range from 60 s to 120 s, a chapter from 50 s to 80 s becomes one from 0 to 20 s, and
    // one that ends at 60 s is dropped.
    for (const auto& [start, end, title] : _demuxer->info().chapters)
        if (!_range.isNotAfterStart(end) && !_range.isOverAt(start))
            _writer.addChapter(
                {std::max(start, _range.start) - _range.start, std::min(end, _range.end) - _range.start, title});
}

Exporter::Failure Exporter::transferPackets() {
    // What cannot seek is read from its beginning.
    if (_demuxer->info().isSeekable && !_demuxer->seek(std::max<Microseconds>(_range.start - runUp, 0)))
        return readingFailure();

    for (Packet packet;;) {
        const Demuxer::Result result = _demuxer->read(packet);
        // Running out of packets and passing the range are both a normal end. The tracks write
        // what they hold in `finishFile`.
        if (result == Demuxer::Result::End || (result == Demuxer::Result::Packet && isOver(packet)))
            return nullptr;
        if (result != Demuxer::Result::Packet || _interrupter->isInterrupted())
            return readingFailure();

        if (packet.time() != AV_NOPTS_VALUE && packet.stream->type() != AVMEDIA_TYPE_SUBTITLE) {
            // In a range from 10 s to 20 s, a packet at 12.5 s gives 0.25. One from the run-up
            // gives less than zero, and clamping to the present value keeps the progress from
            // falling.
            const double fraction = 1.0 * (packet.decodeTime() - _range.start) / (_range.end - _range.start);
            _progress = static_cast<float>(PNClamp(fraction, _progress, 1));
        }
        ExportedTrack& track = *_tracks.at(packet.stream->index);
        // A track that has reached its end is passed over while the others still need packets.
        if (Failure failure = track.hasReachedEnd() ? nullptr : failureFor(track.take(std::move(packet))))
            return failure;
    }
}

// Reading stops when every track has reached its end, or at a packet more than 10 s past the
// range, since a track that has run out may never report its end. With no tracks at all it stops
// at once, and `finishFile` then refuses.
bool Exporter::isOver(const Packet& packet) const {
    const bool isFarBeyond =
        packet.stream->type() != AVMEDIA_TYPE_SUBTITLE && packet.decodeTime() > _range.end + widestInterleaving;
    return isFarBeyond || std::ranges::all_of(_tracks, [](const auto& entry) { return entry.second->hasReachedEnd(); });
}

Exporter::Failure Exporter::readingFailure() const {
    // The demuxer's own error says more, so the general one only stands in when there is none.
    return _demuxer->error() ? _demuxer->error() : TLMakeMediaError(TLMediaErrorCode::DecodeFailed);
}

Exporter::Failure Exporter::finishFile() {
    // Tracks come first, since they may still write packets, and only then is it certain whether
    // any of them has content.
    for (const auto& [index, track] : _tracks)
        if (Failure failure = failureFor(track->finish()))
            return failure;
    if (std::ranges::all_of(_tracks, [](const auto& entry) { return entry.second->isEmpty(); }))
        return refusal("There is nothing in the selected range.");
    if (Failure failure = failureFor(_writer.finish()))
        return failure;
    // Copied packets and the last sound frame can reach past the range, so the finished movie is
    // cut to its exact length.
    return limitMovieDuration(_partialPath, _range.end - _range.start) ? nullptr : failureFor(AVERROR(EIO));
}
