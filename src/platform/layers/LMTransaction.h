#pragma once

#include "platform/layers/LMMediaTimingFunction.h"

#include <functional>
#include <memory>

/// Says how the layer changes made in its scope are animated. Transactions nest, and an inner one starts with the
/// settings of the outer one. Changes reach the screen together, in the window's next frame. Main thread.
///
///     auto transaction = LMTransaction::withoutActions();
///     _maskLayer->setFrame(bounds());
class [[nodiscard]] LMTransaction {
public:
    struct Settings {
        /// No change is animated implicitly.
        bool disablesActions = false;
        /// Layers that do not animate implicitly of themselves, as those of views, do.
        bool animatesAllLayers = false;
        double duration = 0.25;
        LMMediaTimingFunction timingFunction = LMMediaTimingFunction::standard();
    };

    LMTransaction() { begin(); }
    explicit LMTransaction(const Settings& settings);
    LMTransaction(const LMTransaction&) = delete;
    LMTransaction& operator=(const LMTransaction&) = delete;
    ~LMTransaction() { commit(); }

    static LMTransaction withoutActions();

    /// For a transaction that does not fit one scope.
    static void begin();
    static void commit();

    /// Those of the innermost transaction.
    static Settings settings();
    /// This and the next need an open transaction.
    static void setSettings(const Settings& settings);
    /// `block` runs through the main queue once the transaction has been committed and every animation added in it
    /// has stopped.
    static void setCompletionBlock(std::function<void()> block);
    /// The open transactions do not complete while the answer is held. For animations that are not a layer's.
    static std::shared_ptr<void> holdCompletion();
};
