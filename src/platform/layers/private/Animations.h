#pragma once

#include "platform/layers/LMAnimation.h"
#include "platform/runtime/PNTimer.h"

namespace lm_detail {

/// Keys that can be animated though no layer has them: an angle from 0, and how far new contents have faded in.
inline constexpr std::string_view rotationKey = "transform.rotation";
inline constexpr std::string_view contentsFadeKey = "contents.fade";

/// The animations that are running in one layer. Each ends by a timer of its own, so none depends on being shown.
class Animations {
public:
    /// Hears of each animation that starts or stops.
    using Listener = std::function<void(const LMAnimation&)>;

    explicit Animations(Listener didChange) : _didChange(std::move(didChange)) {}
    ~Animations();

    void add(std::shared_ptr<LMAnimation> animation, std::string_view key, bool isImplicit);
    void remove(std::string_view key) { stop(key, false); }
    void removeIfImplicit(std::string_view key);

    bool isEmpty() const { return _running.empty(); }
    std::shared_ptr<LMAnimation> find(std::string_view key) const;
    std::vector<std::string> keys() const;

    bool animate(std::string_view property) const;
    /// Later animations apply on top of earlier ones.
    void apply(std::string_view property, PNValue& value) const;

private:
    struct Running {
        std::string key;
        std::shared_ptr<LMAnimation> animation;
        double startTime;
        double inheritedDuration;
        bool isImplicit;
        std::shared_ptr<void> transactionHold;
        PNTimer endTimer;
    };

    std::vector<Running>::const_iterator position(std::string_view key) const;
    void stop(std::string_view key, bool finished);

    Listener _didChange;
    std::vector<Running> _running;
};

} // namespace lm_detail
