/*
 * Builds the timeline row of a playback control set: elapsed time, scrubber, and a spot that shows
 * either the remaining time or the duration. The views hold no player state; they are bound to key
 * paths of the set, so they follow whichever host is attached. One key path decides between the
 * row's normal contents and the centred live label. makeTimelineControl assembles the pieces and
 * hands the labels to the set, and scrubberOfTimelineControl later finds the scrubber by its place
 * in the stack.
 */
#include "platform/media/assets/TLTimeFormatter.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "telbrin/controls/playback/TLPlaybackControls.h"
#include "telbrin/controls/playback/TLPlayerControlsViewController.h"
#include "telbrin/controls/widgets/TLGlyphButton.h"
#include "telbrin/utilities/TLFontAdditions.h"

namespace {

using Set = TLPlayerControlsViewController;

constexpr std::string_view isLiveKeyPath = "playerController.hasLiveStreamingContent";
// Serves twice: as the template of the three formatters and as the value of the duration label.
constexpr std::string_view durationKeyPath = "playerController.contentDurationWithinEndTimes";
constexpr std::string_view showsDurationKeyPath = "playerView.showsDurationInsteadOfRemainingTime";

std::shared_ptr<PNTextField> makeTimeLabel(Set& set, std::string_view labelKey, TLTimeFormatterStyle style,
                                           std::string_view keyPath) {
    const auto formatter = PNMake<TLTimeFormatter>();
    formatter->setFullWidth(true);
    formatter->setStyle(style);
    // The template is the length of the content, not the label's own time. While the duration
    // reads as null, 0.0 takes its place.
    set.bindObject(formatter, "formatTemplate", durationKeyPath, {.nullPlaceholder = 0.0});

    auto label = TLMakeView<PNTextField>();
    label->setAccessibilityLabel(TLLocalizedString(labelKey));
    // The elapsed time stands at the left end of the row and the others at the right, so each text
    // lies against the outer edge.
    label->setAlignment(style == TLTimeFormatterStyle::Elapsed ? PNTextAlignment::Left : PNTextAlignment::Right);
    label->setFont(TLMonospacedTimeFontOfSize(12));
    label->setTextColor(PNColor::secondaryLabelColor());
    label->setFormatter(formatter);
    set.bindObject(label, PNValueBinding, keyPath);
    return label;
}

/// The remaining time and the duration lie on top of each other, under a clear button that chooses between them.
std::shared_ptr<PNView> makeToggleView(Set& set, const Set::TimeLabels& labels) {
    const auto button = TLMakeGlyphButton("toggle duration and remaining time", {});
    button->setButtonType(PNButtonType::Toggle);
    // The lowest hugging lets the button stretch over the labels instead of shrinking the view to
    // its own size.
    for (const auto orientation : {PNLayoutOrientation::Horizontal, PNLayoutOrientation::Vertical})
        button->setContentHuggingPriority(1, orientation);

    auto view = TLMakeView();
    // Later subviews lie above earlier ones, so the button has to come last to receive the clicks.
    for (const auto& subview : PNView::Views{labels.remaining, labels.duration, button})
        TLAddFillingSubview(*view, subview);
    // Both labels read the same key in opposite senses, so one hides as the other appears. The
    // button's value is bound to that key too, which is why it needs no action.
    set.bindObject(labels.duration, PNHiddenBinding, showsDurationKeyPath, PNBindingOptions::negated());
    set.bindObject(labels.remaining, PNHiddenBinding, showsDurationKeyPath);
    set.bindObject(button, PNValueBinding, showsDurationKeyPath);
    return view;
}

std::shared_ptr<PNView> makeLiveLabel(Set& set) {
    auto label = TLMakeView<PNTextField>();
    label->setAlignment(PNTextAlignment::Center);
    label->setFont(PNFont::systemFontOfSize(12));
    label->setTextColor(PNColor::secondaryLabelColor());
    label->setStringValue(TLLocalizedString("PLAYER_CONTROLS_VIEW_CONTROLLER_LIVE_STREAMING_TEXT_FIELD_STRING_VALUE"));
    // Negated, whereas the arranged views of the row bind to the same key directly: the label
    // appears exactly when they go.
    set.bindObject(label, PNHiddenBinding, isLiveKeyPath, PNBindingOptions::negated());
    return label;
}

} // namespace

