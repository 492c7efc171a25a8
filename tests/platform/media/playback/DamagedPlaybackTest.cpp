#include "platform/media/assets/TLMediaError.h"
#include "platform/media/playback/TLPlayerItem.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "support/media/WatchedPlayer.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

constexpr double filmDuration = 1.2;
/// Wall time for one playback to end, one way or another, on top of the film's own time.
constexpr double patience = 25;
constexpr int copiesPerDamage = 3;

struct Container {
    std::string name;
    std::string extension;
    std::vector<std::string> arguments;
    /// What the first sample data begins with: what comes before is the header. Ogg has its own way.
    std::string firstData;
    /// The packets carry their own times, which the damage of stray times changes.
    bool hasPESTimes = false;
};

std::ostream& operator<<(std::ostream& stream, const Container& container) {
    return stream << container.name;
}

const Container containers[] = {
    {"MP4", "mp4", {"-c:v", "libx264", "-bf", "2", "-c:a", "aac", "-movflags", "+faststart"}, "mdat"},
    {"MOV", "mov", {"-c:v", "libx264", "-c:a", "pcm_s16le", "-movflags", "+faststart"}, "mdat"},
    {"FragmentedMP4",
     "mp4",
     {"-c:v", "libx264", "-c:a", "aac", "-movflags", "frag_keyframe+empty_moov+default_base_moof"},
     "moof"},
    {"WebM",
     "webm",
     {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-c:a", "libopus"},
     "\x1F\x43\xB6\x75"},
    {"Ogg", "ogg", {"-c:v", "libtheora", "-c:a", "libvorbis"}, ""},
    {"MPEGTS", "ts", {"-c:v", "libx264", "-c:a", "aac"}, std::string("\0\0\1\xE0", 4), true},
    {"MPEGPS", "mpg", {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"}, std::string("\0\0\1\xE0", 4), true},
    {"MPEG1", "mpg", {"-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg"}, std::string("\0\0\1\xE0", 4), true},
    {"AVI", "avi", {"-c:v", "mpeg4", "-c:a", "libmp3lame"}, "movi"},
};

enum class Damage { CutInHeader, FlippedInHeader, FlippedInData, ZeroedRange, StrayTimes, NearStrayTimes };

const char* nameOf(Damage damage) {
    switch (damage) {
    case Damage::CutInHeader: return "cut in the header";
    case Damage::FlippedInHeader: return "bits flipped in the header";
    case Damage::FlippedInData: return "bits flipped in the data";
    case Damage::ZeroedRange: return "a range zeroed";
    case Damage::StrayTimes: return "stray times";
    case Damage::NearStrayTimes: return "stray times 5 to 30 s ahead";
    }
    return "";
}

std::string filmIn(const Container& container) {
    return readFile(patternFilm("damaged-" + container.name + "." + container.extension,
                                {"160x90", 25, 44100, filmDuration, 10, container.arguments}));
}

/// An Ogg stream starts with pages of headers, which have no position in time.
std::size_t oggHeaderSize(const std::string& bytes) {
    for (std::size_t page = bytes.find("OggS"); page != std::string::npos; page = bytes.find("OggS", page + 4)) {
        std::uint64_t granule = 0;
        for (int i = 7; i >= 0; --i)
            granule = granule << 8 | static_cast<std::uint8_t>(bytes[page + 6 + i]);
        if (granule != 0)
            return page;
    }
    return bytes.size() / 4;
}

std::size_t headerSize(const Container& container, const std::string& bytes) {
    if (container.firstData.empty())
        return oggHeaderSize(bytes);
    const std::size_t found = bytes.find(container.firstData);
    return found == std::string::npos ? bytes.size() / 4 : std::max<std::size_t>(found, 16);
}

std::uint64_t readPESTime(const std::string& bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return std::uint64_t{static_cast<std::uint8_t>(bytes[at + i])}; };
    return (byte(0) >> 1 & 7) << 30 | byte(1) << 22 | (byte(2) >> 1) << 15 | byte(3) << 7 | byte(4) >> 1;
}

void writePESTime(std::string& bytes, std::size_t at, std::uint64_t time) {
    const char prefix = static_cast<char>(bytes[at] & 0xF0);
    bytes[at] = static_cast<char>(prefix | (time >> 29 & 0x0E) | 1);
    bytes[at + 1] = static_cast<char>(time >> 22);
    bytes[at + 2] = static_cast<char>((time >> 14 & 0xFE) | 1);
    bytes[at + 3] = static_cast<char>(time >> 7);
    bytes[at + 4] = static_cast<char>((time << 1 & 0xFE) | 1);
}

/// Where the presentation times of the packets of MPEG streams are, in MPEG-2 or MPEG-1 headers.
std::vector<std::size_t> pesTimes(const std::string& bytes) {
    std::vector<std::size_t> times;
    for (std::size_t at = bytes.find(std::string("\0\0\1", 3)); at != std::string::npos && at + 20 < bytes.size();
         at = bytes.find(std::string("\0\0\1", 3), at + 3)) {
        const auto id = static_cast<std::uint8_t>(bytes[at + 3]);
        if ((id & 0xE0) != 0xC0 && (id & 0xF0) != 0xE0)
            continue;
        std::size_t field = at + 6;
        if ((bytes[field] & 0xC0) == 0x80) {
            if (bytes[field + 1] & 0x80)
                times.push_back(field + 3);
            continue;
        }
        while (static_cast<std::uint8_t>(bytes[field]) == 0xFF && field < at + 20)
            ++field;
        if ((bytes[field] & 0xC0) == 0x40)
            field += 2;
        if ((bytes[field] & 0xE0) == 0x20)
            times.push_back(field);
    }
    return times;
}

std::uint32_t readWord(const std::string& bytes, std::size_t at, bool isBigEndian) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])} << 8 * (isBigEndian ? 3 - i : i);
    return word;
}

