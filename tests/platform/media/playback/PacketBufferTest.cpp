/*
 * Feeds synthetic packets to a packet buffer and checks where it says the media ends and where its
 * timeline breaks. A table of stretches, each turned into interleaved pictures and sound,
 * separates single stray timestamps and damage from real splices, after which the media goes on.
 * Two further tests cover pictures that carry no times at all and pictures whose times run far
 * ahead of the sound around them.
 */
#include "platform/media/playback/private/PacketBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The frame rate of 25 matters where packets have no times or durations of their own, since a
// picture's length of 1/25 s can then come only from here.
std::shared_ptr<const StreamInfo> makeStream(AVMediaType type) {
    FFmpegHandle<AVCodecParameters> parameters = makeCodecParameters();
    parameters->codec_type = type;
    return std::make_shared<StreamInfo>(StreamInfo{.parameters = std::move(parameters), .frameRate = 25});
}

const auto video = makeStream(AVMEDIA_TYPE_VIDEO);
const auto sound = makeStream(AVMEDIA_TYPE_AUDIO);

constexpr Microseconds frame = oneSecond / 25;
constexpr Microseconds block = oneSecond / 50;

/// Pictures and sound from `from` to `until`, interleaved as a container keeps them. The times of those at `strays`
/// are moved on by `strayDistance`.
struct Stretch {
    Microseconds from = 0;
    Microseconds until = 0;
    bool hasVideo = true;
    bool hasSound = true;
    // Compared with the regular times, before any shift, and for both streams: a stray at 1 s
    // moves the picture and the sound block that start there.
    std::vector<Microseconds> strays = {};
    Microseconds strayDistance = 0;
};

// Each picture of 1/25 s is followed by the sound blocks that start before it ends, two of 1/50 s.
// The sound keeps its own clock across pictures, so it advances even when the stretch has no
// video.
void appendStretch(PacketBuffer& buffer, const Stretch& stretch) {
    Microseconds soundTime = stretch.from;
    for (Microseconds time = stretch.from; time < stretch.until; time += frame) {
        const auto append = [&](const std::shared_ptr<const StreamInfo>& stream, Microseconds at, Microseconds length) {
            Packet packet{makePacket(), stream};
            const bool isStray = std::ranges::find(stretch.strays, at) != stretch.strays.end();
            packet.data->pts = packet.data->dts = at + (isStray ? stretch.strayDistance : 0);
            packet.data->duration = length;
            // Marked as key frames, so that no packet depends on an earlier one.
            packet.data->flags = AV_PKT_FLAG_KEY;
            buffer.append(std::move(packet));
        };
        if (stretch.hasVideo)
            append(video, time, frame);
        for (; stretch.hasSound && soundTime < time + frame; soundTime += block)
            append(sound, soundTime, block);
    }
}

struct Case {
    std::string name;
    std::vector<Stretch> stretches;
    Microseconds end;
    std::vector<PacketBuffer::Break> breaks;
};

// Both the failure messages and the test names come from this, so a case's name may hold only what
// a test name allows.
std::ostream& operator<<(std::ostream& stream, const Case& testCase) {
    return stream << testCase.name;
}

class PacketBufferTimes : public testing::TestWithParam<Case> {};

TEST_P(PacketBufferTimes, EndAtTheLastRealPictureOrSoundAndBreakOnlyWhereTheMediaGoesOn) {
    const auto& stretches = GetParam().stretches;
    // The buffer is told only of streams that occur in some stretch, so a case of video alone does
    // not wait on sound.
    PacketBuffer buffer(0, std::ranges::any_of(stretches, &Stretch::hasVideo),
                        std::ranges::any_of(stretches, &Stretch::hasSound));
    for (const Stretch& stretch : stretches)
        appendStretch(buffer, stretch);
    EXPECT_EQ(buffer.end(), GetParam().end);
    EXPECT_EQ(buffer.breaks(), GetParam().breaks);
}

