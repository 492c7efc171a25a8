/*
 * Turns sample buffers into one peak for each bucket and channel. `run` pulls buffers one at a
 * time, `add` sets up the channels from the first of them, and `addToChannel` closes buckets as
 * enough frames arrive. Only the worker writes; readers take no lock and rely on
 * `_numberOfChannels` and `_availableCount`, which are stored after the data they cover.
 */
#include "telbrin/previews/TLAudioAmplitudeExtractionSessionHelper.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNNumbers.h"
#include "telbrin/previews/TLAudioAmplitudeExtractionSession.h"

#include <algorithm>
#include <array>

namespace {

/// Works in lanes, which the compiler turns into vector instructions.
float largestMagnitude(std::span<const float> samples) {
    std::array<float, 8> lanes{};
    for (; samples.size() >= lanes.size(); samples = samples.subspan(lanes.size()))
        for (std::size_t i = 0; i < lanes.size(); ++i)
            lanes[i] = std::max(lanes[i], std::abs(samples[i]));
    for (const float sample : samples)
        lanes[0] = std::max(lanes[0], std::abs(sample));
    return std::ranges::max(lanes);
}

void post(std::string_view name, const std::weak_ptr<PNObject>& owner, PNDictionary userInfo = {}) {
    if (const auto session = owner.lock())
        PNNotificationCenter::defaultCenter().post(name, session.get(), std::move(userInfo));
}

} // namespace

void TLAudioAmplitudeExtractionSessionHelper::run(const std::weak_ptr<PNObject>& owner) {
    for (bool goesOn = true; goesOn && !_cancelationToken.isCanceled();) {
        const std::size_t countBefore = _availableCount;
        const auto buffer = _extractor->copyNextSampleBuffer();
        // `add` may close some buckets and still answer false, so the count is compared afterwards
        // in either case. A short buffer may close none, and then nothing is posted.
        goesOn = buffer && add(*buffer);
        if (_availableCount > countBefore)
            post(TLAudioAmplitudeSamplesDidBecomeAvailableNotification, owner,
                 {{std::string(TLAudioAmplitudeSamplesNewAvailableRangeKey), PNRange{_availableCount - 1, 1}}});
    }
    // Set before the notification, so that an observer who asks the session finds it finished. A
    // cancelled run comes through here too.
    _isFinished = true;
    post(TLAudioAmplitudeExtractionSessionDidFinishExtractionNotification, owner);
}

void TLAudioAmplitudeExtractionSessionHelper::invalidate() {
    // The token is looked at only between buffers; cancelling the extractor ends a wait inside
    // one.
    _cancelationToken.cancel();
    _extractor->cancel();
}

std::vector<TLReadOnlyRangeOfAppendableData>
TLAudioAmplitudeExtractionSessionHelper::peaksInRange(PNRange range) const {
    // Before the first buffer the count is 0 and the result is empty, whatever the range. After
    // that a range must fit, unless its length is 0.
    std::vector<TLReadOnlyRangeOfAppendableData> peaks(_numberOfChannels);
    if (!peaks.empty() && range.length > 0 && !range.fitsIn(_availableCount))
        throw PNRangeException("The amplitude samples " + range.description() + " are not available");
    for (std::size_t i = 0; i < peaks.size(); ++i)
        peaks[i] = _channels[i].peaks->subdataWithRange({range.location * sizeof(float), range.length * sizeof(float)});
    return peaks;
}

void TLAudioAmplitudeExtractionSessionHelper::makeChannels(std::size_t count) {
    const KNTime duration = _extractor->extractedDuration();
    const double bucketCount = duration.isNumeric() ? std::ceil(duration.seconds() * double(_bucketsPerSecond)) : 0;
    // The room is fixed here from the announced length: 2.5 seconds at 5 buckets a second need
    // 12.5, so 13 floats for each channel.
    const std::size_t capacity = std::max(PNSaturate<std::int32_t>(bucketCount), 0);
    for (std::size_t i = 0; i < count; ++i)
        _channels.push_back({PNMake<TLAppendableData>(capacity * sizeof(float))});
    // Stored last, because `peaksInRange` indexes `_channels` up to this count while the worker
    // runs.
    _numberOfChannels = count;
}

/// False when the extraction cannot go on.
bool TLAudioAmplitudeExtractionSessionHelper::add(const KNSampleBuffer& buffer) {
    if (_channels.empty())
        makeChannels(buffer.channelCount);
    // Written as a negation so that a NaN sample rate is refused as well.
    if (_channels.empty() || buffer.channelCount != _channels.size() || !(buffer.sampleRate > 0))
        return false;

    bool hasRoom = true;
    for (std::size_t i = 0; i < _channels.size(); ++i)
        hasRoom = addToChannel(_channels[i], buffer.channel(i), buffer.sampleRate / double(_bucketsPerSecond));
    // The channels grow one after another, so the length of the last one is what all of them have
    // reached.
    _availableCount = _channels.back().peaks->length() / sizeof(float);
    return hasRoom;
}

bool TLAudioAmplitudeExtractionSessionHelper::addToChannel(Channel& channel, std::span<const float> samples,
                                                           double framesPerBucket) {
    while (!samples.empty()) {
        // A bucket shorter than a frame may need none.
        const double needed = framesPerBucket - channel.frameCount;
        // At 44,100 frames and 8 buckets a second a bucket is 5512.5 frames. The first takes 5513
        // and leaves a `frameCount` of 0.5, so the second needs just 5512 and ends exactly at
        // frame 11,025.
        const std::size_t taken = std::min(PNSaturate<std::size_t>(std::ceil(needed)), samples.size());
        channel.peak = std::max(channel.peak, largestMagnitude(samples.first(taken)));
        channel.frameCount += double(taken);
        samples = samples.subspan(taken);
        // The samples ran out first; the bucket stays open, with its peak and frame count, for the
        // next buffer.
        if (double(taken) < needed)
            break;

        if (channel.peaks->length() == channel.peaks->maximumCapacity())
            return false;
        channel.peaks->appendBytes(&channel.peak, sizeof channel.peak);
        // The worker is the only writer, so testing and then storing needs no atomic exchange.
        if (channel.peak > _maximum)
            _maximum = channel.peak;
        channel.peak = 0;
        channel.frameCount -= framesPerBucket;
    }
    return true;
}
