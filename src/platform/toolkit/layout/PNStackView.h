#pragma once

#include "platform/toolkit/PNView.h"

#include <array>

class PNStackView;

enum class PNStackViewGravity { Leading = 1, Center = 2, Trailing = 3 };

enum class PNStackViewDistribution {
    /// Three groups: at the leading edge, in the middle and at the trailing edge. The others ignore gravity.
    GravityAreas = -1,
    /// The gaps are equal, and at least the spacing.
    EqualSpacing = 3,
    /// The views' centres are equally far apart, as far as the spacing allows.
    EqualCentering = 4,
};

using PNStackViewVisibilityPriority = double;
inline constexpr PNStackViewVisibilityPriority PNStackViewVisibilityPriorityMustHold = 1000;
inline constexpr PNStackViewVisibilityPriority PNStackViewVisibilityPriorityNotVisible = 0;

class PNStackViewDelegate {
public:
    /// The views are not yet among `detachedViews`.
    virtual void stackViewWillDetachViews(PNStackView&, const PNView::Views&) {}
    /// The views are no longer among `detachedViews`.
    virtual void stackViewDidReattachViews(PNStackView&, const PNView::Views&) {}

protected:
    ~PNStackViewDelegate() = default;
};

/// Lays out its *arranged* subviews in a row, centred vertically. It hugs them just under its content hugging
/// priorities, and it switches off their translation of autoresizing masks. Main thread only.
///
/// A *detached* view takes no room and does not show, but stays a subview with its constraints and its size. A view is
/// detached while it is hidden, while its visibility priority is 0, and while the row has no room for it. Room runs
/// out when something stronger than the clipping resistance squeezes the row: the views of the lowest visibility
/// priority then go together, and they return as soon as they fit.
class PNStackView : public PNView {
    PN_OBJECT(PNStackView, PNView);

public:
    using PNView::PNView;

    /// With the views in the leading gravity. It does not translate its autoresizing mask.
    static std::shared_ptr<PNStackView> stackViewWithViews(const Views& views);

    void setDelegate(std::weak_ptr<PNStackViewDelegate> delegate) { _delegate = std::move(delegate); }

    /// From leading to trailing, the detached ones included. `removeFromSuperview` takes a view out.
    Views arrangedSubviews() const;
    Views viewsInGravity(PNStackViewGravity gravity) const;
    Views detachedViews() const;

    /// At the end, in the gravity of the last view.
    void addArrangedSubview(const std::shared_ptr<PNView>& view);
    void addView(const std::shared_ptr<PNView>& view, PNStackViewGravity gravity);
    /// The index counts within the gravity.
    void insertView(const std::shared_ptr<PNView>& view, std::size_t index, PNStackViewGravity gravity);

    /// 8 at first.
    double spacing() const { return _spacing; }
    void setSpacing(double spacing);
    double spacingAfterView(const PNView& view) const;
    void setCustomSpacing(double spacing, const PNView& afterView);
    PNStackViewDistribution distribution() const { return _distribution; }
    void setDistribution(PNStackViewDistribution distribution);

    /// True at first. When false, a hidden view keeps its place.
    void setDetachesHiddenViews(bool detaches);
    /// 0 for a view that is detached because it is hidden.
    PNStackViewVisibilityPriority visibilityPriority(const PNView& view) const;
    void setVisibilityPriority(PNStackViewVisibilityPriority priority, const PNView& view);
    /// How hard the stack resists being smaller than its views. Required at first.
    PNLayoutPriority clippingResistancePriority(PNLayoutOrientation orientation) const;
    void setClippingResistancePriority(PNLayoutPriority priority, PNLayoutOrientation orientation);

protected:
    void willRemoveSubview(PNView& subview) override;
    void subviewDidChangeHidden(PNView& subview) override;
    void updateConstraints() override;

private:
    friend class PNLayoutSystem;

    struct Member {
        std::shared_ptr<PNView> view;
        PNStackViewGravity gravity;
        std::optional<double> customSpacing = std::nullopt;
        PNStackViewVisibilityPriority priority = PNStackViewVisibilityPriorityMustHold;
        bool isDetached = false;
    };
    using Row = std::vector<const Member*>;

    /// Raises `PNInvalidArgumentException` for a view that is not arranged here.
    std::size_t indexOf(const PNView& view) const;
    PNStackViewVisibilityPriority priorityOf(const Member& member) const;
    Views viewsWhere(const std::function<bool(const Member&)>& condition) const;
    void insertMember(const std::shared_ptr<PNView>& view, std::size_t index, PNStackViewGravity gravity);

    // PNStackViewConstraints.cpp
    void rebuildConstraints();
    PNLayoutConstraints constraintsBetweenViews(const Row& row) const;
    PNLayoutConstraints constraintsAtEnds(const Row& row) const;
    PNLayoutConstraints constraintsForDistribution(const Row& row);
    PNLayoutConstraints constraintsAcrossRow(const PNView& view, bool takesRoom) const;
    PNLayoutPriority huggingPriority(PNLayoutOrientation orientation) const;
    PNLayoutPriority containmentPriority(PNLayoutOrientation orientation) const;
    const PNLayoutGuide& spacer(std::size_t index);

    // PNStackViewDetaching.cpp
    /// Detaches or reattaches one group of views if the solved layout calls for it, and answers whether it did.
    bool adaptToRoom();
    /// Whether an attached view reaches beyond the solved width.
    bool overflows() const;
    /// Whether the view is detached only for lack of room.
    bool isWaiting(const Member& member) const;
    bool hasRoomFor(const Views& views);
    void applyVisibility(const PNView& view);
    void markDetached(const Views& views, bool isDetached);
    void setNeedsLayoutUpwards();
    void showAttachedViews();
    void detach(const Views& views);
    void reattach(const Views& views);

    std::vector<Member> _members;
    std::weak_ptr<PNStackViewDelegate> _delegate;
    double _spacing = 8;
    PNStackViewDistribution _distribution = PNStackViewDistribution::GravityAreas;
    bool _detachesHiddenViews = true;
    std::array<PNLayoutPriority, 2> _clippingResistance{PNLayoutPriorityRequired, PNLayoutPriorityRequired};
    PNLayoutConstraints _rowConstraints;
    std::vector<std::shared_ptr<PNLayoutGuide>> _spacers;
};
