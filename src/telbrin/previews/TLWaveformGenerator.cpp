/*
 * Turns part of an asset's sound into a fixed number of peaks. The generator holds one helper,
 * which starts an extraction session, waits for it to finish and passes its amplitudes through
 * `resample` to the handler. A watchdog runs beside the session, and whichever comes first clears
 * the helper's state, so that a later callback finds nothing to do.
 */
#include "telbrin/previews/TLWaveformGenerator.h"

#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNQueue.h"
#include "platform/runtime/PNTimer.h"
#include "telbrin/previews/TLAssetAudioExtractor.h"
#include "telbrin/previews/TLAudioAmplitudeExtractionSession.h"
#include "telbrin/utilities/TLLogging.h"

#include <algorithm>

namespace {

constexpr double watchdogInterval = 120;

/// The largest peak in each of `wantedCount` equal runs of buckets. Empty when there are fewer buckets than that.
std::vector<float> resample(const TLAudioAmplitudeExtractionSession& session, std::int64_t wantedCount) {
    // `std::cmp_less` compares the unsigned length with the signed count without converting
    // either, and a count of zero or less has already been refused.
    const PNRange available = session.availableAmplitudeSampleIndexes();
    if (wantedCount <= 0 || std::cmp_less(available.length, wantedCount))
        return {};

    const TLReadOnlyRangeOfAppendableData channel = session.amplitudeSamplesInRange(available).front();
    const std::span<const float> peaks = TLAmplitudes(channel);
    std::vector<float> samples;
    std::size_t start = 0;
    // Each boundary is worked out from `i` rather than added up, so rounding does not accumulate.
    // Ten peaks for four samples give 2.5, 5, 7.5 and 10, cut to ends of 2, 5, 7 and 10, and so
    // runs of 2, 3, 2 and 3 peaks.
    for (std::int64_t i = 1; i <= wantedCount; ++i) {
        const float boundary =
            static_cast<float>(i) * static_cast<float>(peaks.size()) / static_cast<float>(wantedCount);
        const std::size_t end = std::min(static_cast<std::size_t>(boundary), peaks.size());
        // `max` must not be given an empty run, so a run whose two ends coincide yields 0.
        samples.push_back(end > start ? std::ranges::max(peaks.subspan(start, end - start)) : 0);
        start = end;
    }
    return samples;
}

} // namespace

/// One request. It is finished or abandoned on the main thread only, which is what makes that happen once.
class TLAudioAmplitudeSampleExtractionHelper : public PNObject {
    PN_OBJECT(TLAudioAmplitudeSampleExtractionHelper, PNObject);

public:
    TLAudioAmplitudeSampleExtractionHelper(std::int64_t numberOfSamples, TLAmplitudeSamplesHandler handler)
        : _numberOfSamples(numberOfSamples), _completionHandler(std::move(handler)) {}

    void start(std::shared_ptr<TLAsset> asset, const KNTimeRange& range) {
        using Session = TLAudioAmplitudeExtractionSession;
        _watchdog = PNTimer::after(watchdogInterval, ifAlive([this] { abandon(); }));
        _session =
            Session::make(PNMake<TLAssetAudioExtractor>(std::move(asset), 1, range),
                          Session::numberOfAmplitudeSamplesPerSecondForPixelDisplayOfMediaWithDuration(range.duration));
        // Observing begins before the session is asked whether it has finished, so an end between
        // the two steps is not missed. If both report it, the second `finish` finds no handler.
        if (_session)
            _observation = PNNotificationCenter::defaultCenter().observeOnMainThread(
                TLAudioAmplitudeExtractionSessionDidFinishExtractionNotification, _session.get(),
                ifAlive([this](const PNNotification&) { finish(); }));
        // A session that could not be made takes the same path and yields an empty result. Posting
        // it keeps the handler from being called before `start` has returned.
        if (!_session || _session->isExtractionFinished())
            PNQueue::main().async(ifAlive([this] { finish(); }));
    }

private:
    void finish() {
        // Session and handler move to locals because `abandon` clears the members. It runs before
        // the handler, which may ask for a new request and so release this helper.
        const auto session = _session;
        const TLAmplitudeSamplesHandler handler = std::move(_completionHandler);
        abandon();
        if (handler)
            handler(session ? resample(*session, _numberOfSamples) : std::vector<float>());
    }

    void abandon() {
        _watchdog.invalidate();
        _observation.cancel();
        _session = nullptr;
        // A moved-from `std::function` has no specified content, so `finish` too relies on this
        // line to make the handler empty.
        _completionHandler = nullptr;
    }

    const std::int64_t _numberOfSamples;
    TLAmplitudeSamplesHandler _completionHandler;
    std::shared_ptr<TLAudioAmplitudeExtractionSession> _session;
    PNTimer _watchdog;
    PNObservation _observation;
};

TLWaveformGenerator::TLWaveformGenerator() {
    TLAuditedLogProem(this);
}

TLWaveformGenerator::~TLWaveformGenerator() {
    TLAuditedLogProem(this);
}

void TLWaveformGenerator::generateAudioAmplitudeSamplesForAsset(std::shared_ptr<TLAsset> asset, double startTime,
                                                                double duration, std::int64_t numberOfSamples,
                                                                TLAmplitudeSamplesHandler handler) {
    if (!asset) {
        if (handler)
            handler({});
        return;
    }
    // The assignment lets go of the previous helper, whose callbacks then do nothing.
    _request = PNMake<TLAudioAmplitudeSampleExtractionHelper>(numberOfSamples, std::move(handler));
    _request->start(std::move(asset), {KNTime::fromSeconds(startTime), KNTime::fromSeconds(duration)});
}
