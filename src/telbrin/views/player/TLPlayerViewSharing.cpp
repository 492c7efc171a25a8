/*
 * Shares the player's content through sharing services. sharingServicesForItems filters what the
 * picker offers and wraps the services that can take a movie, so that choosing one leads to
 * doService, as a menu item does through performWithService. doService passes on a rendered file
 * if there is one and otherwise exports first, performing the service once the export ends with
 * OK. Playback that was paused for sharing is remembered in _sharing and resumed on failure or
 * when the next service is started.
 */
#include "platform/desktop/PNFiles.h"
#include "platform/graphics/PNImage.h"
#include "platform/media/assets/TLComposition.h"
#include "platform/media/reading/TLAssetImageGenerator.h"
#include "platform/runtime/PNException.h"
#include "platform/toolkit/controls/PNMenuItem.h"
#include "telbrin/export/TLExportProgressWindowController.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/player/TLPlayerView.h"
#include "telbrin/views/player/TLShareController.h"

#include <algorithm>

namespace {

std::shared_ptr<TLPlayerItem> currentItemOf(const TLPlayerView& view) {
    return view.player() ? view.player()->currentItem() : nullptr;
}

// A composition has no URL and counts as local. A null asset fails both casts and gives false.
bool isLocal(const TLAsset* asset) {
    const auto* urlAsset = dynamic_cast<const TLURLAsset*>(asset);
    return urlAsset ? urlAsset->URL().isFileURL() : dynamic_cast<const TLComposition*>(asset) != nullptr;
}

std::shared_ptr<TLExportProgressWindowController> beginExport(TLSharingServicesDelegate::Content content,
                                                              const TLPlayerItem* item, const PNURL& url) {
    auto& [asset, videoComposition, audioMix] = content;
    // Has to be worked out before asset is filled in below, since an empty asset is the sign that
    // the host supplied none. The item's range fits only the item's own asset; one from the host
    // goes with an invalid range.
    const KNTimeRange range = item && !asset ? item->playbackTimeRange() : KNTimeRange::invalid();
    if (item) {
        // Each part falls back on its own, so a host may supply just an audio mix and still get
        // the item's asset and video composition.
        asset = asset ? asset : item->asset();
        videoComposition = videoComposition ? videoComposition : item->videoComposition();
        audioMix = audioMix ? audioMix : item->audioMix();
    }
    return PNMake<TLExportProgressWindowController>(asset, videoComposition, audioMix, range, url);
}

/// The export's own file in the private temporary directory: still the empty placeholder, or a copy that was finished
/// just as the export was cancelled.
void removeExportTarget(const PNURL& url) {
    std::remove(url.path().c_str());
}

} // namespace

void TLPlayerView::declareSharingKeys(PNKeys<Self>& keys) {
    keys.add("canShowSharingServiceButton", &Self::canShowSharingServiceButton)
        .dependsOn("showsSharingServiceButton", "playerController.hasShareableContent");
    keys.action("performWithService:", &Self::performWithService);
}

// Offering services

bool TLPlayerView::canShowSharingServiceButton() const {
    return showsSharingServiceButton() && playerController()->hasShareableContent();
}

void TLPlayerView::showSharingServicePickerRelativeToRect(const DWRect& rect, PNView& view, PNRectEdge preferredEdge) {
    if (!PNAssertMainThread())
        return;
    // Keeps the view alive for the length of the call, even if its last other owner lets go
    // meanwhile.
    const auto self = PNRetain(this);
    shareController()->showSharingServicePickerForPlayerView(*this, rect, view, preferredEdge);
}