void writeWord(std::string& bytes, std::size_t at, std::uint32_t word, bool isBigEndian) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(word >> 8 * (isBigEndian ? 3 - i : i));
}

/// How far ahead near stray times are put.
std::uint32_t nearStrayDistance(std::mt19937& random, std::uint32_t unitsPerSecond) {
    return static_cast<std::uint32_t>((5 + random() % 26) * std::uint64_t{unitsPerSecond});
}

/// An AVI index counts the sound in bytes, so one size that is too large puts the rest of it far away.
void strayAVITimes(std::string& bytes, std::mt19937& random, bool isNear) {
    const std::size_t index = bytes.rfind("idx1");
    ASSERT_NE(index, std::string::npos);
    std::vector<std::size_t> soundEntries;
    for (std::size_t entry = index + 8; entry + 16 <= bytes.size(); entry += 16)
        if (bytes.compare(entry + 2, 2, "wb") == 0)
            soundEntries.push_back(entry);
    ASSERT_FALSE(soundEntries.empty());
    const std::size_t entry = soundEntries[random() % soundEntries.size()];
    if (!isNear) {
        bytes[entry + 15] ^= 0x40;
        return;
    }
    // The bytes of a second of sound, from its format in the stream's header.
    const std::size_t format = bytes.find("strf", bytes.find("auds"));
    ASSERT_NE(format, std::string::npos);
    const std::uint32_t bytesPerSecond = readWord(bytes, format + 16, false);
    writeWord(bytes, entry + 12, readWord(bytes, entry + 12, false) + nearStrayDistance(random, bytesPerSecond), false);
}

/// Moves pictures of a movie file later, by their offsets in the table that sets them apart from their decoding.
void strayMovieTimes(std::string& bytes, std::mt19937& random) {
    const std::size_t offsets = bytes.find("ctts");
    ASSERT_NE(offsets, std::string::npos);
    const std::size_t header = bytes.rfind("mdhd", offsets);
    ASSERT_NE(header, std::string::npos);
    const std::uint32_t timescale = readWord(bytes, header + 16, true);
    const std::uint32_t count = readWord(bytes, offsets + 8, true);
    ASSERT_GT(count, 0U);
    const std::size_t at = offsets + 16 + 8 * (random() % count);
    ASSERT_LE(at + 4, bytes.size());
    writeWord(bytes, at, readWord(bytes, at, true) + nearStrayDistance(random, timescale), true);
}

