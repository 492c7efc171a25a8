#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A file as the `ffprobe` and `ffmpeg` programs find it, which is a judgement independent of our own readers.
class ProbedMovie {
public:
    explicit ProbedMovie(std::string path) : _path(std::move(path)) {}

    /// Values such as "stream=codec_name,width" of the streams such as "v" or "a:1", separated by blanks.
    std::string entries(const std::string& names, const std::string& streams = {}) const;
    /// NaN for a file that cannot be read.
    double duration() const;

    /// The `frameNumber` of each picture, turned upright.
    std::vector<int> frameNumbers() const;
    /// 0xRRGGBB of the first upright picture, at fractions of its size from the top left.
    std::uint32_t firstColorAt(double x, double y) const;
    /// When bright pictures are shown, in seconds.
    std::vector<double> flashes() const;

    /// The first channel of an audio track, at 48 kHz, from time zero on.
    std::vector<float> sound(int track = 0) const;
    /// When sound sets in after silence, in seconds.
    std::vector<double> onsets(int track = 0) const;

private:
    std::string decode(std::vector<std::string> options) const;

    std::string _path;
};

/// The names in a directory, hidden ones included, in order.
std::vector<std::string> filesIn(const std::string& directory);
