#include "platform/graphics/PNImage.h"
#include "platform/media/assets/TLComposition.h"
#include "platform/runtime/PNQueue.h"
#include "platform/toolkit/controls/PNMenu.h"
#include "support/media/ProbedMovie.h"
#include "support/media/TestHTTPServer.h"
#include "support/runtime/FullDisk.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestWindow.h"
#include "support/views/FakeMailProgram.h"
#include "telbrin/export/TLExportProgressWindowController.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/player/TLPlayerView.h"
#include "telbrin/views/player/TLShareController.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

/// Proposes "Upload", for which content is exported, and "Note", for which it is not.
struct Host final : TLSharingServicesDelegate {
    // The handler keeps a bare pointer to the host, so the host has to outlive each service it has
    // made.
    std::shared_ptr<PNSharingService> service(std::string name) {
        return PNMake<PNSharingService>(PNSharingService::Properties{std::move(name)},
                                        [this](const PNSharingItems& items) { shared.push_back(items.at(0).path()); });
    }

    PNSharingServices proposedServicesForPlayerView(TLPlayerView&, const PNURL&) override {
        return {service("Upload"), service("Note")};
    }
    // While exportsForEmail is set, a service with a name gets no answer and the view's own rule
    // applies. Otherwise the answer is definite: yes for the title "Upload", no for the rest.
    // Clearing the flag therefore takes "Email" out of the picker for trimmed content.
    std::optional<bool> playerViewCanShareCompositionWithService(TLPlayerView&, PNSharingService& asked) override {
        return exportsForEmail && !asked.name().empty() ? std::nullopt : std::optional(asked.title() == "Upload");
    }
    std::optional<std::string> titleOfAssetToShareForPlayerView(TLPlayerView&) override { return title; }
    std::optional<PNURL> fileURLForRenderedAssetToShareForPlayerView(TLPlayerView&) override { return rendered; }
    Content assetToShareForPlayerView(TLPlayerView&) override { return content; }

    bool exportsForEmail = true;
    std::optional<std::string> title;
    std::optional<PNURL> rendered;
    Content content;
    // Paths in the order in which the services were performed.
    std::vector<std::string> shared;
};

// Holds a view in a window, with a private copy of the movie loaded. Members are built in the
// order of declaration, so the view has to come before the window that shows it, and the host
// before the view that uses it.
class Sharing : public testing::Test {
protected:
    Sharing() {
        view->shareController()->setDelegate(host);
        view->setCanHideControls(false);
        load(PNMake<TLURLAsset>(PNURL::fileURL(original)));
    }

    // Replaces the item together with the player, so trim times set on the former item are gone. A
    // failed wait returns from this function but does not end the test that called it.
    void load(std::shared_ptr<TLAsset> asset) {
        item = PNMake<TLPlayerItem>(std::move(asset));
        view->setPlayer(PNMake<TLPlayer>(item));
        ASSERT_TRUE(waitUntil([&] { return view->playerController()->canSeek(); }));
    }

    // Moves the start to 5/2 = 2.5 s. The tests expect 1.5 s to be left of the movie.
    void trim() { item->setReversePlaybackEndTime(KNTime(5, 2)); }

    /// Opens the picker, chooses a service if one is named, and answers the titles that were on offer.
    std::vector<std::string> pick(
        std::string_view title = {}, const std::function<void()>& whileOpen = [] {}) {
        std::vector<std::string> titles;
        // Queued before the picker is shown, because this block has to run while the menu is open.
        // It captures locals by reference, so it must also have run before pick returns.
        PNQueue::main().async([&] {
            // Retained, since the menu is still needed after its tracking has been cancelled.
            const auto menu = PNRetain(PNMenu::openMenu());
            ASSERT_TRUE(menu);
            for (const auto& entry : menu->items())
                titles.push_back(entry->title());
            // Runs after the titles were read and before the choice is made, so a change made here
            // falls between the offer and the export.
            whileOpen();
            menu->cancelTrackingWithoutAnimation();
            // A title that no entry bears performs nothing, which lets a test just read what was
            // on offer.
            if (const auto entry = menu->itemWithTitle(title))
                entry->target()->performAction(entry->action(), entry.get());
        });
        view->showSharingServicePickerRelativeToRect({100, 100, 10, 10}, *view, PNRectEdge::MinX);
        // The progress controller is there while an export runs. Once it is gone, a successful
        // export has been handed to the service and the shared paths can be read.
        EXPECT_TRUE(waitUntil([&] { return !view->shareController()->exportProgressWindowController(); }));
        return titles;
    }

    // With nothing shared, size() - 1 wraps round to a huge index and at() throws instead of
    // reading past the end.
    double durationOfLastShared() const { return ProbedMovie(host->shared.at(host->shared.size() - 1)).duration(); }

    FakeMailProgram mail;
    // A copy, so that a test can compare it with the fixture afterwards and see that sharing left
    // it unchanged.
    const std::string original = copyOfFixture(Fixture::Movie);
    const std::shared_ptr<Host> host = std::make_shared<Host>();
    const std::shared_ptr<TLPlayerView> view = PNMake<TLPlayerView>();
    TestWindow window{view};
    std::shared_ptr<TLPlayerItem> item;
};

