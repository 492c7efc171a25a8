/*
 * Writes packets into a new MP4 or MOV file through byte callbacks of its own. After open come the
 * tracks, tags and chapters, then write, and finish at the end; the header goes out with the first
 * write or in finish, so what it describes must be added before. The first failure is kept in
 * _failure, and later steps return it instead of going on. A fragmented file is cut back on
 * failure to the last size that was playable.
 */
#include "platform/media/private/MovieWriter.h"

#include "platform/media/assets/TLMediaError.h"

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <tuple>
#include <unistd.h>
#include <utility>

extern "C" {
#include <libavutil/display.h>
}

namespace {

constexpr int bufferSize = 256 * 1024;
/// A frame of any usual rate lasts a whole number of these ticks.
constexpr int videoTimescale = 120'000;

const char* formatName(MovieWriter::Container container) {
    return container == MovieWriter::Container::MOV ? "mov" : "mp4";
}

int describeVideo(AVStream& target, const StreamInfo& stream) {
    target.time_base = {1, videoTimescale};
    target.sample_aspect_ratio = target.codecpar->sample_aspect_ratio = av_d2q(stream.pixelAspect, 1000);
    if (stream.quarterTurns == 0)
        return 0;
    std::uint8_t* matrix = av_stream_new_side_data(&target, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(std::int32_t));
    if (!matrix)
        return AVERROR(ENOMEM);
    av_display_rotation_set(reinterpret_cast<std::int32_t*>(matrix), 90.0 * stream.quarterTurns);
    return 0;
}

} // namespace

MovieWriter::~MovieWriter() {
    // FFmpeg does not free a byte context that was supplied to it. The buffer is taken from the
    // context, as it may have been replaced.
    if (_context && _context->pb) {
        av_freep(&_context->pb->buffer);
        avio_context_free(&_context->pb);
    }
    avformat_free_context(_context);
    if (_file >= 0)
        close(_file);
}

int MovieWriter::open(const std::string& path, Container container, Layout layout) {
    prepareFFmpeg();
    _layout = layout;
    if (note(avformat_alloc_output_context2(&_context, nullptr, formatName(container), nullptr)) < 0)
        return _failure;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(bufferSize));
    _context->pb =
        buffer ? avio_alloc_context(buffer, bufferSize, true, this, nullptr, writeBytes, seekBytes) : nullptr;
    if (!_context->pb) {
        av_free(buffer);
        return note(AVERROR(ENOMEM));
    }
    // FFmpeg would otherwise shift the times of the tracks when the first ones are negative.
    _context->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;
    // Flushing after each packet is left out; writeFragmented flushes where it matters.
    _context->flush_packets = 0;
    // An existing file is refused, never overwritten.
    _file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return note(_file < 0 ? AVERROR(errno) : 0);
}

int MovieWriter::addTrack(const StreamInfo& stream) {
    if (_failure)
        return _failure;
    AVStream* target = avformat_new_stream(_context, nullptr);
    if (note(target ? avcodec_parameters_copy(target->codecpar, stream.parameters.get()) : AVERROR(ENOMEM)) < 0)
        return _failure;
    // The tag that another container gave the codec may mean nothing in this one.
    if (av_codec_get_id(_context->oformat->codec_tag, target->codecpar->codec_tag) != target->codecpar->codec_id)
        target->codecpar->codec_tag = 0;
    target->disposition = stream.disposition;
    if (!stream.language.empty())
        av_dict_set(&target->metadata, "language", stream.language.c_str(), 0);
    if (!stream.title.empty())
        av_dict_set(&target->metadata, "title", stream.title.c_str(), 0);

    // Added in step with the container's streams, because write and repairTimes use one number for
    // both.
    Track& track = _tracks.emplace_back();
    if (stream.type() == AVMEDIA_TYPE_VIDEO) {
        // At 25 frames a second this is 4800 ticks; an unknown rate counts as 30 and gives 4000.
        track.usualDuration = std::llround(videoTimescale / (stream.frameRate >= 1 ? stream.frameRate : 30));
        note(describeVideo(*target, stream));
    } else if (stream.type() == AVMEDIA_TYPE_AUDIO) {
        // Counted in samples, which is also the time base below.
        track.usualDuration = stream.parameters->frame_size;
        target->time_base = {1, stream.parameters->sample_rate};
    } else
        target->time_base = {1, 1000};
    return _failure ? _failure : target->index;
}

void MovieWriter::setTag(const std::string& key, const std::string& value) {
    if (!_failure)
        av_dict_set(&_context->metadata, key.c_str(), value.c_str(), 0);
}

void MovieWriter::addChapter(const MediaInfo::Chapter& chapter) {
    if (_failure)
        return;
    auto* entry = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
    auto count = static_cast<int>(_context->nb_chapters);
    // On success the context owns the entry. On failure the array has not taken it, so it is freed
    // here.
    if (note(entry ? av_dynarray_add_nofree(&_context->chapters, &count, entry) : AVERROR(ENOMEM)) < 0)
        return av_free(entry);
    _context->nb_chapters = count;
    *entry = {.id = count, .time_base = microsecondTimeBase, .start = chapter.start, .end = chapter.end};
    av_dict_set(&entry->metadata, "title", chapter.title.c_str(), 0);
}

int MovieWriter::writeHeader() {
    // Marked as written before the attempt, so there is only one; if it fails, _failure answers
    // the later calls.
    if (_failure || std::exchange(_hasHeader, true))
        return _failure;
    FFmpegOptions options;
    options.set("use_editlist", "1");
    if (_layout == Layout::Fragmented) {
        // The description waits for the first fragment, when the packets it depends on are known.
        options.set("movflags", "empty_moov+delay_moov+default_base_moof");
        options.set("frag_duration", std::to_string(oneSecond));
    }
    return note(avformat_write_header(_context, options.get()));
}

