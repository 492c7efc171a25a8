/*
 * Checks a thumbnail cache from two sides: through its calls to store and load, and by looking at
 * the files and extended attributes it leaves on disk. Each test has a media file, a root
 * directory and a cache of 1 MiB of its own. A media file carries an identifier and a key as
 * attributes; the identifier names its directory under the root, and the key decrypts the files in
 * there. The helpers that look at the disk therefore need a film that was stored before. Tests of
 * the size limit put a second cache over the same root, which has to find what the first one
 * wrote.
 */
#include "telbrin/previews/TLThumbnailCache.h"

#include "platform/desktop/PNCrypto.h"
#include "platform/desktop/PNFiles.h"
#include "platform/graphics/PNImage.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNUserDefaults.h"
#include "support/runtime/ChildProcess.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/xattr.h>

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

class ThumbnailCache : public testing::Test {
protected:
    static std::string makeMediaFile() {
        const std::string path = makeTemporaryDirectory() + "/film.mp4";
        writeFile(path, "film");
        return path;
    }

    /// Noise, so that its file has about 30 KB.
    static std::shared_ptr<TLThumbnail> makeThumbnail(double time) {
        DWBitmap bitmap(100, 100);
        const PNData noise = PNRandomData(100 * 100).value();
        // PNG can hardly compress random bytes, and three colour bytes for each of 10,000 pixels
        // make up the 30 KB. The tests of the size limits depend on that size. Alpha stays 0xFF,
        // so the picture is opaque.
        for (int i = 0; i < 100 * 100; ++i)
            bitmap.pixels().row(i / 100)[i % 100] = 0xFF000000 | noise[i] << 16 | noise[i / 2] << 8 | noise[9999 - i];
        return PNMake<TLThumbnail>(PNImage::imageWithDWImage(DWImage::imageWithBitmap(std::move(bitmap))), time);
    }

    bool store(const std::string& path, double time) {
        return cache->cacheThumbnail(*makeThumbnail(time), PNURL::fileURL(path));
    }

    // Keeps the order in which the cache returns them, so a test with several thumbnails compares
    // without regard to order.
    std::vector<double> load(const std::string& path) {
        std::vector<double> times;
        for (const auto& thumbnail : cache->loadCachedThumbnailsForAssetAtURL(PNURL::fileURL(path)))
            times.push_back(thumbnail->time());
        return times;
    }

    // The film must have been stored before, because value() throws when the attribute is missing.
    fs::path directoryOf(const std::string& path) const {
        return root / PNUUIDString(PNExtendedAttribute(path, "telbrin.thumbnailCacheIdentifier").value());
    }

    // The order of directory entries is unspecified, so at(0) on the result makes sense only while
    // there is a single file.
    std::vector<fs::path> filesOf(const std::string& path) const {
        return {fs::directory_iterator(directoryOf(path)), {}};
    }

    // Declared before the cache, which is constructed from it. The directory itself does not exist
    // until the cache makes it.
    const fs::path root = makeTemporaryDirectory() + "/cache";
    const std::string film = makeMediaFile();
    std::shared_ptr<TLThumbnailCache> cache = PNMake<TLThumbnailCache>(1 << 20, root);
};