TEST_F(Sharing, TheButtonShowsWhenAskedForAndThereIsContent) {
    EXPECT_FALSE(shownView(*view, "share"));
    view->setShowsSharingServiceButton(true);
    EXPECT_TRUE(waitUntil([&] { return shownView(*view, "share") != nullptr; }));
    view->setPlayer(nullptr);
    EXPECT_FALSE(shownView(*view, "share"));
}

TEST_F(Sharing, APlainFileIsSharedAsItIs) {
    // End times that span the whole item trim nothing, so the file itself is shared and no export
    // is made.
    item->setReversePlaybackEndTime(KNTime::zero());
    item->setForwardPlaybackEndTime(item->duration());
    EXPECT_THAT(pick("Upload"), ElementsAre("Email", "Upload", "Note"));
    pick("Note");
    EXPECT_THAT(host->shared, ElementsAre(original, original));

    // Zero tolerances ask for exactly 1 s, where the 30th frame is due. A looser seek could stop
    // at a neighbouring frame.
    view->player()->seekToTime(KNTime(1, 1), KNTime::zero(), KNTime::zero());
    ASSERT_TRUE(waitUntil([&] { return item->currentTime() == KNTime(1, 1); }));
    EXPECT_EQ(frameNumber(*view->previewThumbnailImage()->dwImage()), 30);
}

TEST_F(Sharing, EachEndTimeCountsByItself) {
    trim();
    pick("Upload");
    EXPECT_NEAR(durationOfLastShared(), 1.5, 0.03);

    const auto windowController = PNMake<PNWindowController>(window.window());
    windowController->setDocument(item);
    // An invalid time clears the start, so the end at 1 s is the one limit left and the first
    // second remains.
    item->setReversePlaybackEndTime(KNTime::invalid());
    item->setForwardPlaybackEndTime(KNTime(1, 1));
    pick("Upload");
    EXPECT_NEAR(durationOfLastShared(), 1, 0.03);
}

TEST_F(Sharing, CompositionsAndTheHostsOwnContentAreExported) {
    // The clip starts at 1 s and lasts 1/2 s, hence the 0.5 expected below.
    load(PNMake<TLComposition>(
        std::vector<TLComposition::Clip>{{fixtureURL(Fixture::Movie), {KNTime(1, 1), KNTime(1, 2)}}}));
    pick("Upload");
    EXPECT_NEAR(durationOfLastShared(), 0.5, 0.03);

    load(fixtureAsset(Fixture::Movie));
    host->rendered = PNURL();
    host->content.asset = fixtureAsset(Fixture::Feature);
    // The trim applies to the player's item, while the export takes the host's asset. The whole 12
    // s therefore come out, and not the 1.5 s of the trimmed movie.
    pick("Upload", [&] { trim(); });
    EXPECT_NEAR(durationOfLastShared(), 12, 0.03);
}

TEST_F(Sharing, ContentMayChangeWhileThePickerIsOpen) {
    pick("Upload", [&] { trim(); });
    EXPECT_NEAR(durationOfLastShared(), 1.5, 0.03);
    EXPECT_TRUE(readFile(original) == readFile(fixturePath(Fixture::Movie)));

    // Clearing the trim in the open picker makes the export needless, so the original path is
    // shared again.
    pick("Upload", [&] { item->setReversePlaybackEndTime(KNTime::invalid()); });
    EXPECT_EQ(host->shared.back(), original);
}

TEST_F(Sharing, NoSystemServiceIsHandedAnEmptyFile) {
    host->exportsForEmail = false;
    trim();
    EXPECT_THAT(pick(), ElementsAre("Upload", "Note"));

    TestHTTPServer server;
    const PNURL link = server.serve(Fixture::Movie);
    host->exportsForEmail = true;
    // A fresh item has no trim, so the link itself can go into the mail. Once it is trimmed below,
    // no service is left and the menu says so in its one entry.
    load(PNMake<TLURLAsset>(link));
    EXPECT_THAT(pick("Email"), ElementsAre("Email"));
    EXPECT_THAT(mail.waitForArguments(), ElementsAre("--utf8", "--body", link.absoluteString()));
    trim();
    EXPECT_THAT(pick(), ElementsAre("No sharing services"));
}