int MovieWriter::write(int track, PacketHandle packet) {
    if (writeHeader() < 0)
        return _failure;
    packet->stream_index = track;
    // Comes after the header, since writing that may change a time base, and before repairTimes,
    // which reckons in the track's ticks.
    av_packet_rescale_ts(packet.get(), microsecondTimeBase, _context->streams[track]->time_base);
    repairTimes(*packet);
    if (_layout == Layout::Whole)
        return note(av_interleaved_write_frame(_context, packet.get()));

    // The last packet of a fragment must not claim to last beyond the first one of the next, or the next starts late.
    PacketHandle& waiting = _tracks[track].waiting;
    // If the waiting packet is decoded at 100 with a duration of 50 and this one comes at 140, the
    // duration becomes 40.
    if (waiting)
        waiting->duration = packet->dts - waiting->dts;
    // One packet per track is held back. The first call passes on null, which is ignored, and
    // finish sends the last one.
    return writeFragmented(std::exchange(waiting, std::move(packet)));
}

int MovieWriter::writeFragmented(PacketHandle packet) {
    if (!packet || _failure)
        return _failure;
    // A fragment sorts its tracks out by itself, and comes out whole within one call.
    note(av_write_frame(_context, packet.get()));
    avio_flush(_context->pb);
    // Flushing reports its errors through writeBytes, so _failure is tested only after it. The
    // size grows only once the bytes are in the file.
    if (!_failure)
        _playableSize = avio_tell(_context->pb);
    return _failure;
}

/// The container wants rising times of decoding, none of them after its packet's time of presentation.
void MovieWriter::repairTimes(AVPacket& packet) {
    Track& track = _tracks[packet.stream_index];
    const bool isFirst = track.lastDecodeTime == AV_NOPTS_VALUE;
    if (packet.duration <= 0)
        packet.duration = track.usualDuration;
    // With a delay of 2 pictures and a duration of 4000, a first packet shown at 8000 is decoded
    // at 0. The next are placed 4000 apart, but not after the time they are shown.
    if (packet.dts == AV_NOPTS_VALUE) {
        const int heldBackCount = _context->streams[packet.stream_index]->codecpar->video_delay;
        const std::int64_t firstTime = packet.pts != AV_NOPTS_VALUE ? packet.pts - heldBackCount * packet.duration : 0;
        packet.dts = isFirst ? firstTime : track.lastDecodeTime + packet.duration;
        if (packet.pts != AV_NOPTS_VALUE)
            packet.dts = std::min(packet.dts, packet.pts);
    }
    // Rising times win over the given ones: after 8000, a packet with 8000 for both times gets
    // 8001 for both.
    if (!isFirst)
        packet.dts = std::max(packet.dts, track.lastDecodeTime + 1);
    packet.pts = std::max(packet.pts, packet.dts);
    track.lastDecodeTime = packet.dts;
}

int MovieWriter::finish() {
    // The packets held back must go out before the trailer closes the file.
    for (Track& track : _tracks)
        writeFragmented(std::move(track.waiting));
    // A file without packets still gets its header and trailer here.
    if (writeHeader() >= 0)
        note(av_write_trailer(_context));
    // _file is cleared first, so that note does not cut a closed file and the destructor does not
    // close it again.
    if (_file >= 0 && close(std::exchange(_file, -1)) < 0)
        note(AVERROR(errno));
    return _failure;
}

int MovieWriter::note(int result) {
    // Successful results, positive ones too, come back as 0 unless something failed earlier. Only
    // the first failure is kept.
    if (result >= 0 || _failure)
        return _failure;
    _failure = result;
    if (_layout == Layout::Fragmented && _file >= 0)
        std::ignore = ftruncate(_file, _playableSize);
    return _failure;
}

int MovieWriter::writeBytes(void* opaque, std::uint8_t* bytes, int size) {
    auto& writer = *static_cast<MovieWriter*>(opaque);
    // A partial write goes on from where it stopped, and an interrupted one is repeated. After a
    // failure nothing more is written, so bytes still buffered cannot land behind the cut.
    for (int done = 0; done < size && !writer._failure;) {
        const ssize_t count = ::write(writer._file, bytes + done, size - done);
        if (count >= 0)
            done += static_cast<int>(count);
        else if (errno != EINTR)
            writer.note(AVERROR(errno));
    }
    return writer._failure ? writer._failure : size;
}

std::int64_t MovieWriter::seekBytes(void* opaque, std::int64_t offset, int whence) {
    // This asks for the size and is no position that lseek would understand.
    if (whence == AVSEEK_SIZE)
        return AVERROR(ENOSYS);
    const off_t position = lseek(static_cast<MovieWriter*>(opaque)->_file, offset, whence);
    return position < 0 ? AVERROR(errno) : position;
}

std::shared_ptr<PNError> errorFromWriting(int result) {
    auto error = errorFromFFmpeg(result);
    // These two keep their own code, because it says more than a general failure to encode. Others
    // become one of the two codes below, with FFmpeg's reason attached.
    if (TLIsMediaError(error, TLMediaErrorCode::DiskFull) || TLIsMediaError(error, TLMediaErrorCode::Cancelled))
        return error;
    const bool isRefused = TLIsMediaError(error, TLMediaErrorCode::NotPermitted) || result == AVERROR(EROFS);
    return TLMakeMediaError(
        isRefused ? TLMediaErrorCode::NotPermitted : TLMediaErrorCode::EncodeFailed,
        {.description = "The file could not be written.", .failureReason = error->localizedFailureReason()});
}