std::shared_ptr<TLScrubber> makeScrubber(Set& set) {
    auto scrubber = TLMakeView<TLScrubber>();
    scrubber->setAccessibilityLabel(TLLocalizedString("timeline"));
    scrubber->setControlSize(PNControlSize::Small);
    // Time runs from left to right even where the interface is laid out from right to left.
    scrubber->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::LeftToRight);

    // The minimum, maximum and value share one transformer, so that they stay on the same scale
    // when slow motion stretches part of the content. It refers to the set weakly and so does not
    // keep it alive.
    const PNBindingOptions mapped{.transformer = PNMake<TLScrubberValueTransformer>(PNWeak(&set))};
    set.bindObject(scrubber, PNEnabledBinding, "playerController.canSeek");
    set.bindObject(scrubber, PNMinValueBinding, "playerController.minTime", mapped);
    set.bindObject(scrubber, PNMaxValueBinding, "playerController.maxTime", mapped);
    set.bindObject(scrubber, PNValueBinding, "resolutionTimeResolver.targetTime", mapped);
    set.bindObject(scrubber, "loadedTimeRanges", "playerController.loadedTimeRanges");
    return scrubber;
}

std::shared_ptr<PNStackView> makeTimelineControl(Set& set) {
    using enum TLTimeFormatterStyle;
    // The order must match the fields of TimeLabels: all three have the same type, so a swap would
    // still compile.
    const Set::TimeLabels labels{
        makeTimeLabel(set, "elapsed time", Elapsed, "intervalTimeResolver.targetTimeWithinEndTimes"),
        makeTimeLabel(set, "remaining time", Remaining, "intervalTimeResolver.remainingTargetTimeWithinEndTimes"),
        makeTimeLabel(set, "duration", Duration, durationKeyPath),
    };
    set.setTimeLabels(labels);
    const auto scrubber = makeScrubber(set);
    const auto toggleView = makeToggleView(set, labels);
    const auto liveLabel = makeLiveLabel(set);

    auto timeline = TLMakeView<PNStackView>();
    timeline->setSpacing(6);
    timeline->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::LeftToRight);
    // Below the required priority, so the row may become narrower than its contents instead of
    // forcing its container wider.
    timeline->setClippingResistancePriority(499, PNLayoutOrientation::Horizontal);
    timeline->addView(labels.elapsed, PNStackViewGravity::Leading);
    timeline->addView(scrubber, PNStackViewGravity::Center);
    timeline->addView(toggleView, PNStackViewGravity::Trailing);
    // Below the default of the scrubber, so when space runs short the times are dropped and the
    // scrubber stays.
    timeline->setVisibilityPriority(900, *labels.elapsed);
    timeline->setVisibilityPriority(900, *toggleView);
    for (const auto& view : timeline->arrangedSubviews())
        set.bindObject(view, PNHiddenBinding, isLiveKeyPath);
    // A plain subview, not an arranged one: it takes no space in the row and is centred by its own
    // constraint.
    timeline->addSubview(liveLabel);

    // The row keeps the scrubber's height also while that is detached, so the live label has a place.
    PNLayoutConstraint::activate({scrubber->widthAnchor() >= 100, timeline->widthAnchor() >= 100,
                                  scrubber->topAnchor() == timeline->topAnchor(),
                                  scrubber->bottomAnchor() == timeline->bottomAnchor(),
                                  liveLabel->centerXAnchor() == timeline->centerXAnchor()});
    // The four baselines lie 12 points below the top of the scrubber, so the texts line up
    // although the live label uses another font.
    for (const auto& label : PNView::Views{labels.elapsed, labels.remaining, labels.duration, liveLabel})
        PNLayoutConstraint::activate({label->firstBaselineAnchor() == scrubber->topAnchor() + 12});
    return timeline;
}

// Relies on makeTimelineControl putting the scrubber alone in the centre group. With an empty
// group, front() would be undefined, so pass only a stack from there.
std::shared_ptr<PNView> scrubberOfTimelineControl(const PNStackView& timeline) {
    return timeline.viewsInGravity(PNStackViewGravity::Center).front();
}
