/*
 * Turns a decoded frame and cuts a quarter out of it in a single call, for planar, semi-planar and
 * grey layouts. The quarters are listed clockwise from the top left, so the white one comes out
 * exactly where its index equals the number of turns.
 */
#include "platform/media/private/PictureConverter.h"

#include "platform/graphics/DWBitmap.h"

#include <gtest/gtest.h>

namespace {

/// Grey, with a white top left quarter.
FrameHandle makeMarkedFrame(AVPixelFormat format) {
    FrameHandle frame = makeFrame();
    frame->format = format;
    frame->width = 64;
    frame->height = 32;
    av_frame_get_buffer(frame.get(), 0);
    // 128 is neutral chroma, so the picture stays grey.
    std::fill_n(frame->buf[0]->data, frame->buf[0]->size, 128);
    for (int y = 0; y < 16; ++y)
        std::fill_n(frame->data[0] + y * frame->linesize[0], 32, 255);
    return frame;
}

TEST(PictureConverter, TakesAPartOfTheTurnedPicture) {
    // Clockwise, as the mark goes.
    const DWRect quarters[] = {{0, 0, .5, .5}, {.5, 0, .5, .5}, {.5, .5, .5, .5}, {0, .5, .5, .5}};
    PictureConverter converter;
    const DWBitmap bitmap(21, 13);
    for (const AVPixelFormat format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUV422P, AV_PIX_FMT_NV12, AV_PIX_FMT_GRAY8}) {
        for (int turns = 0; turns < 4; ++turns) {
            for (int quarter = 0; quarter < 4; ++quarter) {
                ASSERT_TRUE(converter.convert(*makeMarkedFrame(format), bitmap.pixels(), turns, quarters[quarter]));
                // The first and last pixels of the 21 × 13 bitmap. Limited-range luma 128 widens
                // to (128 − 16) × 255 / 219 ≈ 130.
                for (const std::uint32_t pixel : {bitmap.pixels().row(0)[0], bitmap.pixels().row(12)[20]})
                    EXPECT_NEAR(pixel & 0xFF, quarter == turns ? 255 : 129, 3) << format << " turned " << turns;
            }
        }
    }
}

} // namespace
