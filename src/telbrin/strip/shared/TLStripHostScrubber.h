#pragma once

#include "platform/graphics/PNColor.h"
#include "platform/layers/LMAnimation.h"
#include "platform/toolkit/PNView.h"
#include "telbrin/playback/TLStripModel.h"
#include "telbrin/strip/shared/TLStripBindingList.h"

class PNButton;
class PNImage;
class TLPlayerControllerTimeResolver;
class TLStripExpandButton;
class TLStripScrubberController;

/// A whole timeline in one view, which a host puts into a strip item of its own: a play button and a scrubber, or for
/// a live stream a row of transport buttons. A subclass builds those rows in the *container*.
///
/// At `collapsedWidth` or less the container makes way for a single button, the *collapsed representation*:
///
///     expanded <--- setFrame ---> collapsed          shown <--- setHidden ---> hidden
///
/// Both changes are animated inside a `PNAnimationContext` that allows implicit animation, and one that interrupts
/// another goes on from what is on screen. The controls follow the model only while the view is in a window.
///
/// Keys: "playerController", "timeResolver", "drawsBackground", "showsInlinePlayButton", "collapsesIntoPlayButton",
/// "canCollapse". Main thread.
class TLStripHostScrubber : public PNView, public LMAnimationDelegate {
    PN_OBJECT(TLStripHostScrubber, PNView);

public:
    static constexpr double collapsedWidth = 72;

    ~TLStripHostScrubber() override;

    /// What the controls work with: a whole model of the subclass's generation.
    const std::shared_ptr<TLStripPlaybackControlling>& playerController() const { return _playerController; }
    void setPlayerController(std::shared_ptr<TLStripPlaybackControlling> model);
    /// Null unless the small playhead or the buttons of a live stream need one.
    const std::shared_ptr<TLPlayerControllerTimeResolver>& timeResolver() const { return _timeResolver; }

    bool drawsBackground() const { return _drawsBackground; }
    void setDrawsBackground(bool draws);
    bool showsInlinePlayButton() const { return _showsInlinePlayButton; }
    void setShowsInlinePlayButton(bool shows);
    /// See `TLStripSlider::audioWaveformColor`.
    PNColor audioWaveformColor() const;
    void setAudioWaveformColor(std::optional<PNColor> color);

    bool isCollapsed() const { return _isCollapsed; }
    /// While it is false, the view keeps the form it has at any width.
    bool canCollapse() const { return _canCollapse; }
    void setCanCollapse(bool canCollapse) { assign("canCollapse", _canCollapse, canCollapse); }
    /// Otherwise into a button that shows the playhead and asks the delegate for more room.
    bool collapsesIntoPlayButton() const { return _collapsesIntoPlayButton; }
    void setCollapsesIntoPlayButton(bool collapses);

    void setFrame(const DWRect& frame) override;
    /// True as soon as the view begins to disappear.
    bool isHidden() const override;
    void setHidden(bool hidden) override;

    void animationDidStop(LMAnimation& animation, bool finished) override;

protected:
    /// The names and numbers in which the two generations differ.
    struct Traits {
        double cornerRadius;
        PNColor separatorColor;
        std::string_view expandAction;

        std::string_view animationIdentifierKey;
        std::string_view expandCollapseAnimation;
        std::string_view appearAnimation;
        std::string_view disappearAnimation;

        TLStripUnbinding unbinding;
    };

    /// The user's settings for the small playhead, from the defaults domain "telbrin".
    struct MiniScrubberSettings {
        MiniScrubberSettings(std::string_view disabledKey, std::string_view updateDividerKey);

        bool isDisabled;
        /// Into how many steps the playhead's way is divided.
        double resolution;
    };

    TLStripHostScrubber(const DWRect& frame, const Traits& traits, MiniScrubberSettings miniScrubber,
                        std::shared_ptr<TLStripScrubberController> scrubberController);
    void didConstruct() override;
    void viewWillMoveToWindow(PNWindow* window) override { _bindings.setActive(window != nullptr); }
    void viewDidHide() override { updateTimeResolver(); }
    void viewDidUnhide() override { updateTimeResolver(); }
    void updateLayer() override;