PNSharingServices TLPlayerView::sharingServicesForItems(PNSharingServicePicker&, const PNSharingItems& items,
                                                        PNSharingServices services) {
    const auto item = currentItemOf(*this);
    const bool isStreamed = !item || !isLocal(item->asset().get());
    const bool isRendered = !shareController()->fileURLForRenderedShareItem(*this).isEmpty();
    // With a rendered file every service stays, except Nearsend for streamed content. Without one,
    // only services that can take an export stay, and only for local content, so a streamed item
    // with no rendered file ends up with an empty list.
    std::erase_if(services, [&](const auto& service) {
        const bool exportsFirst = !isStreamed && canShareCompositionWithService(*service);
        return (!isRendered && !exportsFirst) || (isStreamed && service->name() == PNSharingServiceNameSendViaNearsend);
    });
    if (isStreamed)
        return services;

    // Added before the loop, so the host's own proposals are wrapped as well when they can take a
    // movie. They do not pass through the filter above.
    if (const auto host = shareController()->delegate(); host && !items.empty())
        std::ranges::move(host->proposedServicesForPlayerView(*this, items.front()), std::back_inserter(services));
    for (auto& service : services) {
        if (canShareCompositionWithService(*service))
            service = PNMake<PNSharingService>(
                PNSharingService::Properties{service->title(), service->image(), service->alternateImage()},
                ifAlive([this, service](const PNSharingItems& chosen) { doService(service, chosen); }));
    }
    return services;
}

std::shared_ptr<PNSharingServiceDelegate> TLPlayerView::delegateForSharingService(PNSharingServicePicker&,
                                                                                  PNSharingService&) {
    return PNRetain(this);
}

bool TLPlayerView::canShareCompositionWithService(PNSharingService& service) {
    const auto host = shareController()->delegate();
    // The host's answer is final in either direction; only when there is no host or it gives no
    // answer does the list below decide.
    if (const auto answer = host ? host->playerViewCanShareCompositionWithService(*this, service) : std::nullopt)
        return *answer;
    constexpr std::string_view takersOfMovies[] = {
        PNSharingServiceNameComposeEmail,     PNSharingServiceNameComposeMessage,
        PNSharingServiceNameSendViaNearsend,  PNSharingServiceNamePostVideoOnFacebook,
        PNSharingServiceNamePostVideoOnVimeo, PNSharingServiceNamePostVideoOnTudou,
        PNSharingServiceNamePostVideoOnYouku, PNSharingServiceNameExportVideoOnFlickr};
    // YouTube is recognised by its title, the others by their service name.
    return std::ranges::count(takersOfMovies, service.name()) > 0 || service.title() == "YouTube";
}

bool TLPlayerView::validateUserInterfaceItem(const PNValidatedUserInterfaceItem&) {
    return !isTrimming();
}

// Sharing

void TLPlayerView::performWithService(PNObject* sender) {
    if (!PNAssertMainThread())
        return;
    // A sender that is null or not a menu item gives null here, and the action does nothing.
    const auto* menuItem = dynamic_cast<PNMenuItem*>(sender);
    if (const auto service = menuItem ? menuItem->representedObject().as<std::shared_ptr<PNSharingService>>() : nullptr)
        doService(service, {shareController()->fileURLForShareItem(*this, false)});
}

void TLPlayerView::doService(const std::shared_ptr<PNSharingService>& service, PNSharingItems items) {
    if (!PNAssertMainThread())
        return;
    // Ends the pause left by an earlier share; the new service may pause again in
    // sharingServiceWillShareItems.
    resumePlaybackAfterSharing();

    // The items were chosen before the service was, and the content may have been trimmed or restored since.
    const bool isPlaceholder = !items.empty() && shareController()->claimPlaceholder(items.front());
    // A rendered file takes the place of a placeholder, while other items go through unchanged.
    // Without a rendered file, the placeholder's URL becomes the target of the export, or a new
    // URL is requested if the first item was not a placeholder. A service that cannot take a movie
    // then does nothing.
    if (const PNURL rendered = shareController()->fileURLForRenderedShareItem(*this); !rendered.isEmpty())
        performService(*service, isPlaceholder ? PNSharingItems{rendered} : items);
    else if (canShareCompositionWithService(*service))
        exportForService(service,
                         isPlaceholder ? items.front() : shareController()->fileURLForExportingShareItem(*this));
}

