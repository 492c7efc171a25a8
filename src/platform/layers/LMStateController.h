#pragma once

#include "platform/layers/LMLayer.h"
#include "platform/layers/LMState.h"

/// Puts layers into their states, and remembers how to take them out again. Main thread.
class LMStateController {
public:
    /// Null while the layer is in none.
    const LMState* stateOfLayer(const LMLayer& layer) const;
    /// `state` is one of the layer's, or null for none. The layers have their new values at once, and a transition
    /// starts from what is on screen. A speed of 0 skips the transition.
    void setState(const LMState* state, LMLayer& layer, double transitionSpeed = 1);

private:
    struct Record {
        std::optional<LMState> state;
        /// Takes the state's elements back, last first.
        std::vector<std::function<void()>> undoSteps;
    };

    std::map<std::weak_ptr<const PNObject>, Record, std::owner_less<>> _records;
};