/// Moves one fragment of a track of a fragmented movie file later, by the time at which its decoding starts.
void strayFragmentTimes(std::string& bytes, std::mt19937& random) {
    std::vector<std::uint32_t> timescales;
    for (std::size_t at = bytes.find("mdhd"); at != std::string::npos; at = bytes.find("mdhd", at + 4))
        timescales.push_back(readWord(bytes, at + 16, true));
    std::vector<std::size_t> starts;
    for (std::size_t at = bytes.find("tfdt"); at != std::string::npos; at = bytes.find("tfdt", at + 4))
        starts.push_back(at);
    ASSERT_FALSE(starts.empty());
    const std::size_t start = starts[random() % starts.size()];
    const std::uint32_t track = readWord(bytes, bytes.rfind("tfhd", start) + 8, true);
    ASSERT_TRUE(track >= 1 && track <= timescales.size());
    // Of a version 1 box, the low half of the time.
    const std::size_t at = start + (bytes[start + 4] == 1 ? 12 : 8);
    writeWord(bytes, at, readWord(bytes, at, true) + nearStrayDistance(random, timescales[track - 1]), true);
}

std::string damaged(const Container& container, std::string bytes, Damage damage, std::mt19937& random) {
    const std::size_t header = std::min(headerSize(container, bytes), bytes.size() - 1);
    const auto anywhereIn = [&](std::size_t from, std::size_t to) {
        return from + random() % std::max<std::size_t>(to - from, 1);
    };
    const auto flip = [&](std::size_t from, std::size_t to) {
        for (auto count = 1 + random() % 4; count > 0; --count)
            bytes[anywhereIn(from, to)] ^= static_cast<char>(1 << random() % 8);
    };
    switch (damage) {
    case Damage::CutInHeader: bytes.resize(anywhereIn(header / 2, std::min(bytes.size(), header + 3000))); break;
    case Damage::FlippedInHeader: flip(0, header); break;
    case Damage::FlippedInData: flip(header, bytes.size()); break;
    case Damage::ZeroedRange: {
        const std::size_t start = anywhereIn(0, bytes.size());
        const std::size_t length = std::min<std::size_t>(64 + random() % 6000, bytes.size() - start);
        bytes.replace(start, length, length, '\0');
        break;
    }
    case Damage::StrayTimes:
    case Damage::NearStrayTimes:
        if (container.extension == "avi") {
            strayAVITimes(bytes, random, damage == Damage::NearStrayTimes);
        } else if (container.firstData == "moof") {
            strayFragmentTimes(bytes, random);
        } else if (!container.hasPESTimes) {
            strayMovieTimes(bytes, random);
        } else {
            const auto times = pesTimes(bytes);
            EXPECT_GT(times.size(), 10U);
            for (auto count = 1 + random() % 3; count > 0 && !times.empty(); --count) {
                const std::uint64_t distance =
                    damage == Damage::StrayTimes ? 84'843ULL * 90'000 : nearStrayDistance(random, 90'000);
                const std::size_t at = times[random() % times.size()];
                writePESTime(bytes, at, (readPESTime(bytes, at) + distance) & ((1ULL << 33) - 1));
            }
        }
        break;
    }
    return bytes;
}

std::vector<Damage> damagesFor(const Container& container) {
    std::vector<Damage> damages{Damage::CutInHeader, Damage::FlippedInHeader, Damage::FlippedInData,
                                Damage::ZeroedRange};
    if (container.hasPESTimes || container.extension == "avi")
        damages.push_back(Damage::StrayTimes);
    // A movie file keeps the times of its pictures apart from their data, in tables of their own.
    if (container.hasPESTimes || container.extension == "avi" || container.extension == "mp4" ||
        container.extension == "mov")
        damages.push_back(Damage::NearStrayTimes);
    return damages;
}

/// Plays the file to its end at that rate, and expects it to show a picture and end, to play its sound and end, or to
/// fail with an error, in a bounded time.
void play(const std::string& path, float rate, Damage damage) {
    WatchedPlayer watched(PNURL::fileURL(path));
    int endCount = 0;
    const auto observation = PNNotificationCenter::defaultCenter().observe(
        TLPlayerItemDidPlayToEndTimeNotification, watched.item.get(), [&](const PNNotification&) { ++endCount; });
    const auto hasFailed = [&] { return watched.item->status() == TLPlayerItemStatus::Failed; };
    watched.player->setRate(rate);

    // A flipped bit in a header can make a film of hours, whose end is sought rather than waited for. Stray times in
    // the packets must not do that.
    const bool hasStrayTimes = damage == Damage::StrayTimes || damage == Damage::NearStrayTimes;
    bool hasSkipped = hasStrayTimes;
    const auto isOver = [&] {
        const double duration = watched.item->duration().seconds();
        if (!hasSkipped && watched.time() > filmDuration + 0.5 && duration > watched.time() + 1) {
            hasSkipped = true;
            watched.player->seekToTime(KNTime::fromSeconds(duration - 0.5), KNTime::zero(), KNTime::zero(), {});
        }
        return hasFailed() || (endCount > 0 && watched.player->rate() == 0);
    };
    const double start = PNClock::now();
    ASSERT_TRUE(waitUntil(isOver, filmDuration / rate + patience))
        << "after " << PNClock::now() - start << " s the item is "
        << (watched.item->status() == TLPlayerItemStatus::ReadyToPlay ? "ready" : "unknown") << " at " << watched.time()
        << " of " << watched.item->duration().seconds() << " s, with the rate " << watched.player->rate() << " and "
        << (watched.layer->isReadyForDisplay() ? "a" : "no") << " picture";

    if (hasFailed()) {
        ASSERT_NE(watched.item->error(), nullptr);
        EXPECT_NE(watched.item->error()->localizedDescription(), "");
        return;
    }
    ASSERT_TRUE(watched.item->hasEnabledAudio() || watched.item->hasEnabledVideo());
    // Video that gives no picture counts as absent.
    EXPECT_EQ(watched.layer->isReadyForDisplay(), watched.item->hasEnabledVideo());
    EXPECT_EQ(watched.item->currentTime(), watched.item->duration());
    if (hasStrayTimes) {
        EXPECT_LT(watched.item->duration().seconds(), filmDuration + (damage == Damage::StrayTimes ? 1 : 2));
    }
    runFor(0.1);
    EXPECT_EQ(endCount, 1);
}

class DamagedPlayback : public testing::TestWithParam<Container> {};

// To try other damage: --gtest_random_seed=N
TEST_P(DamagedPlayback, EndsInAPictureOrSoundAndTheEndOrElseInAnError) {
    const std::string film = filmIn(GetParam());
    // The sound server sets the pace of playing, and the engine's states follow it.
    const PrivateSoundServer server;
    const std::string directory = makeTemporaryDirectory();
    std::mt19937 random(GTEST_FLAG_GET(random_seed));
    for (const Damage damage : damagesFor(GetParam())) {
        for (int copy = 0; copy < copiesPerDamage && !HasFatalFailure(); ++copy) {
            const std::string path = directory + "/" + std::to_string(copy) + "." + GetParam().extension;
            writeFile(path, damaged(GetParam(), film, damage, random));
            for (const float rate : {1.0F, 4.0F}) {
                SCOPED_TRACE(std::string(nameOf(damage)) + ", copy " + std::to_string(copy) + ", rate " +
                             std::to_string(static_cast<int>(rate)));
                play(path, rate, damage);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, DamagedPlayback, testing::ValuesIn(containers), testing::PrintToStringParamName());

/// Moves the first picture of an MPEG stream later, both when it is decoded and when it is shown.
void delayFirstPicture(std::string& bytes, double seconds) {
    const std::size_t at = bytes.find(std::string("\0\0\1\xE0", 4));
    ASSERT_NE(at, std::string::npos);
    const std::size_t flags = at + 7;
    ASSERT_TRUE(bytes[flags] & 0x80);
    const auto delay = [&](std::size_t time) {
        const auto distance = static_cast<std::uint64_t>(seconds * 90'000);
        writePESTime(bytes, time, (readPESTime(bytes, time) + distance) & ((1ULL << 33) - 1));
    };
    delay(flags + 2);
    if (bytes[flags] & 0x40)
        delay(flags + 7);
}

// MPEG times are counted by a clock of 33 bits at 90 kHz, which runs over at 95,443.7 s. FFmpeg counts times that
// come well before the first as having run over, and puts them after it.
TEST(DamagedPlaybackOfFarTimes, EndsWithinTwoSecondsOfItsLastPicture) {
    constexpr double length = 5;
    const auto film = [&](const std::string& name, const std::vector<std::string>& encoding) {
        return readFile(patternFilm("far-" + name, {"160x90", 25, 44100, length, 10, encoding}));
    };
    const std::vector<std::string> programStream{"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"};
    const auto later = [](std::vector<std::string> encoding, const char* offset) {
        encoding.insert(encoding.end(), {"-output_ts_offset", offset});
        return encoding;
    };
    const std::string start = film("start.mpg", programStream);
    const auto withFirstPictureLater = [&](double seconds) {
        std::string bytes = start;
        delayFirstPicture(bytes, seconds);
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* name;
    } cases[] = {
        {"a program stream 95,000 s out", film("95000.mpg", later(programStream, "95000")), "far.mpg"},
        {"a program stream whose clock runs over", film("95442.mpg", later(programStream, "95442")), "over.mpg"},
        {"a transport stream 95,000 s out",
         film("95000.ts", later({"-c:v", "libx264", "-c:a", "aac", "-f", "mpegts"}, "95000")), "far.ts"},
        // The rest are taken for having run over, and come at 95,444 s, after a break.
        {"a program stream whose first picture is 100 s late", withFirstPictureLater(100), "late.mpg"},
        // That picture is taken for having run over, and comes 53 s before the rest.
        {"a program stream whose first picture is 95,390 s late", withFirstPictureLater(95'390), "over-late.mpg"},
    };
    const PrivateSoundServer server;
    const std::string directory = makeTemporaryDirectory();
    for (const auto& [what, bytes, name] : cases) {
        SCOPED_TRACE(what);
        const std::string path = directory + "/" + name;
        writeFile(path, bytes);
        WatchedPlayer watched(PNURL::fileURL(path));
        ASSERT_TRUE(watched.waitUntilReady());
        std::vector<double> pictureTimes;
        const auto observation = watched.item->observe("picture", [&] { pictureTimes.push_back(watched.time()); });
        ASSERT_TRUE(watched.playToEnd(2)) << "at " << watched.time() << " of " << watched.item->duration().seconds();
        ASSERT_GT(pictureTimes.size(), length * 25 / 2);
        EXPECT_EQ(watched.item->currentTime(), watched.item->duration());
        EXPECT_LT(watched.time() - pictureTimes.back(), 2);
        // Across a break, and only there, the playhead jumps.
        double played = 0;
        for (std::size_t index = 1; index < pictureTimes.size(); ++index) {
            const double step = pictureTimes[index] - pictureTimes[index - 1];
            played += step < 1 ? step : 0;
        }
        EXPECT_NEAR(played, length, 0.5);
    }
}

// FFmpeg's guess at a format is weak where the bytes hardly tell it, and some of its readers take nearly anything. A
// damaged first box of a movie file looks to it like the start of a game's sound, which would play as noise.
TEST(DamagedPlaybackOfAGuessedFormat, AWeakGuessIsNotPlayedButRefusedAsAnUnknownFormat) {
    const std::string film = filmIn(containers[0]);
    const auto withFirstBox = [&](char size, char name) {
        std::string bytes = film;
        bytes[0] = size;
        bytes[7] = name;
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* name;
        /// Empty where it plays.
        const char* failureReason;
    } cases[] = {
        // The boxes that follow tell the format well.
        {"its name damaged", withFirstBox(film[0], 'P'), "film.mp4", ""},
        {"its size and name damaged", withFirstBox(4, 'P'), "film.mp4", "Its format is not one that can be read."},
        {"its size and name damaged, without a name", withFirstBox(4, 'P'), "film",
         "Its format is not one that can be read."},
    };
    const PrivateSoundServer server;
    const std::string directory = makeTemporaryDirectory();
    for (const auto& [what, bytes, name, failureReason] : cases) {
        SCOPED_TRACE(std::string("the first box with ") + what + ", as " + name);
        const std::string path = directory + "/" + name;
        writeFile(path, bytes);
        WatchedPlayer watched(PNURL::fileURL(path));
        if (*failureReason) {
            ASSERT_FALSE(watched.waitUntilReady());
            ASSERT_NE(watched.item->error(), nullptr);
            EXPECT_TRUE(TLIsMediaError(watched.item->error(), TLMediaErrorCode::FormatNotRecognized));
            EXPECT_EQ(watched.item->error()->localizedFailureReason(), failureReason);
        } else {
            EXPECT_TRUE(watched.playToEnd(4));
            EXPECT_NEAR(watched.time(), filmDuration, 0.1);
        }
    }
}

// As at a splice in a broadcast recording, the second half of the film is encoded apart, with times 20 s later.
TEST(DamagedPlaybackOfASplice, PlaysOnAtTheNewTimesWithoutWaitingThroughTheBreak) {
    const auto half = [](const std::string& name, std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"-c:v", "libx264", "-g", "30", "-c:a", "aac", "-f", "mpegts"});
        return readFile(customFixture(name, arguments));
    };
    const std::string movie = fixturePath(Fixture::Movie);
    const std::string path = makeTemporaryDirectory() + "/splice.ts";
    writeFile(path, half("before-the-splice.ts", {"-i", movie, "-t", "2"}) +
                        half("after-the-splice.ts", {"-ss", "2", "-i", movie, "-output_ts_offset", "22"}));
    const PrivateSoundServer server;
    WatchedPlayer watched(PNURL::fileURL(path));
    ASSERT_TRUE(watched.waitUntilReady());
    EXPECT_NEAR(watched.item->duration().seconds(), 24, 0.2);

    std::vector<std::pair<double, int>> pictures;
    const auto observation =
        watched.item->observe("picture", [&] { pictures.emplace_back(watched.time(), watched.frame()); });
    watched.player->setRate(1);
    // Waiting through the break would take 20 s more.
    ASSERT_TRUE(waitUntil([&] { return watched.player->rate() == 0; }, 12)) << "at " << watched.time() << " s";
    EXPECT_EQ(watched.item->currentTime(), watched.item->duration());
    EXPECT_EQ(watched.frame(), 119);
    const auto afterTheBreak = std::ranges::count_if(
        pictures, [](const auto& picture) { return picture.first >= 22 && picture.second >= 60; });
    EXPECT_GT(afterTheBreak, 40) << "of " << pictures.size() << " pictures";

    // Backward, too, the break is passed over.
    ASSERT_TRUE(watched.seek(23.5));
    watched.player->setRate(-1);
    ASSERT_TRUE(waitUntil([&] { return watched.player->rate() == 0; }, 12)) << "at " << watched.time() << " s";
    EXPECT_EQ(watched.time(), 0);
    EXPECT_EQ(watched.frame(), 0);

    // A seek into the break shows the last picture before it, and playing goes on after it.
    ASSERT_TRUE(watched.seek(10));
    EXPECT_EQ(watched.frame(), 59);
    watched.player->setRate(1);
    EXPECT_TRUE(waitUntil([&] { return watched.time() >= 22.5 && watched.frame() >= 75; }, 4)) << watched.time();
}

} // namespace
