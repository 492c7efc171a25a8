/*
 * Makes media files with `ffmpeg` when a test first asks for them, and reads back what their
 * pictures and tones say. recipeFor() builds a command line from parts such as pictures(), tone()
 * and h264(), words() splits it, and cachedFixture() runs it once and keeps the result for later
 * runs. Frames from pictures() carry their own number in black and white cells, which
 * frameNumber() decodes, so a test can tell which frame it got. toneFrequency() measures sound in
 * a similar way.
 */
#include "support/media/MediaFixtures.h"

#include "platform/graphics/DWImage.h"
#include "platform/media/assets/TLURLAsset.h"
#include "platform/runtime/PNScope.h"
#include "support/runtime/ChildProcess.h"
#include "support/runtime/TestEnvironment.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <iterator>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// The top half of a picture is a row of cells: a white one, the bits of the number from the lowest, a black one.
constexpr int cellCount = 16;

/// A file name, and the arguments of `ffmpeg` separated by blanks. "@" stands for the directory of the output.
struct Recipe {
    // The file whose path the caller gets. It also becomes the last argument, unless it is among
    // the input files.
    std::string name;
    std::string arguments;
    // Contents by file name, written into the output directory before `ffmpeg` starts.
    std::map<std::string, std::string> inputFiles = {};
};

// Draws 16 × 2 pixels and enlarges each to a sharp block of 20 × 90. In the top row, pixel 0 is
// white and pixel X shows bit X - 1 of the frame number N: for frame 5, pixels 1 and 3 are white.
// The bottom row has one colour on the left half and another on the right. `filters` must hold no
// blanks, because words() would split it there.
std::string pictures(int seconds, const std::string& filters = "null") {
    const auto channel = [](int shift) {
        // The inner quotes are for `ffmpeg`, which would otherwise take the commas for the ends of
        // filters.
        return "'if(lt(Y,1),if(eq(X,0),255,255*mod(floor(N/pow(2,X-1)),2)),if(lt(X,8)," +
               std::to_string(fixtureLeftColor >> shift & 0xFF) + "," +
               std::to_string(fixtureRightColor >> shift & 0xFF) + "))'";
    };
    // The scaling stretches the picture's shape, and `scale` makes up for that in the pixel aspect
    // ratio; setsar=1 makes the pixels square again.
    return " -f lavfi -i color=s=16x2:r=30:d=" + std::to_string(seconds) + ",format=gbrp,geq=i=n:r=" + channel(16) +
           ":g=" + channel(8) + ":b=" + channel(0) + ",scale=320:180:flags=neighbor,format=gbrp," + filters +
           ",setsar=1";
}

std::string sound(int seconds, const std::string& signal, const std::string& format = "c=stereo:s=48000") {
    // One expression is enough for any layout, as aevalsrc repeats the last one for the remaining
    // channels.
    return " -f lavfi -i aevalsrc='" + signal + "':" + format + ":d=" + std::to_string(seconds);
}

std::string tone(int seconds, int frequency = 440) {
    return sound(seconds, "0.5*sin(2*PI*" + std::to_string(frequency) + "*t)");
}

std::string beeps(int frequency) {
    // Sounds for the first tenth of each second and is silent for the rest.
    return sound(20, "0.5*lt(mod(t,1),0.1)*sin(2*PI*" + std::to_string(frequency) + "*t)");
}

std::string h264(const std::string& more = "") {
    // Without scene cut detection a key frame comes every 30 frames, which is once a second, and
    // B-frames make the decoding order differ from the order of display. `more` stands last
    // because a later option overrides an earlier one, such as "-g 1000" over "-g 30".
    return " -c:v libx264 -preset veryfast -pix_fmt yuv420p -bf 2 -b_strategy 0 -g 30 -sc_threshold 0 -aac_coder "
           "fast " +
           more;
}

std::string subtitles(const std::string& first, const std::string& second) {
    return "1\n00:00:01,000 --> 00:00:03,000\n" + first + "\n\n2\n00:00:05,000 --> 00:00:07,000\n" + second + "\n";
}

