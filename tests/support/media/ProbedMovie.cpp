/*
 * Runs `ffprobe` and `ffmpeg` as child processes and turns what they print into numbers that a
 * test can compare. Text answers pass through `entries`; pictures and sound come through `decode`
 * as raw bytes of a fixed layout, so the methods that read them rely on the options they passed.
 * Nothing is kept between calls: each one runs the programs again.
 */
#include "support/media/ProbedMovie.h"

#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNNumbers.h"
#include "support/media/MediaFixtures.h"
#include "support/runtime/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

constexpr int width = 160;
constexpr int height = 90;
constexpr int sampleRate = 48000;

// `passthrough` neither repeats nor drops pictures to even out the rate. As `bgra`, a pixel read
// as a little-endian 32-bit number is 0xAARRGGBB, the form that `frameNumber` expects.
std::vector<std::string> pictureOptions() {
    return {"-vsync", "passthrough", "-s", PNFormat("%dx%d", width, height), "-pix_fmt", "bgra", "-f", "rawvideo"};
}

} // namespace

std::string ProbedMovie::entries(const std::string& names, const std::string& streams) const {
    std::string text = runProgramBlocking({"ffprobe", "-v", "error", "-select_streams", streams, "-show_entries", names,
                                           "-of", "default=noprint_wrappers=1:nokey=1", _path})
                           .output;
    std::ranges::replace(text, '\n', ' ');
    // For blank or empty text the search gives `npos`, and adding 1 wraps it to 0, so the result
    // is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

double ProbedMovie::duration() const {
    return PNParseDouble(entries("format=duration")).value_or(PNNaN);
}

std::string ProbedMovie::decode(std::vector<std::string> options) const {
    options.insert(options.begin(), {"ffmpeg", "-nostdin", "-v", "error", "-i", _path});
    options.emplace_back("-");
    ProgramResult result = runProgramBlocking(options);
    // A failure is recorded but does not stop the test, so callers still get whatever bytes came
    // out.
    EXPECT_EQ(result.status, 0) << result.errors;
    return std::move(result.output);
}

std::vector<int> ProbedMovie::frameNumbers() const {
    const std::string pixels = decode(pictureOptions());
    std::vector<int> numbers;
    // One picture takes 4 × 160 × 90 = 57600 bytes.
    for (std::size_t offset = 0; offset < pixels.size(); offset += 4 * width * height)
        numbers.push_back(frameNumber(pixels.data() + offset, 4 * width, width, height));
    return numbers;
}

std::uint32_t ProbedMovie::firstColorAt(double x, double y) const {
    const std::string pixels = decode(pictureOptions());
    std::uint32_t color = 0;
    // At (0.25, 0.75) this is row 67, column 40, so pixel 10760. A `y` of 1, or no picture at all,
    // makes `at` throw.
    std::memcpy(&color, &pixels.at(4 * (static_cast<int>(y * height) * width + static_cast<int>(x * width))), 4);
    return color & 0xFFFFFF;
}

std::vector<double> ProbedMovie::flashes() const {
    // `ffmpeg`, and so `onsets`, counts from the start of the earliest stream.
    const double start = PNParseDouble(entries("format=start_time")).value_or(0);
    std::istringstream frameTimes(entries("frame=pts_time", "v"));
    std::vector<double> times;
    // Each picture is scaled to a single grey byte. Its time is read before the brightness is
    // tested, so that dark pictures use up their times too and the two lists stay in step.
    for (const unsigned char brightness :
         decode({"-vsync", "passthrough", "-s", "1x1", "-pix_fmt", "gray", "-f", "rawvideo"}))
        if (double time = 0; frameTimes >> time && brightness > 128)
            times.push_back(time - start);
    return times;
}

std::vector<float> ProbedMovie::sound(int track) const {
    // `first_pts=0` pads or trims the start, so that sample n belongs to time n / 48000 even in a
    // track that begins late.
    const std::string bytes = decode({"-map", PNFormat("0:a:%d", track), "-af",
                                      "pan=mono|c0=c0,aresample=48000:async=1:first_pts=0", "-f", "f32le"});
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
    return samples;
}

std::vector<double> ProbedMovie::onsets(int track) const {
    const std::vector<float> samples = sound(track);
    std::vector<double> times;
    double lastLoudTime = -1;
    for (std::size_t index = 0; index < samples.size(); ++index) {
        const double time = 1.0 * index / sampleRate;
        // `lastLoudTime` moves on loud samples only. The zero crossings of a tone are much shorter
        // than 0.1 s and start nothing new, while the initial -1 lets a sound at time 0 count.
        if (std::abs(samples[index]) > 0.1 && time - std::exchange(lastLoudTime, time) > 0.1)
            times.push_back(time);
    }
    return times;
}

std::vector<std::string> filesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename());
    // A directory iterator promises no order.
    std::ranges::sort(names);
    return names;
}
