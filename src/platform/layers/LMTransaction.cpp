/*
 * Keeps a stack of open transactions, each with its settings and a completion that its animations
 * share. Nothing counts the animations: the completion block is queued when the last reference to
 * its holder goes. An inner completion also holds the outer one, so the outer block waits for the
 * inner transaction's animations too.
 */
#include "platform/layers/LMTransaction.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNQueue.h"

#include <vector>

namespace {

/// Held by a transaction and by the animations added in it. The last to let go sends the block on its way.
struct Completion {
    ~Completion() {
        if (block)
            PNQueue::main().async(std::move(block));
    }

    std::function<void()> block;
    // Released after the destructor's body has run, so an inner block is queued before the outer
    // one.
    std::shared_ptr<Completion> outer;
};

struct OpenTransaction {
    LMTransaction::Settings settings;
    std::shared_ptr<Completion> completion;
};

std::vector<OpenTransaction>& openTransactions() {
    // Never freed, so it can still be used while the program exits.
    static auto& transactions = *new std::vector<OpenTransaction>;
    return transactions;
}

bool assertIsOpen() {
    return PNAssert(!openTransactions().empty(), "No layer transaction is open.");
}

} // namespace

LMTransaction::LMTransaction(const Settings& settings) {
    // Must come first, or the settings would go to the outer transaction.
    begin();
    setSettings(settings);
}

LMTransaction LMTransaction::withoutActions() {
    Settings inherited = settings();
    inherited.disablesActions = true;
    return LMTransaction(inherited);
}

void LMTransaction::begin() {
    auto completion = std::make_shared<Completion>();
    // Taken before the push, while the outer transaction is still the innermost.
    completion->outer = std::static_pointer_cast<Completion>(holdCompletion());
    openTransactions().push_back({settings(), std::move(completion)});
}

void LMTransaction::commit() {
    if (assertIsOpen())
        openTransactions().pop_back();
}

LMTransaction::Settings LMTransaction::settings() {
    return openTransactions().empty() ? Settings{} : openTransactions().back().settings;
}

void LMTransaction::setSettings(const Settings& settings) {
    if (assertIsOpen())
        openTransactions().back().settings = settings;
}

void LMTransaction::setCompletionBlock(std::function<void()> block) {
    if (assertIsOpen())
        openTransactions().back().completion->block = std::move(block);
}

std::shared_ptr<void> LMTransaction::holdCompletion() {
    return openTransactions().empty() ? nullptr : openTransactions().back().completion;
}