Recipe feature(const std::string& name, const std::string& more) {
    std::string metadata = ";FFMETADATA1\ntitle=Test Film\nartist=Telbrin\n";
    for (int start = 0; const std::string title : {"One", "Two", "Three"}) {
        // The chapters join without gaps, 0 to 4, 4 to 8 and 8 to 12, and so fill the twelve
        // seconds.
        metadata += "[CHAPTER]\nTIMEBASE=1/1\nSTART=" + std::to_string(start) + "\nEND=" + std::to_string(start + 4) +
                    "\ntitle=" + title + "\n";
        start += 4;
    }
    // The numbers after -map count the inputs in order: 0 is the picture, 1 and 2 the tones, 3 to
    // 5 the subtitles, 6 the metadata. A new input in between would shift them. Input 5, the
    // forced subtitles, is left out unless `more` maps it.
    return {name,
            pictures(12) + tone(12) + tone(12, 880) +
                " -i @/en.srt -i @/fr.srt -i @/forced.srt -i @/metadata.txt -map_metadata 6 -map_chapters 6"
                " -map 0 -map 1 -map 2 -map 3 -map 4 -c:a aac -metadata:s:a:0 language=eng -metadata:s:a:1 language=fra"
                " -metadata:s:s:0 language=eng -metadata:s:s:1 language=fra -disposition:a:0 default" +
                h264(more),
            {{"en.srt", subtitles("Hello", "World")},
             {"fr.srt", subtitles("Bonjour", "Monde")},
             {"forced.srt", subtitles("Forced", "Again")},
             {"metadata.txt", metadata}}};
}