TEST_F(Sharing, AnExportThatDoesNotSucceedSharesNothing) {
    host->title = "Unfinished";
    trim();
    // Asked for before the exports, while the title is set, to know which file must not be left
    // over.
    const fs::path path = view->shareController()->fileURLForExportingShareItem(*view).path();
    {
        // The disk is full just for this scope, so the second export fails by being closed and not
        // for want of space.
        const FullDisk disk(1000);
        pick("Upload");
    }
    pick("Upload",
         [&] { PNQueue::main().async([&] { view->shareController()->exportProgressWindowController()->close(); }); });
    EXPECT_THAT(host->shared, IsEmpty());
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Sharing, TemporaryFilesStayInAPrivateDirectory) {
    trim();
    const auto placeholderFor = [&](std::string title) {
        host->title = std::move(title);
        return fs::path(view->shareController()->fileURLForShareItem(*view, true).path());
    };
    // The slash in the title becomes a dash, so the name stays a single component and cannot lead
    // out of the directory.
    const fs::path first = placeholderFor("../x");
    const fs::path directory = first.parent_path();
    EXPECT_EQ(first.filename(), "..-x.mov");
    EXPECT_EQ(fs::status(directory).permissions(), fs::perms::owner_all);
    // The same title again gets a subdirectory of its own, which keeps the first file from being
    // replaced.
    EXPECT_EQ(placeholderFor("../x").parent_path().parent_path(), directory);
    // A thousand letters exceed the usual limit of 255 bytes for a file name, so the title has to
    // be shortened. fs::is_empty throws for a missing path, which shows that the file was made.
    EXPECT_TRUE(fs::is_empty(placeholderFor(std::string(1000, 'x'))));
    EXPECT_THAT(placeholderFor("").filename().string(), testing::StartsWith("Telbrin.Share-"));

    const std::string victim = makeTemporaryDirectory() + "/victim";
    // The link sits where the next placeholder would go and points to a file that does not exist.
    // Writing through it would create that file.
    fs::create_symlink(victim, directory / "link.mov");
    EXPECT_TRUE(fs::is_empty(placeholderFor("link")));
    EXPECT_FALSE(fs::exists(victim));
}

TEST_F(Sharing, TheMailProgramGetsNothingThatItWouldMisread) {
    // Uses a mail program of its own, so each call sees its own arguments. The item is the third
    // of them, after "--utf8" and the option that says what it is.
    const auto mailed = [](const PNURL& item) {
        const FakeMailProgram program;
        PNSharingService::sharingServicesForItems({item}).at(0)->performWithItems({item});
        return program.waitForArguments().at(2);
    };
    EXPECT_EQ(mailed(PNURL::fileURL(original)), original);
    EXPECT_EQ(mailed(PNURL::fromString("http://host/a\\0046b")), "http://host/a%5C0046b");

    const std::string directory = makeTemporaryDirectory();
    // Quote, comma and backslash each become an underscore in the attachment's name, while the
    // equals sign stays.
    writeFile(directory + "/a',to='b\\x2c.mov", "movie");
    fs::create_symlink("a',to='b\\x2c.mov", directory + "/link.mov");
    for (const auto& [name, expected] :
         {std::pair("/a',to='b\\x2c.mov", "a__to=_b_x2c.mov"), {"/link.mov", "link.mov"}}) {
        // Resolving the path shows that the attachment is no mere symbolic link to the oddly named
        // file, as its name would then come back.
        const fs::path attachment = fs::canonical(mailed(PNURL::fileURL(directory + name)));
        EXPECT_EQ(attachment.filename(), expected);
        EXPECT_EQ(readFile(attachment), "movie");
    }
}

TEST_F(Sharing, TheMenuExportsOnlyForServicesThatTakeIt) {
    trim();
    const auto menu = PNMake<PNMenu>();
    view->shareController()->populateSharingServicesForPlayerView(*view, *menu);
    // "Note" goes first and must add nothing for trimmed content, so the one path counted below is
    // that of "Upload". The count is read without waiting, so the export has to be over when
    // performAction returns.
    for (const char* title : {"Note", "Upload"}) {
        const auto entry = menu->itemWithTitle(title);
        entry->target()->performAction(entry->action(), entry.get());
    }
    ASSERT_EQ(host->shared.size(), 1U);
    EXPECT_NEAR(durationOfLastShared(), 1.5, 0.03);
}

TEST_F(Sharing, MenuItemsAreDisabledDuringTrimming) {
    const auto entry = PNMake<PNMenuItem>("Email", "performWithService:");
    EXPECT_TRUE(view->validateUserInterfaceItem(*entry));
    ASSERT_TRUE(waitUntil([&] { return view->canBeginTrimming(); }));
    view->beginTrimmingWithCompletionHandler({});
    EXPECT_FALSE(view->validateUserInterfaceItem(*entry));
}

TEST_F(Sharing, PlaybackPausesForAServiceAndGoesOnWhenThatFails) {
    load(fixtureAsset(Fixture::LongMovie));
    // A status other than zero makes the mail program fail, after which playback has to resume.
    mail.setExitStatus(4);
    view->player()->play();
    std::vector<float> rates;
    // Records each change, because the pause may be over by the time the rate is looked at. The
    // result has to be kept for as long as the changes are wanted.
    const auto watching = view->player()->observe("rate", [&] { rates.push_back(view->player()->rate()); });
    pick("Email");
    EXPECT_TRUE(waitUntil([&] { return view->player()->rate() == 1; }));
    EXPECT_THAT(rates, testing::Contains(0));

    // This service succeeds, so playback stays paused.
    pick("Upload");
    EXPECT_EQ(view->player()->rate(), 0);
}

} // namespace
