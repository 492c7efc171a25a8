/*
 * Opening goes from an asset or an address to a demuxer chosen by the first bytes, and ends in
 * `finishOpening`, which turns a failure into an error or selects the default streams. The
 * remaining functions are what demuxers share while reading: which streams are selected, which one
 * leads a seek, and how an FFmpeg result ends a read.
 */
#include "platform/media/private/Demuxer.h"

#include "platform/media/assets/TLMediaError.h"
#include "platform/media/private/AssetSource.h"
#include "platform/media/private/FileDemuxer.h"
#include "platform/media/private/HLSDemuxer.h"

#include <algorithm>

Demuxer::Opened Demuxer::open(TLAsset& asset, std::shared_ptr<Interrupter> interrupter) {
    const AssetSource source(asset);
    Opened opened = source.open(std::move(interrupter));
    // A cancelled opening tells nothing about the asset, so its keys are not settled by it. Other
    // failures are passed on to it like a success.
    if (!TLIsMediaError(opened.error, TLMediaErrorCode::Cancelled))
        asset.finishLoading(source.contents(opened));
    return opened;
}

Demuxer::Opened Demuxer::open(const PNURL& url, std::shared_ptr<Interrupter> interrupter) {
    ByteSource bytes;
    if (const int result = bytes.open(url, Reach::LocalAndRemote, *interrupter); result < 0)
        return {.error = errorFromFFmpeg(interrupter->isInterrupted() ? AVERROR_EXIT : result)};
    // The content decides, not the extension or the server's type.
    if (bytes.startsWith(HLSPlaylist::signature))
        return HLSDemuxer::open(std::move(bytes), std::move(interrupter));
    return FileDemuxer::open(std::move(bytes), std::move(interrupter));
}

Demuxer::Opened Demuxer::finishOpening(std::unique_ptr<Demuxer> demuxer, int result) {
    // An interruption outranks the result, even a success, since a wait cut short can surface as
    // some other failure.
    if (demuxer->_interrupter->isInterrupted())
        return {.error = errorFromFFmpeg(AVERROR_EXIT)};
    // An error that the demuxer recorded itself is preferred to the general one for the result.
    if (result < 0)
        return {.error = demuxer->_error ? demuxer->_error : errorFromFFmpeg(result)};

    std::vector<int> indexes;
    for (const AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO})
        if (const auto stream = demuxer->info().defaultStream(type))
            indexes.push_back(stream->index);
    if (indexes.empty())
        return {.error = errorFromFFmpeg(AVERROR_STREAM_NOT_FOUND)};
    demuxer->selectStreams(std::move(indexes));
    return {.demuxer = std::move(demuxer)};
}

Demuxer::Window Demuxer::seekableWindow() const {
    // A duration of ten seconds gives 0 to 10,000,000; media that cannot be sought in gives an
    // empty window.
    return {0, _info.isSeekable ? _info.duration.value_or(0) : 0};
}

bool Demuxer::isSelected(int index) const {
    return std::ranges::count(_selectedStreams, index) > 0;
}

const StreamInfo* Demuxer::leadingStream() const {
    // The types form the outer loop, so a selected video stream wins even when sound is listed
    // before it.
    for (const AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO})
        for (const auto& stream : _info.streams)
            if (stream->type() == type && isSelected(stream->index))
                return stream.get();
    return nullptr;
}

Demuxer::Result Demuxer::endWith(int result) {
    if (result == AVERROR_EXIT || _interrupter->isInterrupted())
        return Result::Interrupted;
    if (result == AVERROR_EOF)
        return Result::End;
    // Only a true failure sets the error; the end of the media and an interruption leave it
    // untouched.
    _error = errorFromFFmpeg(result);
    return Result::Failed;
}