Recipe recipeFor(Fixture fixture) {
    const std::string movie = pictures(4) + tone(4);
    // Segments can be cut only at key frames, so one second for each works because h264() places a
    // key frame every second. A list size of 0 keeps all segments in the playlist.
    const std::string hls = pictures(20) + tone(20) + h264("-f hls -hls_time 1 -hls_list_size 0 ");
    const std::string vp9 = " -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -pix_fmt yuv420p -g 30 -c:a libopus";
    switch (fixture) {
    case Fixture::Movie: return {"movie.mp4", movie + h264()};
    case Fixture::LongMovie: return {"long.mp4", pictures(20) + tone(20) + h264("-movflags +faststart")};
    case Fixture::Feature: return feature("feature.mp4", "-c:s mov_text");
    case Fixture::FeatureMatroska:
        return feature("feature.mkv", "-map 5 -c:s srt -metadata:s:s:2 language=eng -disposition:s:2 forced "
                                      "-avoid_negative_ts disabled");
    case Fixture::Beeps:
        return {"beeps.mp4",
                pictures(20) + beeps(1000) + beeps(2000) +
                    h264("-map 0 -map 1 -map 2 -metadata:s:a:0 language=eng -metadata:s:a:1 language=fra")};
    case Fixture::WebM: return {"movie.webm", movie + vp9};
    case Fixture::TransportStream: return {"movie.ts", movie + h264("-c:a aac -output_ts_offset 9")};
    case Fixture::VariableFrameRate:
        // Keeps 80 of 120 frames. The first 60 follow at 30 a second, the others at 10: frame 60
        // is at tick 60, frame 61 at tick 63. variableFrameTime() repeats this formula, so the two
        // must change together. "-vsync vfr" keeps the gaps from being filled with repeated
        // frames.
        return {"variable.mp4", pictures(4, "trim=end_frame=80,setpts='if(lt(N,60),N,3*N-120)'") + h264("-vsync vfr")};
    // The film has 120 frames, so an interval of 1000 leaves the first as the only key frame.
    case Fixture::SingleKeyFrame: return {"single-key-frame.mp4", movie + h264("-g 1000")};
    case Fixture::Chroma444: return {"444.mp4", movie + h264("-pix_fmt yuv444p")};
    case Fixture::TenBit: return {"ten-bit.mp4", movie + h264("-pix_fmt yuv420p10le")};
    case Fixture::OddSize: return {"odd.webm", pictures(4, "scale=321:181:flags=neighbor") + tone(4) + vp9};
    // Names no input; fixturePath() puts it in front.
    case Fixture::Rotated: return {"rotated.mp4", "-c copy -metadata:s:v rotate=90"};
    case Fixture::Anamorphic:
        // Stores 160 columns of pixels twice as wide as high, which are shown as 320.
        return {"anamorphic.mp4", pictures(4, "scale=160:180:flags=neighbor") + tone(4) + h264("-vf setsar=2")};
    case Fixture::Matrix709: return {"709.mp4", movie + h264("-vf scale=out_color_matrix=bt709 -colorspace bt709")};
    case Fixture::FullRange: return {"full-range.mp4", movie + h264("-pix_fmt yuvj420p")};
    case Fixture::RGB: return {"rgb.mov", movie + " -c:v png -pix_fmt rgb24"};
    case Fixture::SixChannel:
        return {"six-channel.mp4", pictures(4) + sound(4, "0.5*sin(2*PI*440*t)", "c=5.1:s=48000") + h264()};
    case Fixture::AudioOnly:
        return {"tone.m4a",
                tone(4) + " -f lavfi -i color=orange:s=64x64:r=1:d=1 -i @/metadata.txt -map_metadata 2 -map 0 -map 1"
                          " -c:v png -disposition:v attached_pic",
                {{"metadata.txt", ";FFMETADATA1\ntitle=Test Tone\nartist=Telbrin\n"}}};
    case Fixture::VideoOnly: return {"silent.mp4", pictures(4) + h264()};
    // The amplitude climbs each second, from 0.2 to 0.4, 0.6 and 0.8, so loudness tells the
    // second. A period is exactly 20 samples.
    case Fixture::Staircase: return {"staircase.wav", sound(4, "0.2*(1+floor(t))*sin(2*PI*2205*t)", "c=mono:s=44100")};
    case Fixture::HLS: return {"index.m3u8", hls + "-hls_segment_filename @/%d.ts"};
    case Fixture::HLSFragmented: return {"index.m3u8", hls + "-hls_segment_type fmp4 -hls_segment_filename @/%d.m4s"};
    case Fixture::HLSLong:
        return {"index.m3u8",
                pictures(80) + tone(80) + h264("-f hls -hls_time 2 -hls_list_size 0 -hls_segment_filename @/%d.ts")};
    case Fixture::HLSMaster:
        // Two outputs, one with the pictures and one with the sound, under a master playlist that
        // is written by hand as an input file. Its first variant names a playlist that the recipe
        // does not make, so a player has to move on to the second.
        return {"index.m3u8",
                hls + "-an -hls_segment_filename @/v%d.ts @/video.m3u8"
                      " -vn -f hls -hls_time 1 -hls_list_size 0 -hls_segment_filename @/a%d.ts @/audio.m3u8",
                {{"index.m3u8", "#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"English, stereo\","
                                "LANGUAGE=\"en\",DEFAULT=YES,URI=\"audio.m3u8\"\n"
                                "#EXT-X-STREAM-INF:BANDWIDTH=1000,AUDIO=\"a\"\nmissing.m3u8\n"
                                "#EXT-X-STREAM-INF:BANDWIDTH=200000,AUDIO=\"a\"\nvideo.m3u8\n"}}};
    case Fixture::FullHD:
        return {"full-hd.mp4", pictures(40, "scale=960:540:flags=neighbor,format=yuv420p,noise=c0s=12:c0f=t,"
                                            "scale=1920:1080:flags=fast_bilinear") +
                                   tone(40) + h264("-preset superfast -g 60 -b:v 8M")};
    case Fixture::TenMinutesOfSound:
        return {"ten-minutes.m4a", "-f lavfi -i anoisesrc=d=600:c=pink:seed=1 -ac 2 -aac_coder fast"};
    }
    throw std::logic_error("No such fixture");
}

// Splits at every blank and knows no quotes, so an argument cannot contain a blank.
std::vector<std::string> words(const std::string& text) {
    std::istringstream stream(text);
    return {std::istream_iterator<std::string>(stream), {}};
}

