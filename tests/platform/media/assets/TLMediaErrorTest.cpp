/*
 * Turns FFmpeg results and system error numbers into errors with errorFromFFmpeg, and checks that
 * what a user would read contains neither the library's own text for the result nor its name.
 */
#include "platform/media/assets/TLMediaError.h"
#include "platform/media/private/FFmpeg.h"

#include <gtest/gtest.h>

// FFmpeg's texts are written for its developers, and the system's, which it hands on, for programmers.
TEST(TLMediaError, NoFailureTextIsInALibrarysOwnWords) {
    // FFmpeg's own results are listed by hand, so a new one has to be added here to be covered.
    std::vector<int> results = {AVERROR_BSF_NOT_FOUND,
                                AVERROR_BUG,
                                AVERROR_BUFFER_TOO_SMALL,
                                AVERROR_DECODER_NOT_FOUND,
                                AVERROR_DEMUXER_NOT_FOUND,
                                AVERROR_ENCODER_NOT_FOUND,
                                AVERROR_EOF,
                                AVERROR_EXIT,
                                AVERROR_EXTERNAL,
                                AVERROR_FILTER_NOT_FOUND,
                                AVERROR_INVALIDDATA,
                                AVERROR_MUXER_NOT_FOUND,
                                AVERROR_OPTION_NOT_FOUND,
                                AVERROR_PATCHWELCOME,
                                AVERROR_PROTOCOL_NOT_FOUND,
                                AVERROR_STREAM_NOT_FOUND,
                                AVERROR_BUG2,
                                AVERROR_UNKNOWN,
                                AVERROR_EXPERIMENTAL,
                                AVERROR_INPUT_CHANGED,
                                AVERROR_OUTPUT_CHANGED,
                                AVERROR_HTTP_BAD_REQUEST,
                                AVERROR_HTTP_UNAUTHORIZED,
                                AVERROR_HTTP_FORBIDDEN,
                                AVERROR_HTTP_NOT_FOUND,
                                AVERROR_HTTP_OTHER_4XX,
                                AVERROR_HTTP_SERVER_ERROR,
                                changedFileResult};
    // AVERROR turns a system error number into a result by making it negative; the loop covers 1
    // to 133.
    for (int number = 1; number < 134; ++number)
        results.push_back(AVERROR(number));

    for (const int result : results) {
        char own[AV_ERROR_MAX_STRING_SIZE] = {};
        // For a result that it does not know, av_strerror still writes a general text with the
        // number. An empty text would not slip through either, as it is found at the start of
        // every string.
        av_strerror(result, own, sizeof own);
        SCOPED_TRACE(own);
        const auto error = errorFromFFmpeg(result);
        // The description must never be empty. The reason may be, and then passes both searches
        // below.
        EXPECT_NE(error->localizedDescription(), "");
        for (const std::string& text : {error->localizedDescription(), error->localizedFailureReason()}) {
            EXPECT_EQ(text.find(own), std::string::npos) << text;
            EXPECT_EQ(text.find("FFmpeg"), std::string::npos) << text;
        }
    }
}