void TLPlayerView::exportForService(const std::shared_ptr<PNSharingService>& service, const PNURL& url) {
    const auto host = shareController()->delegate();
    // Without a host the content is empty, and beginExport fills it from the current item.
    const auto exporting =
        beginExport(host ? host->assetToShareForPlayerView(*this) : TLSharingServicesDelegate::Content(),
                    currentItemOf(*this).get(), url);
    shareController()->setExportProgressWindowController(exporting);
    // The handler holds its own copies of service and url, which keeps the service alive until the
    // export ends. The progress controller is let go before the service runs.
    exporting->runForWindow(window(), ifAlive([this, service, url](PNModalResponse response) {
                                shareController()->setExportProgressWindowController(nullptr);
                                if (response == PNModalResponse::OK)
                                    performService(*service, {url});
                                else
                                    removeExportTarget(url);
                            }));
}

void TLPlayerView::performService(PNSharingService& service, const PNSharingItems& items) {
    // Set before performing, so that the callbacks that pause and resume playback reach this view.
    // The weak reference keeps the service from owning the view.
    service.setDelegate(PNWeak(this));
    service.performWithItems(items);
}

void TLPlayerView::sharingServiceWillShareItems(PNSharingService&, const PNSharingItems&) {
    // Only a running player is paused and remembered, so one that the user had already stopped is
    // not started afterwards.
    if (player() && player()->rate() != 0) {
        _sharing.didPausePlayback = true;
        player()->pause();
    }
}

void TLPlayerView::sharingServiceDidFailToShareItems(PNSharingService&, const PNSharingItems&,
                                                     const std::shared_ptr<PNError>&) {
    resumePlaybackAfterSharing();
}

void TLPlayerView::resumePlaybackAfterSharing() {
    // The flag is cleared as it is read, even without a player, so one pause leads to at most one
    // play.
    if (std::exchange(_sharing.didPausePlayback, false) && player())
        player()->play();
}

// What a service may show

DWRect TLPlayerView::sourceFrameOnScreenForShareItem(PNSharingService&, const PNURL&) {
    // Goes from view to window to screen coordinates, which needs a window; without one the
    // rectangle is empty.
    return window() ? window()->convertRectToScreen(convertRectToView(videoBounds(), nullptr)) : DWRect();
}

std::shared_ptr<PNImage> TLPlayerView::transitionImageForShareItem(PNSharingService&, const PNURL&) {
    return previewThumbnailImage();
}

std::shared_ptr<PNImage> TLPlayerView::imageForShareItem(PNSharingService&, const PNURL&, DWSize) {
    return previewThumbnailImage();
}

PNWindow* TLPlayerView::sourceWindowForShareItems(PNSharingService&, const PNSharingItems&,
                                                  PNSharingContentScope* scope) {
    if (scope)
        *scope = PNSharingContentScope::Full;
    return window();
}

std::shared_ptr<PNImage> TLPlayerView::previewThumbnailImage() const {
    const auto item = currentItemOf(*this);
    if (!item)
        return nullptr;
    const auto generator = PNMake<TLAssetImageGenerator>(item->asset());
    // Turns footage that was recorded sideways the right way up.
    generator->setAppliesPreferredTrackTransform(true);
    // Zero tolerance on both sides asks for the frame at exactly the current time; otherwise the
    // generator may return a nearby one that differs from what is on screen.
    generator->setRequestedTimeToleranceBefore(KNTime::zero());
    generator->setRequestedTimeToleranceAfter(KNTime::zero());
    // Uses the item's own composition, so the thumbnail shows the same composed picture as
    // playback.
    generator->setVideoComposition(item->videoComposition());
    return PNImage::imageWithDWImage(generator->copyImageAtTime(item->currentTime()).image);
}
