#pragma once

#include "platform/runtime/KNTime.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/toolkit/strip/PNKeyrail.h"
#include "telbrin/controls/playback/TLPlayerControlsViewController.h"
#include "telbrin/controls/trim/TLTrimControlsViewControllerDelegate.h"
#include "telbrin/trim/TLTrimViewTypes.h"

class TLPlayerItem;

// The items of a trim set's bar in the control strip.
inline constexpr std::string_view TLKeyrailTrimControlsItemIdentifier = "telbrin.keyrail.trim.trimControls";
inline constexpr std::string_view TLKeyrailTrimCancelButtonItemIdentifier = "telbrin.keyrail.trim.cancelButton";

/// The base of the control sets that stand in for the playback controls during a trim. Unless overridden it is a bar:
/// a play button, the trim view, and the Trim button above Cancel.
///
/// The selection is kept as the playback controller's `minTime` and `maxTime`, so that playback stays inside it. Only
/// while the user moves a handle does the set hold it itself, with those times cleared so that the picture can follow
/// the handle anywhere.
///
/// Times are in seconds. Each getter is a key. Main thread.
class TLTrimControlsViewController : public TLPlayerControlsViewController,
                                     public TLTrimViewDelegate,
                                     public PNKeyrailDelegate {
    PN_OBJECT(TLTrimControlsViewController, TLPlayerControlsViewController);

public:
    std::shared_ptr<TLTrimControlsViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<TLTrimControlsViewControllerDelegate> delegate);
    void setPlayerView(const std::shared_ptr<TLPlayerControlsHost>& view) override;

    /// The handles pull each other along to keep within it. NaN, as at first, is no limit.
    double maximumSelectionDuration() const { return _maximumSelectionDuration; }
    void setMaximumSelectionDuration(double duration);
    double selectionStart() const { return _selectionStart; }
    void setSelectionStart(double time);
    double selectionEnd() const { return _selectionEnd; }
    void setSelectionEnd(double time);
    /// The controller's times when the set first met it, which `cancel` puts back.
    double originalMinTime() const { return _originalMinTime; }
    void setOriginalMinTime(double time) { assign("originalMinTime", _originalMinTime, time); }
    double originalMaxTime() const { return _originalMaxTime; }
    void setOriginalMaxTime(double time) { assign("originalMaxTime", _originalMaxTime, time); }
    /// When the selection differs from those, and always under a limit.
    bool enableTrimButton() const;

    virtual TLTrimViewStyle preferredTrimViewStyle() const { return TLTrimViewStyle::Small; }
    /// Drives the playhead, in steps of a point at the present zoom.
    const std::shared_ptr<TLPlayerControllerTimeResolver>& timeResolver() { return resolutionTimeResolver(); }
    /// These two load the view. A set with a layout of its own has no container.
    const std::shared_ptr<TLTrimView>& trimView();
    const std::shared_ptr<PNView>& buttonsContainerView();

    // Actions. The delegate usually lets go of the set inside them.
    void trim();
    void cancel();
    /// Cancels when the content has changed under the set: the former item gets its times back, and the new one is
    /// left alone.
    void abandon();

    // For its own trim view and any other that is bound to it; one of them tracks at a time.
    bool trimViewCanStartTracking(TLTrimView&) override { return _trackedPart == TLTrimViewPart::None; }
    void trimViewWillStartTracking(TLTrimView& view, TLTrimViewPart part) override;
    void trimViewDidStopTracking(TLTrimView& view, TLTrimViewPart part) override;
    void trimViewShowTimeIndicatorPopoverWithValue(TLTrimView&, double value) override;
    void trimViewDidChangeTimeIndicatorPopoverValue(TLTrimView&, double value) override;
    void trimViewHideTimeIndicatorPopover(TLTrimView&) override;
    void trimViewDidZoomBy(TLTrimView&, double zoomFactor) override;

    /// In place of the playback bar: Cancel, a second trim view and Trim.
    std::shared_ptr<PNKeyrail> makeKeyrail() override;
    std::shared_ptr<PNKeyrailItem> makeItemForIdentifier(PNKeyrail& keyrail, std::string_view identifier) override;

protected:
    void didConstruct() override;
    void loadView() override;
    void setTrimView(std::shared_ptr<TLTrimView> view) { _trimView = std::move(view); }

private:
    static void declareKeys(PNKeys<Self>& keys);
    void saveOriginalTimes();
    void followControllerTimes();
    void holdSelection();
    void finishTracking();
    void setControllerTimes(double minTime, double maxTime);

    std::weak_ptr<TLTrimControlsViewControllerDelegate> _delegate;
    std::shared_ptr<TLTrimView> _trimView;
    std::shared_ptr<PNView> _buttonsContainerView;
    std::shared_ptr<PNCustomKeyrailItem> _keyrailItem;

    double _maximumSelectionDuration = PNNaN;
    double _selectionStart = 0;
    double _selectionEnd = 0;
    double _originalMinTime = 0;
    double _originalMaxTime = 0;
    /// Whose times those are. The set meets it again each time the host moves to another window.
    std::weak_ptr<TLPlayerController> _originalController;
    /// The item that the trim began on, with the end times that `abandon` puts back.
    struct {
        std::weak_ptr<TLPlayerItem> item;
        KNTime reverseEndTime;
        KNTime forwardEndTime;
    } _originalItem;

    TLTrimViewPart _trackedPart = TLTrimViewPart::None;
    std::weak_ptr<TLTrimView> _trackingView;
    bool _holdsSelection = false;
    bool _isAbandoned = false;
    PNObservations _observations;
};

// The controls from which a trim set is put together. Each comes configured and bound through `set`.

std::shared_ptr<TLTrimView> makeTrimView(TLTrimControlsViewController& set);
/// Return presses the one, and Escape the other.
std::shared_ptr<PNButton> makeTrimButton(TLTrimControlsViewController& set);
std::shared_ptr<PNButton> makeCancelButton(TLTrimControlsViewController& set);
