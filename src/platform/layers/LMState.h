#pragma once

#include "platform/runtime/PNValue.h"

class LMLayer;

/// One thing that is different while a state holds.
struct LMStateElement {
    enum class Kind { SetValue, AddAnimation, RemoveAnimation, AddElement, RemoveElement };

    Kind kind = Kind::SetValue;
    std::weak_ptr<LMLayer> target;
    /// Of the value or of the animation.
    std::string key;
    /// The value, the animation to add, or the sublayer to add.
    PNValue value;
};

/// A named way for a layer tree to look, given as its differences from the tree in no state.
struct LMState {
    std::string name;
    std::vector<LMStateElement> elements;
};

/// Times the change of one key in a transition.
struct LMStateTransitionElement {
    std::weak_ptr<LMLayer> target;
    std::string key;
    double beginTime = 0;
    /// 0 for the transition's.
    double duration = 0;
    /// Null for the value that is on screen.
    PNValue fromValue;
};

/// How a tree goes from one state to another. Every value that differs is animated, as its element says if it has one.
struct LMStateTransition {
    /// Stands for any state, and for none.
    static constexpr std::string_view anyState = "*";

    std::string fromState;
    std::string toState;
    double duration = 0.25;
    std::vector<LMStateTransitionElement> elements;
};

/// The states of a layer, and the transitions between them, of which the first that fits is used.
struct LMStates {
    std::vector<LMState> states;
    std::vector<LMStateTransition> transitions;
};