    // What the generations do differently

    virtual std::shared_ptr<PNButton> makeTransportButton(std::shared_ptr<PNImage> image) = 0;
    virtual std::shared_ptr<TLStripExpandButton> makePlayheadButton(std::shared_ptr<PNImage> image) = 0;
    /// May be null.
    virtual PNView* inlinePlayButton() const = 0;

    // What they build their rows from, in TLStripHostScrubberControls.cpp. Constraints are to place each view.

    static constexpr std::string_view isLiveKeyPath = "playerController.hasLiveStreamingContent";
    /// The hugging priority of a button that grows to fill its row.
    static constexpr PNLayoutPriority stretchingPriority = 49;

    PNView& containerView() const { return *_containerView; }
    /// Makes it fill the container, or stick out at the right where that is too narrow.
    void addRow(const std::shared_ptr<PNView>& row);
    /// Bound to the model already.
    TLStripScrubberController& scrubberController() const { return *_scrubberController; }
    std::shared_ptr<PNButton> makePlayButton();
    std::shared_ptr<PNButton> makeBack30SecondsButton();
    std::shared_ptr<PNButton> makeSkipAheadButton();
    std::shared_ptr<PNView> makeSeparatorView() const;

    /// Binds `object` to a key path of this view, whenever that is in a window.
    void bindObject(std::shared_ptr<PNObject> object, std::string_view binding, std::string_view keyPath,
                    PNBindingOptions options = {});
    /// The same for a binding that takes the model itself. The object lets go of it when the binding ends.
    void bindToModel(std::shared_ptr<PNObject> object, std::string_view binding = "playerController",
                     PNBindingOptions options = {});
    void unbindObject(const PNObject& object) { _bindings.remove(object); }

private:
    enum class ResolverUse { None, MiniPlayhead, LiveButtons };
    struct Motion;

    static void declareKeys(PNKeys<Self>& keys);

    void installCollapsedRepresentation();
    ResolverUse neededResolverUse() const;
    void updateTimeResolver();

    // TLStripHostScrubberControls.cpp
    std::shared_ptr<PNButton> makeExpandButton();
    std::shared_ptr<PNButton> makeSkipButton(std::string_view imageName, std::string label, std::string action);

    // TLStripHostScrubberAnimations.cpp
    std::vector<Motion> expandCollapseMotions() const;
    void animateExpandCollapse(double expandedWidth, double duration);
    void holdContainerAtWidth(double width);
    void finishExpandCollapse();
    std::vector<Motion> appearDisappearMotions(bool hides) const;
    void animateAppearDisappear(bool hides, double duration);
    void finishAppearDisappear(bool hides);
    void follow(LMAnimation& animation, std::string_view identifier);
    bool isRunning(std::string_view appearDisappearIdentifier) const;

    const Traits _traits;
    const MiniScrubberSettings _miniScrubber;
    std::shared_ptr<TLStripPlaybackControlling> _playerController;
    std::shared_ptr<TLPlayerControllerTimeResolver> _timeResolver;
    ResolverUse _resolverUse = ResolverUse::None;
    bool _drawsBackground = true;
    bool _showsInlinePlayButton = true;
    bool _canCollapse = true;
    bool _collapsesIntoPlayButton = false;
    bool _isCollapsed = false;

    const std::shared_ptr<TLStripScrubberController> _scrubberController;
    std::shared_ptr<PNView> _containerView;
    std::shared_ptr<PNView> _collapsedRepresentation;
    /// One of the two is active: the fixed width while the view expands or collapses.
    std::shared_ptr<PNLayoutConstraint> _containerRightConstraint;
    std::shared_ptr<PNLayoutConstraint> _containerFixedWidthConstraint;

    /// The animations whose ends complete the running transitions; null for none. Ends are reported late, so those of
    /// earlier ones may still come.
    std::shared_ptr<LMAnimation> _expandCollapseAnimation;
    std::shared_ptr<LMAnimation> _appearDisappearAnimation;

    TLStripBindingList _bindings;
    PNObservation _liveObservation;
    PNObservation _playheadRangeObservation;
};
