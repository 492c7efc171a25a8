#pragma once

#include <cstdint>
#include <span>
#include <vector>

/// Plays sound faster or slower at the same pitch.
///
/// The output is made of short pieces of the input, each faded into the next. A piece is taken from about where the
/// rate says, shifted a little to where its wave best continues the piece before. So the output never strays more
/// than that shift from the rate. Samples are interleaved.
class TimeStretcher {
public:
    TimeStretcher(double rate, int sampleRate, int channelCount);

    /// Appends to `output` as much as the input so far allows. At rate 1 that is the input itself.
    void process(std::span<const float> input, std::vector<float>& output);

private:
    /// Positions and lengths count frames, a sample of each channel.
    std::span<const float> frames(std::int64_t position, std::int64_t count) const;
    std::int64_t bestPositionNear(std::int64_t ideal) const;
    float likenessAt(std::int64_t position) const;
    void emitPiece(std::int64_t position, std::vector<float>& output);

    double _rate;
    std::size_t _channelCount;
    std::int64_t _pieceLength;
    std::int64_t _largestShift;
    std::vector<float> _input;
    std::int64_t _inputStart = 0;
    std::int64_t _pieceCount = 0;
    /// How the last piece goes on in the input: what the next one is faded in over.
    std::vector<float> _continuation;
};
