/*
 * Draws a moving test picture and delivers it as a camera would, at the frame rate of the device's
 * active format. The stream's thread paints the bars once, then for each picture waits for its due
 * time, repaints the marker's band and hands the sink a view of the one pixel buffer. That buffer
 * is reused, so the sink must copy what it wants before it returns.
 */
#include "platform/media/capture/TLTestPatternCamera.h"

#include "platform/media/capture/TLCaptureStream.h"
#include "platform/runtime/PNClock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <thread>

namespace {

// Written as 0xAARRGGBB, which a little-endian machine stores as B, G, R, A, the order that `run`
// announces.
constexpr std::array<std::uint32_t, 7> barColors{0xFFBFBFBF, 0xFFBFBF00, 0xFF00BFBF, 0xFF00BF00,
                                                 0xFFBF00BF, 0xFFBF0000, 0xFF0000BF};
constexpr std::uint32_t trackColor = 0xFF202020;
constexpr std::uint32_t markerColor = 0xFFFFFFFF;
constexpr double secondsPerCrossing = 2;

class PatternStream final : public TLCaptureStream {
public:
    PatternStream(const TLCaptureDeviceFormat& format, TLCaptureSink& sink)
        : _format(format), _sink(sink), _thread([this](const std::stop_token& stop) { run(stop); }) {}

private:
    void run(const std::stop_token& stop) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable_any alarm;
        const auto start = std::chrono::steady_clock::now();
        const double startTime = PNClock::now();
        drawBars();
        for (std::int64_t number = 0;; ++number) {
            const double elapsed = static_cast<double>(number) / _format.frameRate;
            // Due times count from the start, so delays do not add up: at 30 pictures a second,
            // number 90 is due at 3 s. The predicate is never true, so the wait ends at the due
            // time or on a stop request. The mutex guards no data; the wait needs one.
            alarm.wait_until(lock, stop, start + std::chrono::duration<double>(elapsed), [] { return false; });
            if (stop.stop_requested())
                return;
            drawMarker(std::fmod(elapsed / secondsPerCrossing, 1));
            const std::span bytes(reinterpret_cast<const std::uint8_t*>(_pixels.data()), _pixels.size() * 4);
            _sink.deliver({TLCapturePicture::Format::BGRA, _format.width, _format.height, bytes, startTime + elapsed});
        }
    }

    void drawBars() {
        const auto width = static_cast<std::size_t>(_format.width);
        _pixels.resize(width * _format.height);
        // Maps a column to its bar: with a width of 1280, column 640 gives 640 * 7 / 1280 = 3, the
        // fourth bar.
        for (std::size_t index = 0; index < _pixels.size(); ++index)
            _pixels[index] = barColors[index % width * barColors.size() / width];
    }

    void drawMarker(double progress) {
        // For 1280 by 720 the marker is 90 pixels wide in rows 450 to 539, and halfway across it
        // starts at column 595. The limit to the width keeps `left` from going negative in a
        // narrow picture.
        const int side = std::min(_format.height / 8, _format.width);
        const int left = static_cast<int>(progress * (_format.width - side));
        for (int y = _format.height * 5 / 8; y < _format.height * 5 / 8 + side; ++y) {
            std::uint32_t* row = &_pixels[static_cast<std::size_t>(y) * _format.width];
            std::fill_n(row, _format.width, trackColor);
            std::fill_n(row + left, side, markerColor);
        }
    }

    const TLCaptureDeviceFormat _format;
    TLCaptureSink& _sink;
    std::vector<std::uint32_t> _pixels;
    // Declared last, so the thread starts when the other members exist, and is stopped and joined
    // before they are destroyed.
    std::jthread _thread;
};

} // namespace

TLTestPatternCamera::TLTestPatternCamera(TLCaptureDeviceFormat format)
    : TLCaptureDevice({.uniqueID = "telbrin.test-pattern", .localizedName = "Test pattern", .format = format}) {}

std::unique_ptr<TLCaptureStream> TLTestPatternCamera::startStream(TLCaptureSink& sink) {
    return std::make_unique<PatternStream>(*activeFormat(), sink);
}
