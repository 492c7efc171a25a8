#include "platform/runtime/PNURL.h"

#include <gtest/gtest.h>

namespace {

TEST(PNURL, KeepsAnyFileNameAsItIs) {
    for (const std::string name : {"a b#1?.mov", "100%25.mov", "caf\xC3\xA9.mov", "caf\xE9.mov", "concat:a|b.mov"}) {
        const PNURL url = PNURL::fromUserInput("/films/" + name);
        EXPECT_TRUE(url.isFileURL());
        EXPECT_EQ(url.path(), "/films/" + name);
        EXPECT_EQ(url.lastPathComponent(), name);
        EXPECT_EQ(url.pathExtension(), "mov");
    }
    EXPECT_TRUE(PNURL::fromUserInput("take:2.mov").isFileURL());
}

TEST(PNURL, ResolvesLinksAndHidesSecrets) {
    const PNURL url = PNURL::fromUserInput("HTTP://me:secret@127.0.0.1:8000/live/list.m3u8?token=1");
    EXPECT_EQ(url.scheme(), "http");
    EXPECT_EQ(url.resolving("../a.ts").path(), "/a.ts");
    EXPECT_EQ(url.description(), "http://127.0.0.1:8000/live/list.m3u8");
}

} // namespace