// A break is listed as the end of the old stretch and the start of the new: 2 s of media followed
// by a stretch from 22 s to 24 s gives {2 s, 22 s} and an end of 24 s. With only half a second
// after the jump, the end stays at 2 s and there is no break.
const Case cases[] = {
    {"APictureAheadIsLeftOut", {{0, 2 * oneSecond, true, true, {oneSecond}, 14 * oneSecond}}, 2 * oneSecond, {}},
    {"SoundAheadAtTheEndIsLeftOut",
     {{0, 2 * oneSecond, false, true, {2 * oneSecond - block}, 6 * oneSecond}},
     2 * oneSecond - block,
     {}},
    {"TheFirstPictureAheadIsLeftOut", {{0, 2 * oneSecond, true, false, {0}, 10 * oneSecond}}, 2 * oneSecond, {}},
    {"ASpliceInEveryStreamIsABreak",
     {{0, 2 * oneSecond}, {22 * oneSecond, 24 * oneSecond}},
     24 * oneSecond,
     {{2 * oneSecond, 22 * oneSecond}}},
    {"ASpliceOfVideoAloneIsABreak",
     {{0, 2 * oneSecond, true, false}, {9 * oneSecond, 11 * oneSecond, true, false}},
     11 * oneSecond,
     {{2 * oneSecond, 9 * oneSecond}}},
    {"OneStreamAloneThatJumpsIsDamage",
     {{0, oneSecond}, {oneSecond, 2 * oneSecond, true, false}, {21 * oneSecond, 23 * oneSecond, false, true}},
     2 * oneSecond,
     {}},
    {"AJumpWithTooLittleAfterItIsDamage",
     {{0, 2 * oneSecond}, {22 * oneSecond, 22 * oneSecond + oneSecond / 2}},
     2 * oneSecond,
     {}},
};

INSTANTIATE_TEST_SUITE_P(, PacketBufferTimes, testing::ValuesIn(cases), testing::PrintToStringParamName());

// At 25 frames a second, 75 pictures laid end to end make 75 / 25 = 3 s.
TEST(PacketBuffer, PicturesWithoutTimesFollowOneAnother) {
    PacketBuffer buffer(0, true, false);
    for (int count = 0; count < 75; ++count)
        buffer.append({makePacket(), video});
    EXPECT_EQ(buffer.end(), 3 * oneSecond);
    EXPECT_EQ(buffer.playableUntil(), 3 * oneSecond);
}

// A slideshow with sound: a picture every 5 s, each shown two pictures after it is decoded.
TEST(PacketBuffer, PicturesFarApartThatAreShownLaterThanDecodedAreNoJump) {
    PacketBuffer buffer(0, true, true);
    constexpr Microseconds slide = 5 * oneSecond;
    const auto append = [&](const std::shared_ptr<const StreamInfo>& stream, Microseconds time, Microseconds decodeTime,
                            Microseconds length) {
        Packet packet{makePacket(), stream};
        packet.data->pts = time;
        packet.data->dts = decodeTime;
        packet.data->duration = length;
        packet.data->flags = AV_PKT_FLAG_KEY;
        buffer.append(std::move(packet));
    };
    // The container keeps them in the order of decoding.
    Microseconds soundTime = 0;
    for (int index = 0; index < 4; ++index) {
        // Decoding runs from -10 s to 5 s for pictures shown at 0 to 15 s. The last picture, shown
        // at 15 s, is thus appended right after the sound up to 5 s, a lead of 10 s that must not
        // pass for a jump.
        const Microseconds decodeTime = (index - 2) * slide;
        for (; soundTime < decodeTime; soundTime += block)
            append(sound, soundTime, soundTime, block);
        append(video, index * slide, decodeTime, slide);
    }
    for (; soundTime < 4 * slide; soundTime += block)
        append(sound, soundTime, soundTime, block);
    EXPECT_EQ(buffer.end(), 4 * slide);
    EXPECT_EQ(buffer.breaks(), std::vector<PacketBuffer::Break>());
    int pictureCount = 0;
    // The end alone would not reveal a dropped picture, so all four are taken out and counted.
    while (buffer.take(AVMEDIA_TYPE_VIDEO))
        ++pictureCount;
    EXPECT_EQ(pictureCount, 4);
}

} // namespace
