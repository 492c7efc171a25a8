/*
 * Checks preconditions and sends each failure to one handler shared by the whole process. The
 * parameter and main thread checks build their text and go through `PNAssert`, which either throws
 * or lets the handler decide whether control comes back.
 */
#include "platform/runtime/PNException.h"

#include "platform/runtime/PNAtomic.h"
#include "platform/runtime/PNQueue.h"

namespace {

PNAtomic<PNAssertionHandler>& assertionHandler() {
    // Allocated once and never deleted, so that assertions still work while other static objects
    // are being destroyed.
    static auto* handler = new PNAtomic<PNAssertionHandler>;
    return *handler;
}

/// "TLPlayer::setRate" of "void TLPlayer::setRate(float)".
std::string_view nameOfFunction(std::string_view signature) {
    // A return type such as std::function<void()> has parentheses too, but inside angle brackets.
    std::size_t end = 0;
    // In "std::function<void()> A::b(int)" the first parenthesis is met at depth 1 and passed
    // over; the scan stops at the one after "b".
    for (int depth = 0; end < signature.size() && (depth > 0 || signature[end] != '('); ++end)
        depth += (signature[end] == '<') - (signature[end] == '>');
    signature = signature.substr(0, end);
    // Without a space, `rfind` gives `npos`, and adding 1 wraps to 0, which keeps the whole name.
    return signature.substr(signature.rfind(' ') + 1);
}

} // namespace

PNAssertionHandler PNSetAssertionHandler(PNAssertionHandler handler) {
    return assertionHandler().exchange(std::move(handler));
}

bool PNAssert(bool condition, std::string_view description, const std::source_location& where) {
    if (condition)
        return true;
    const auto handler = assertionHandler().load();
    // With no handler this does not return, so callers see false only when a handler was called
    // and returned.
    if (!handler)
        throw PNInternalInconsistencyException(std::string(description));
    handler(std::string(description), where);
    return false;
}

bool PNParameterAssert(bool condition, std::string_view conditionText, const std::source_location& where) {
    return condition || PNAssert(false, "Invalid parameter not satisfying: " + std::string(conditionText), where);
}

bool PNAssertMainThread(const std::source_location& where) {
    return PNIsMainThread() ||
           PNAssert(false, std::string(nameOfFunction(where.function_name())) + " must be called on the main thread.",
                    where);
}
