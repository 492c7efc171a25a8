/*
 * Keeps a stack of animation settings in step with the nesting of layer transactions. Beginning a
 * group pushes a copy of the innermost settings and opens a transaction; ending it commits the
 * transaction and drops the copy.
 */
#include "platform/toolkit/PNAnimationContext.h"

#include "platform/layers/LMTransaction.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNScope.h"

#include <deque>

namespace {

/// The outermost is the one outside every group. A deque, so that references outlast the groups nested in them.
std::deque<PNAnimationContext>& contexts() {
    static auto& contexts = *new std::deque<PNAnimationContext>(1);
    return contexts;
}

} // namespace

PNAnimationContext& PNAnimationContext::currentContext() {
    return contexts().back();
}

void PNAnimationContext::runAnimationGroup(const std::function<void(PNAnimationContext&)>& changes,
                                           std::function<void()> completion) {
    beginGrouping();
    // Ends the group even when the callback throws, so the stack and the transactions stay
    // balanced.
    const PNScopeExit end(&endGrouping);
    if (completion)
        LMTransaction::setCompletionBlock(std::move(completion));
    changes(currentContext());
}

void PNAnimationContext::beginGrouping() {
    contexts().push_back(currentContext());
    LMTransaction::begin();
}

void PNAnimationContext::endGrouping() {
    // The outermost entry is never popped, so currentContext has one to answer.
    if (!PNAssert(contexts().size() > 1, "An animation group was ended that had not begun."))
        return;
    LMTransaction::commit();
    contexts().pop_back();
}