TEST_F(ThumbnailCache, WritesPrivateFilesThatOpenSSLDecrypts) {
    ASSERT_TRUE(store(film, 1.5));
    const fs::path file = filesOf(film).at(0);
    EXPECT_THAT(file.filename().string(), testing::MatchesRegex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"));
    // Whatever the owner may do is masked out, so a single bit for the group or for others fails
    // the test.
    for (const fs::path& path : {root, file.parent_path(), file})
        EXPECT_EQ(fs::status(path).permissions() & ~fs::perms::owner_all, fs::perms::none) << path;

    // The raw call needs the "user." namespace that Linux demands, which the names given to
    // PNExtendedAttribute leave out.
    std::uint8_t key[16];
    ASSERT_EQ(getxattr(film.c_str(), "user.telbrin.thumbnailCacheEncryptionKey", key, sizeof key), 16);
    std::string digits;
    // Two digits for each byte, so that 7 becomes "07" and the key always has the 32 digits that
    // openssl reads as 16 bytes.
    for (const int byte : key)
        digits += PNFormat("%02x", byte);
    const std::string record = runProgramBlocking({"openssl", "enc", "-d", "-aes-128-cbc", "-K", digits, "-iv",
                                                   std::string(32, '0'), "-in", file})
                                   .output;
    // The record is a version byte of 1, the time as a little-endian double, then the PNG. 1.5 is
    // 0x3FF8000000000000, hence six zero bytes, F8 and 3F. The length of 13 is given because the
    // literal contains zero bytes, which would otherwise end the string.
    EXPECT_EQ(record.substr(0, 13), std::string("\1\0\0\0\0\0\0\xF8\x3F\x89PNG", 13));
    EXPECT_EQ(readFile(film), "film");
}

TEST_F(ThumbnailCache, ARenamedFileKeepsItsThumbnailsAndAModifiedOneLosesThem) {
    store(film, 1);
    store(film, 2);
    const std::string renamed = makeTemporaryDirectory() + "/renamed.mp4";
    // Extended attributes belong to the file and not to its path, so the identifier and the key
    // move along.
    fs::rename(film, renamed);
    EXPECT_THAT(load(renamed), UnorderedElementsAre(1, 2));

    // A second ahead of now, so the date differs from the stored one even if the test runs within
    // one tick of the file system.
    fs::last_write_time(renamed, fs::file_time_type::clock::now() + std::chrono::seconds(1));
    EXPECT_THAT(load(renamed), IsEmpty());
    // Loading also deleted the outdated files, but left the directory, or listing it would throw.
    EXPECT_THAT(filesOf(renamed), IsEmpty());
}

TEST_F(ThumbnailCache, SkipsAndKeepsWhatItCannotRead) {
    store(film, 1);
    const PNData key = PNExtendedAttribute(film, "telbrin.thumbnailCacheEncryptionKey").value();
    const PNData good = PNDecryptAES128(PNReadFile(filesOf(film).at(0)).value(), key).value();
    PNData otherVersion = good;
    otherVersion[0] = 2;
    // In order: an empty file, a length that is no multiple of the 16-byte AES block, a good
    // record under another key, an empty record, one shorter than version and time, one with the
    // right version but no picture after its time, and one of version 2.
    const PNData files[] = {{},
                            PNData(33, 7),
                            *PNEncryptAES128(good, PNData(16, 1)),
                            *PNEncryptAES128({}, key),
                            *PNEncryptAES128({1, 0, 0}, key),
                            *PNEncryptAES128(PNData(40, 1), key),
                            *PNEncryptAES128(otherVersion, key)};
    for (int name = 0; const PNData& contents : files)
        PNWritePrivateFile(directoryOf(film) / std::to_string(name++), contents);
    EXPECT_THAT(load(film), ElementsAre(1));
    // The good file and the seven bad ones: loading skips what it cannot read without deleting it.
    EXPECT_EQ(filesOf(film).size(), 8U);

    // An identifier of the wrong length counts as none.
    PNSetExtendedAttribute(film, "telbrin.thumbnailCacheIdentifier", {1, 2, 3});
    EXPECT_THAT(load(film), IsEmpty());
    // Storing gives the film a new identifier. Thumbnail 1 stays behind in the directory of the
    // old one, so only 2 is found.
    EXPECT_TRUE(store(film, 2));
    EXPECT_THAT(load(film), ElementsAre(2));
}

TEST_F(ThumbnailCache, EvictsTheLeastRecentlyUsedButNeverWhatWasJustWritten) {
    TestClock clock;
    const std::string films[] = {makeMediaFile(), makeMediaFile(), makeMediaFile()};
    for (const std::string& path : films)
        store(path, 1);
    clock.advance(1);
    // Reading counts as use: films[0] is now one second younger than the other two.
    load(films[0]);

    // The space taken by the directory itself counts along with that of the file in it.
    const std::uint64_t sizeOfOne = fs::file_size(filesOf(films[0]).at(0)) + *PNFileSize(directoryOf(films[0]));
    // Room for two and a half entries. The fourth film makes four; dropping one leaves three,
    // which is still too many, so the two older ones go.
    cache = PNMake<TLThumbnailCache>(sizeOfOne * 5 / 2, root);
    store(film, 1);
    EXPECT_THAT(load(films[0]), ElementsAre(1));
    EXPECT_THAT(load(films[1]), IsEmpty());
    EXPECT_THAT(load(films[2]), IsEmpty()) << "Both have the same access date";

    // Even one entry exceeds a limit of one byte. The film just written keeps its whole directory,
    // including the older thumbnail 1.
    cache = PNMake<TLThumbnailCache>(1, root);
    store(film, 2);
    EXPECT_THAT(load(films[0]), IsEmpty());
    EXPECT_THAT(load(film), UnorderedElementsAre(1, 2));
}

TEST_F(ThumbnailCache, NeverFollowsALink) {
    const std::string precious = makeMediaFile();
    const fs::path outside = fs::path(precious).parent_path();
    const std::string linkedFilm = makeMediaFile();
    store(film, 1);
    store(linkedFilm, 1);
    // One film gets a link inside its directory, the other has its directory replaced by a link.
    // Both lead to the directory of the precious film.
    fs::create_directory_symlink(outside, directoryOf(film) / "link");
    fs::remove_all(directoryOf(linkedFilm));
    fs::create_directory_symlink(outside, directoryOf(linkedFilm));

    for (const std::string& path : {film, linkedFilm}) {
        // A changed date makes load delete what is stored, and a deletion that went through a link
        // would reach the precious film.
        fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::hours(1));
        EXPECT_THAT(load(path), IsEmpty());
    }
    EXPECT_FALSE(store(linkedFilm, 2));
    // Eviction removes whole directories, so the link inside the first one has to go without its
    // target.
    cache = PNMake<TLThumbnailCache>(1, root);
    store(makeMediaFile(), 1);
    EXPECT_FALSE(fs::exists(directoryOf(film)));
    EXPECT_EQ(readFile(precious), "film");
}

