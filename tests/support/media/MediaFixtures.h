#pragma once

#include "platform/runtime/PNURL.h"

#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

class DWImage;
class TLURLAsset;

/// Media that the `ffmpeg` program makes on first use and that is kept in the build directory. Never change such a
/// file: use `copyOfFixture`.
///
/// Unless noted, a fixture lasts 4 s and has H.264 video of 320 × 180 at 30 frames a second, with B-frames and a key
/// frame every second, and stereo AAC at 48 kHz with a tone of 440 Hz and amplitude 0.5.
///
/// The top half of each picture shows the frame's number, from 0, for `frameNumber`. The bottom half is
/// `fixtureLeftColor` on the left and `fixtureRightColor` on the right.
enum class Fixture {
    Movie,
    /// Lasts 20 s.
    LongMovie,
    /// Lasts 12 s, with the title "Test Film", the artist "Telbrin" and the chapters "One", "Two" and "Three" of 4 s
    /// each. Its sound is English (440 Hz) or French (880 Hz). Its subtitles are English ("Hello" from 1 s to 3 s,
    /// "World" from 5 s to 7 s) or French ("Bonjour", "Monde").
    Feature,
    /// The same in Matroska, which adds forced English subtitles.
    FeatureMatroska,
    /// Lasts 20 s. Its two sound tracks are silent but for a beep (1000 Hz, 2000 Hz) in the first tenth of each second.
    Beeps,
    /// VP9 and Opus.
    WebM,
    /// Its times start at 10 s and a bit.
    TransportStream,
    /// Frame n starts at `variableFrameTime(n)`. No sound.
    VariableFrameRate,
    /// Its only key frame is the first.
    SingleKeyFrame,
    Chroma444,
    TenBit,
    /// VP9 of 321 × 181.
    OddSize,
    /// Stored on its side as 180 × 320; upright it is the usual picture.
    Rotated,
    /// Stored as 160 × 180, with pixels twice as wide as high.
    Anamorphic,
    /// The same colours in the BT.709 matrix, and in the full range; the others are BT.601 of limited range.
    Matrix709,
    FullRange,
    /// PNG pictures.
    RGB,
    SixChannel,
    /// With the title "Test Tone", the artist "Telbrin" and a cover picture of 64 × 64.
    AudioOnly,
    VideoOnly,
    /// Uncompressed mono at 44.1 kHz whose peak is 0.2, 0.4, 0.6 and 0.8 in its four seconds.
    Staircase,
    /// HLS of 20 s in segments of 1 s: MPEG-TS; fragmented MP4; and a master playlist with the sound apart.
    HLS,
    HLSFragmented,
    HLSMaster,
    /// 80 s in MPEG-TS segments of 2 s: served live, long enough for a window that counts as seekable.
    HLSLong,
    /// For benchmarks: 40 s of noisy 1920 × 1080 with a key frame every 2 s, and ten minutes of sound alone.
    FullHD,
    TenMinutesOfSound,
};

inline constexpr std::uint32_t fixtureLeftColor = 0xC83232;
inline constexpr std::uint32_t fixtureRightColor = 0x32B450;

std::string fixturePath(Fixture fixture);
PNURL fixtureURL(Fixture fixture);
/// A new asset, not loaded yet.
std::shared_ptr<TLURLAsset> fixtureAsset(Fixture fixture);
/// A new asset whose loading has ended, well or not.
std::shared_ptr<TLURLAsset> loadedAsset(const PNURL& url);
/// The path of a copy in a temporary directory.
std::string copyOfFixture(Fixture fixture);

/// For media that one test needs: the cached file `name` that `ffmpeg` makes from these arguments.
std::string customFixture(const std::string& name, const std::vector<std::string>& arguments);

/// A small film of the test pattern and a tone, which damage tests take apart. It comes out the same bit for bit each
/// time, so that a seed finds the same fault again.
struct PatternFilm {
    std::string size;
    int frameRate;
    int sampleRate;
    double duration;
    int keyFrameInterval;
    /// The encoders and the container's options.
    std::vector<std::string> encoding;
};

/// The cached file `name` of that film.
std::string patternFilm(const std::string& name, const PatternFilm& film);

/// A damaged copy of a film, by `kind` in turn: cut short, bits flipped near the start, where the headers are, and
/// bits flipped anywhere.
std::string damagedCopy(std::string bytes, int kind, std::mt19937& random);

/// Frames last 1/30 s in the first two seconds, and 1/10 s from frame 60 on.
double variableFrameTime(int frame);

/// The number that an upright picture of a fixture shows, at any size; -1 when it shows none. The pixels are rows
/// from the top, of 0xAARRGGBB.
int frameNumber(const void* pixels, int bytesPerRow, int width, int height);
int frameNumber(const DWImage& image);

/// The frequency of a plain tone, from its zero crossings.
double toneFrequency(std::span<const float> samples, double sampleRate);
