#include "platform/media/playback/private/TimeStretcher.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pieceSeconds = 0.02;
/// To either side, which spans one period of the lowest voices.
constexpr double shiftSeconds = 0.008;
/// The search looks at every fourth position, and then at those around the best.
constexpr std::int64_t coarseStep = 4;
/// Only every fifth sample is compared. It has no factor in common with a channel count, so all channels take part.
constexpr std::size_t comparisonStep = 5;

} // namespace

TimeStretcher::TimeStretcher(double rate, int sampleRate, int channelCount)
    : _rate(rate), _channelCount(static_cast<std::size_t>(channelCount)),
      _pieceLength(std::lround(sampleRate * pieceSeconds)), _largestShift(std::lround(sampleRate * shiftSeconds)) {}

void TimeStretcher::process(std::span<const float> input, std::vector<float>& output) {
    if (_rate == 1) {
        output.insert(output.end(), input.begin(), input.end());
        return;
    }
    _input.insert(_input.end(), input.begin(), input.end());
    const std::int64_t inputEnd = _inputStart + static_cast<std::int64_t>(_input.size() / _channelCount);

    const auto idealPosition = [&] { return std::llround(static_cast<double>(_pieceCount * _pieceLength) * _rate); };
    for (; idealPosition() + _largestShift + 2 * _pieceLength <= inputEnd; ++_pieceCount)
        emitPiece(_pieceCount == 0 ? 0 : bestPositionNear(idealPosition()), output);

    const auto neededFrom = std::clamp<std::int64_t>(idealPosition() - _largestShift, _inputStart, inputEnd);
    _input.erase(_input.begin(), _input.begin() + std::ssize(frames(_inputStart, neededFrom - _inputStart)));
    _inputStart = neededFrom;
}

std::span<const float> TimeStretcher::frames(std::int64_t position, std::int64_t count) const {
    return std::span(_input).subspan(static_cast<std::size_t>(position - _inputStart) * _channelCount,
                                     static_cast<std::size_t>(count) * _channelCount);
}

std::int64_t TimeStretcher::bestPositionNear(std::int64_t ideal) const {
    std::int64_t best = ideal;
    float bestLikeness = likenessAt(ideal);
    const auto search = [&](std::int64_t centre, std::int64_t reach, std::int64_t step) {
        const std::int64_t first = std::max({centre - reach, ideal - _largestShift, _inputStart});
        const std::int64_t last = std::min(centre + reach, ideal + _largestShift);
        for (std::int64_t position = first; position <= last; position += step) {
            if (const float likeness = likenessAt(position); likeness > bestLikeness) {
                best = position;
                bestLikeness = likeness;
            }
        }
    };
    search(ideal, _largestShift, coarseStep);
    search(best, coarseStep - 1, 1);
    return best;
}

float TimeStretcher::likenessAt(std::int64_t position) const {
    const float* candidate = frames(position, _pieceLength).data();
    const float* continuation = _continuation.data();
    float correlation = 0;
    float energy = 1e-9F;
    for (std::size_t i = 0, count = _continuation.size(); i < count; i += comparisonStep) {
        correlation += candidate[i] * continuation[i];
        energy += candidate[i] * candidate[i];
    }
    return correlation / std::sqrt(energy);
}

void TimeStretcher::emitPiece(std::int64_t position, std::vector<float>& output) {
    const auto piece = frames(position, _pieceLength);
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const std::size_t frame = i / _channelCount;
        const float share = static_cast<float>(frame) / static_cast<float>(_pieceLength);
        output.push_back(_continuation.empty() ? piece[i] : _continuation[i] + (piece[i] - _continuation[i]) * share);
    }
    const auto continuation = frames(position + _pieceLength, _pieceLength);
    _continuation.assign(continuation.begin(), continuation.end());
}