TEST_F(ThumbnailCache, StoresNothingWhereItCannot) {
    EXPECT_FALSE(store("/dev/null", 1)) << "It takes no attributes";
    EXPECT_FALSE(cache->cacheThumbnail(*PNMake<TLThumbnail>(), PNURL::fileURL(film)));
    // The path exists on disk, so it is the scheme alone that rules this URL out.
    EXPECT_FALSE(cache->cacheThumbnail(*makeThumbnail(1), PNURL::fromString("http://localhost" + film)));
    EXPECT_FALSE(
        PNMake<TLThumbnailCache>(1 << 20, "/proc/read-only")->cacheThumbnail(*makeThumbnail(1), PNURL::fileURL(film)));

    // A limit on the size of files stands in for a full disk.
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    // Only the soft limit is lowered. The hard limit stays, as an unprivileged process could not
    // raise it again.
    const rlimit small{1000, original.rlim_max};
    // By default this signal kills the process; when it is ignored, the write fails with an error
    // that the cache can report.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool wasStored = store(film, 1);
    // Restored before the expectations, so that a test report written to a file is not cut short.
    setrlimit(RLIMIT_FSIZE, &original);
    EXPECT_FALSE(wasStored);
    // The directory was made before the write failed, but no partial file of up to 1000 bytes
    // remains in it.
    EXPECT_THAT(filesOf(film), IsEmpty());
}

TEST_F(ThumbnailCache, LeavesNoTraceWhenSwitchedOff) {
    // The setting is read once, so it takes a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The default is registered before the first use of the cache. The exit code is 0 only if
    // nothing was stored, no root was made and the film got no identifier.
    EXPECT_EXIT(
        {
            PNUserDefaults::forDomain("telbrin").registerDefaults({{"TLThumbnailCacheDisabled", true}});
            _exit(store(film, 1) || fs::exists(root) || PNExtendedAttribute(film, "telbrin.thumbnailCacheIdentifier"));
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
