#pragma once

#include "telbrin/views/shared/TLPlaybackView.h"

class TLPlayerControlsViewController;

inline constexpr std::string_view TLActionPopUpButtonMenuCoderKey = "TLActionPopUpButtonMenu";

/// A strip 98 points high with the controls for sound alone: a timeline, transport buttons and the volume.
///
///     const auto view = PNMake<TLAudioView>();
///     view->setPlayerController(PNMake<TLPlayerController>(PNMake<TLPlayer>(url)));
///
/// The host owns the view, and the view its controller. Main thread.
class TLAudioView : public TLPlaybackView {
    PN_OBJECT(TLAudioView, TLPlaybackView);

public:
    explicit TLAudioView(const DWRect& frame = {});
    ~TLAudioView() override;

    /// The set that is on show; null until the view has been in a window.
    const std::shared_ptr<TLPlayerControlsViewController>& playbackControlsViewController() const { return _controls; }

    DWSize intrinsicContentSize() const override { return {PNViewNoInstrinsicMetric, 98}; }
    std::vector<std::string> restorableStateKeyPaths() const override;
    void encodeWithCoder(PNCoder& coder) override;
    void decodeWithCoder(PNCoder& coder) override;

protected:
    void setUp() override;
    void attachControlSets(const std::shared_ptr<TLPlayerControlsHost>& host) override;
    std::shared_ptr<TLControlsViewController> currentControlsViewController() const override;
    std::shared_ptr<TLTrimControlsViewController> makeTrimControlsViewController() const override;
    void trimmingDidChange() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void replaceCurrentControlsViewController(std::shared_ptr<TLPlayerControlsViewController> controls);

    std::shared_ptr<PNView> _backgroundView;
    std::shared_ptr<TLPlayerControlsViewController> _controls;
};
