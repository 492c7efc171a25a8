/*
 * Works out the URL that a player view shares and hands it to a picker or a menu. A URL from the
 * host or an untrimmed plain asset is used directly; otherwise a temporary placeholder is named,
 * remembered and, on request, created as an empty file. The export can later claim that
 * placeholder once, which is what permits it to write over the file.
 */
#include "telbrin/views/player/TLShareController.h"

#include "platform/desktop/PNFiles.h"
#include "platform/media/assets/TLURLAsset.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNProcessInfo.h"
#include "platform/toolkit/controls/PNMenu.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <algorithm>

namespace {

// An end time that is not valid sets no limit. For an item of 10 seconds, limits of 0 and 10 are
// no trim, while a forward end of 8 is.
bool isTrimmed(const TLPlayerItem& item) {
    const KNTime start = item.reversePlaybackEndTime();
    const KNTime end = item.forwardPlaybackEndTime();
    return (start.isValid() && start != KNTime::zero()) || (end.isValid() && end != item.duration());
}

/// A title may come from the media, and must neither lead out of its directory nor be too long for it.
std::string pathComponentFor(std::string title) {
    std::ranges::replace_if(
        title, [](unsigned char byte) { return byte == '/' || byte < ' '; }, '-');
    std::size_t length = std::min<std::size_t>(title.size(), 240);
    const auto continuesCharacter = [](char byte) { return (byte & 0xC0) == 0x80; };
    // Cuts between UTF-8 characters. If a character takes bytes 239 and 240, the byte at 240
    // continues it, so the length drops to 239 and the whole character goes. A shorter title is
    // left alone, since the terminating null continues nothing.
    while (length > 0 && continuesCharacter(title[length]))
        --length;
    return title.substr(0, length);
}

} // namespace

void TLShareController::showSharingServicePickerForPlayerView(TLPlayerView& playerView, const DWRect& rect,
                                                              PNView& view, PNRectEdge preferredEdge) {
    if (!playerView.playerController()->hasShareableContent())
        return;
    const auto picker = PNMake<PNSharingServicePicker>(PNSharingItems{fileURLForShareItem(playerView, true)});
    picker->setDelegate(PNWeak(&playerView));
    picker->showRelativeToRect(rect, view, preferredEdge);
}

void TLShareController::populateSharingServicesForPlayerView(TLPlayerView& playerView, PNMenu& menu) {
    const PNURL url = fileURLForShareItem(playerView, true);
    PNSharingServices services = PNSharingService::sharingServicesForItems({url});
    if (const auto host = delegate(); host && url.isFileURL())
        std::ranges::move(host->proposedServicesForPlayerView(playerView, url), std::back_inserter(services));

    for (const auto& service : services) {
        // A link is not offered to this service, only a file.
        if (!url.isFileURL() && service->name() == PNSharingServiceNameSendViaNearsend)
            continue;
        service->setDelegate(PNWeak(&playerView));
        const auto item = menu.addItemWithTitle(service->title(), "performWithService:", &playerView);
        item->setImage(service->image());
        // The item carries its service, from which the action can tell what was chosen.
        item->setRepresentedObject(service);
    }
}

PNURL TLShareController::fileURLForRenderedShareItem(TLPlayerView& playerView) const {
    const auto host = delegate();
    // The host's answer comes first, and even an empty URL counts as one: it skips the asset below
    // and so leads to an export.
    if (const auto url = host ? host->fileURLForRenderedAssetToShareForPlayerView(playerView) : std::nullopt)
        return *url;
    const auto item = playerView.player() ? playerView.player()->currentItem() : nullptr;
    const auto* asset = item ? dynamic_cast<TLURLAsset*>(item->asset().get()) : nullptr;
    return asset && !isTrimmed(*item) ? asset->URL() : PNURL();
}

PNURL TLShareController::fileURLForExportingShareItem(TLPlayerView& playerView) const {
    const auto host = delegate();
    std::string name = pathComponentFor(host ? host->titleOfAssetToShareForPlayerView(playerView).value_or("") : "");
    if (name.empty())
        name = PNFormat("Telbrin.Share-%@", PNProcessInfo::globallyUniqueString());
    name += ".mov";

    std::string directory = PNTemporaryDirectory();
    if (directory.empty())
        return {};
    // A file that is there already is not reused. The new one keeps its title but goes into a
    // directory of its own, so a second "Lake.mov" lands in a uniquely named folder.
    if (PNItemExists(directory + "/" + name)) {
        directory += "/" + PNProcessInfo::globallyUniqueString();
        PNCreatePrivateDirectory(directory);
    }
    return PNURL::fileURL(directory + "/" + name);
}

PNURL TLShareController::fileURLForShareItem(TLPlayerView& playerView, bool createIfNeeded) {
    // Forgetting the old placeholder first means that once a rendered URL is returned, no earlier
    // one can still be claimed.
    _placeholder = {};
    if (PNURL rendered = fileURLForRenderedShareItem(playerView); !rendered.isEmpty())
        return rendered;
    _placeholder = fileURLForExportingShareItem(playerView);
    if (createIfNeeded && !_placeholder.isEmpty())
        PNCreateEmptyPrivateFile(_placeholder.path());
    return _placeholder;
}

bool TLShareController::claimPlaceholder(const PNURL& url) {
    // The empty test matters because _placeholder is itself empty after a claim, and an empty URL
    // would otherwise match it.
    if (url.isEmpty() || url != _placeholder)
        return false;
    _placeholder = {};
    return true;
}