void runFFmpeg(const Recipe& recipe, std::vector<std::string> arguments, const std::string& directory) {
    for (const auto& [name, contents] : recipe.inputFiles)
        writeFile(directory + "/" + name, contents);
    if (!recipe.inputFiles.contains(recipe.name))
        arguments.push_back("@/" + recipe.name);
    // Replaces "@" only at the start of an argument, and not within a longer one.
    for (std::string& argument : arguments)
        if (argument.starts_with("@/"))
            argument.replace(0, 1, directory);
    arguments.insert(arguments.begin(), {"ffmpeg", "-nostdin", "-v", "error", "-y"});
    if (const ProgramResult result = runProgramBlocking(arguments); result.status != 0)
        throw std::runtime_error("Could not make " + recipe.name + ": " + result.errors);
}

/// Each fixture has a directory named for its recipe, which appears only when it is complete.
std::string cachedFixture(const Recipe& recipe, const std::vector<std::string>& arguments) {
    // Takes in the arguments and the contents of the input files, so a changed recipe gets a new
    // directory instead of the old result. "@" is still unreplaced here, as the directory's name
    // depends on this text.
    std::string identity = recipe.name;
    for (const std::string& argument : arguments)
        identity += ' ' + argument;
    for (const auto& [name, contents] : recipe.inputFiles)
        identity += contents;
    const std::string directory = buildPath("fixtures/" + std::to_string(std::hash<std::string>()(identity)));

    fs::create_directories(buildPath("fixtures"));
    const int lock = open((directory + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    const PNScopeExit unlock([lock] { close(lock); });
    // Others who want the same fixture wait here, in this process or another, until the descriptor
    // is closed. Whether the directory exists is asked only afterwards, so they find it finished.
    flock(lock, LOCK_EX);
    if (!fs::exists(directory)) {
        const std::string unfinished = directory + ".unfinished";
        // Clears what a run that broke off has left.
        fs::remove_all(unfinished);
        fs::create_directory(unfinished);
        runFFmpeg(recipe, arguments, unfinished);
        // Reached only if `ffmpeg` succeeded, since runFFmpeg() throws otherwise. The rename makes
        // the whole directory appear at once.
        fs::rename(unfinished, directory);
    }
    return directory + "/" + recipe.name;
}

} // namespace

std::string fixturePath(Fixture fixture) {
    const Recipe recipe = recipeFor(fixture);
    std::vector<std::string> arguments = words(recipe.arguments);
    // Only a copy of a stream takes a rotation.
    if (fixture == Fixture::Rotated)
        arguments.insert(
            arguments.begin(),
            {"-i", customFixture("on-its-side.mp4", words(pictures(4, "transpose=clock") + tone(4) + h264()))});
    return cachedFixture(recipe, arguments);
}

// `arguments` leave out the output, which is added from `name`. One name with different arguments
// gives separate files.
std::string customFixture(const std::string& name, const std::vector<std::string>& arguments) {
    return cachedFixture({name}, arguments);
}

std::string patternFilm(const std::string& name, const PatternFilm& film) {
    // The bitexact flags leave out version strings, and a single thread keeps the encoding
    // independent of the number of cores.
    std::vector<std::string> arguments{"-f",       "lavfi",
                                       "-i",       "testsrc=s=" + film.size + ":r=" + std::to_string(film.frameRate),
                                       "-f",       "lavfi",
                                       "-i",       "sine=r=" + std::to_string(film.sampleRate),
                                       "-t",       std::to_string(film.duration),
                                       "-pix_fmt", "yuv420p",
                                       "-g",       std::to_string(film.keyFrameInterval),
                                       "-fflags",  "+bitexact",
                                       "-flags",   "+bitexact",
                                       "-threads", "1"};
    // Comes after the defaults, so that it can override them.
    arguments.insert(arguments.end(), film.encoding.begin(), film.encoding.end());
    return customFixture(name, arguments);
}

// Kind 0 cuts the end off, losing at least one byte; kind 1 flips bits within the first 1500
// bytes, kind 2 anywhere. `bytes` must not be empty, since its size is a divisor. A generator in
// the same state repeats the same damage.
std::string damagedCopy(std::string bytes, int kind, std::mt19937& random) {
    if (kind % 3 == 0)
        return bytes.substr(0, random() % bytes.size());
    const std::size_t reach = kind % 3 == 1 ? std::min<std::size_t>(bytes.size(), 1500) : bytes.size();
    for (auto flips = 1 + random() % 24; flips > 0; --flips) {
        char& byte = bytes[random() % reach];
        // Flips one bit: a random 10 gives 10 % 8 = 2, and so the mask 4. Two flips may hit the
        // same bit and cancel out.
        byte = static_cast<char>(byte ^ 1 << random() % 8);
    }
    return bytes;
}

PNURL fixtureURL(Fixture fixture) {
    return PNURL::fileURL(fixturePath(fixture));
}

std::shared_ptr<TLURLAsset> fixtureAsset(Fixture fixture) {
    return PNMake<TLURLAsset>(fixtureURL(fixture));
}

std::shared_ptr<TLURLAsset> loadedAsset(const PNURL& url) {
    auto asset = PNMake<TLURLAsset>(url);
    // Asks for the duration on another thread and waits for the answer; get() also passes on an
    // exception.
    std::async(std::launch::async, [&] { asset->duration(); }).get();
    return asset;
}

// The cached file is shared between tests, so one that alters or deletes its file takes a copy.
std::string copyOfFixture(Fixture fixture) {
    const fs::path original = fixturePath(fixture);
    const fs::path copy = makeTemporaryDirectory() / original.filename();
    fs::copy_file(original, copy);
    return copy;
}

double variableFrameTime(int frame) {
    // Frame 60 comes at 2.0 seconds, frame 61 at 2.1 and the last, 79, at 3.9.
    return (frame < 60 ? frame : 3 * frame - 120) / 30.0;
}

// Expects four bytes a pixel, with the colours in the first three in any order. Answers -1 if the
// picture shows no number.
int frameNumber(const void* pixels, int bytesPerRow, int width, int height) {
    if (width < cellCount || height < 2)
        return -1;
    // A quarter of the way down is the middle of the top half, away from the edge to the colours
    // below.
    const auto* row = static_cast<const std::uint8_t*>(pixels) + std::ptrdiff_t{bytesPerRow} * (height / 4);
    int cells = 0;
    for (int cell = 0; cell < cellCount; ++cell) {
        // Reads the centre of the cell, where scaling and compression blur least: in a width of
        // 320, cell 0 is read at x = 10 and cell 1 at x = 30.
        const std::uint8_t* pixel = row + (2 * cell + 1) * width / (2 * cellCount) * 4;
        const auto [darkest, lightest] = std::minmax({pixel[0], pixel[1], pixel[2]});
        // White needs all three channels at 160 or more, black all at 96 or less. A grey or
        // coloured cell means that this is no numbered picture.
        if (darkest < 160 && lightest > 96)
            return -1;
        cells |= (darkest >= 160) << cell;
    }
    // The white and the black mark rule out plain white and plain black pictures. Frame 5 gives
    // the cells 1011 in binary, which is 11, and without the first mark 5 again.
    const bool hasMarks = (cells & 1) && !(cells >> (cellCount - 1));
    return hasMarks ? cells >> 1 : -1;
}

int frameNumber(const DWImage& image) {
    return frameNumber(image.pixels().data, image.pixels().bytesPerRow, image.width(), image.height());
}

// Expects one channel, and answers 0 for fewer than two rises, as in silence.
double toneFrequency(std::span<const float> samples, double sampleRate) {
    // The margin keeps noise around zero from counting.
    constexpr float margin = 0.01F;
    std::vector<std::size_t> rises;
    bool isBelow = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (isBelow && samples[i] > margin)
            rises.push_back(i);
        // Once under -margin, the signal counts as below until it reaches +margin, so a wobble in
        // between adds no rise.
        isBelow = samples[i] < (isBelow ? margin : -margin);
    }
    // Measures whole periods from the first rise to the last: at 48 kHz, 21 rises over 960 samples
    // give 48000 × 20 / 960 = 1000 Hz.
    return rises.size() < 2 ? 0 : sampleRate * double(rises.size() - 1) / double(rises.back() - rises.front());
}
