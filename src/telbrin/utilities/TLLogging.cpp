#include "telbrin/utilities/TLLogging.h"

#include "platform/runtime/PNAtomic.h"
#include "platform/runtime/PNError.h"
#include "platform/runtime/PNProcessInfo.h"
#include "platform/runtime/PNQueue.h"

#include <cstdlib>

struct TLLogging::State {
    /// Every write and every change of category runs here.
    const PNQueue queue = PNQueue::serial("telbrin.loggingQueue", PNQueue::Priority::Background);
    /// Touched on the queue only. The top comes last.
    std::vector<PNLog> categories;
    PNAtomic<PNLog> current;
};

namespace {

constexpr std::string_view bannerFormat = "--- %{public}@ ---";

std::int64_t levelFromEnvironment() {
    const auto text = PNProcessInfo::environmentValue("TLLoggingLevel");
    return text ? std::strtoll(text->c_str(), nullptr, 10) : 2;
}

std::string categoryName(std::string_view activity) {
    return activity.empty() ? "Telbrin" : "Telbrin-" + std::string(activity);
}

/// "setRate" for "void Player::setRate(double)", and for a lambda inside it.
std::string_view methodName(std::string_view signature) {
    // A return type such as std::function<void()> has parentheses too, but inside angle brackets.
    std::size_t end = 0;
    for (int depth = 0; end < signature.size() && (depth > 0 || signature[end] != '('); ++end)
        depth += (signature[end] == '<') - (signature[end] == '>');
    const std::size_t start = signature.find_last_of(": ", end) + 1;
    const std::string_view name = signature.substr(start, end - start);
    if (name.starts_with('~'))
        return "dealloc";
    return signature.substr(0, start).ends_with(std::string(name) + "::") ? "init" : name;
}

bool describesItself(const PNObject& object) {
    for (const std::string_view name :
         {"PNDate", "PNIndexPath", "TLMediaSelectionOption", "TLMediaSelectionKeyValueOption"})
        if (object.className() == name)
            return true;
    return false;
}

template <class Items, class Describe>
std::string describeItems(const Items& items, Describe describe) {
    std::string list;
    for (const auto& item : items)
        list += (list.empty() ? "" : ",\n ") + describe(item);
    return PNFormat("(\n %@\n)", list);
}

} // namespace

TLLogging::TLLogging() : _loggingLevel(levelFromEnvironment()), _state(new State) {
    pushCategory({});
}

TLLogging& TLLogging::sharedLogging() {
    static auto* logging = new TLLogging;
    return *logging;
}

void TLLogging::logString(std::string text, PNLogType type, std::int64_t level) {
    _state->queue.async([this, text = std::move(text), type, level] {
        if (_loggingLevel >= level)
            currentLog().write(type, "%@", text);
    });
}

void TLLogging::logTrustedString(std::string text, PNLogType type, std::int64_t level) {
    if (_loggingLevel >= level)
        _state->queue.async([this, text = std::move(text), type] { currentLog().write(type, "%{public}@", text); });
}

void TLLogging::pushCategory(std::string_view name) {
    _state->queue.async([this, category = categoryName(name)] {
        _state->current = _state->categories.emplace_back("telbrin", category);
        currentLog().write(PNLogType::Default, bannerFormat, category);
    });
}

void TLLogging::popCategory(std::string_view name) {
    _state->queue.async([this, category = categoryName(name)] {
        currentLog().write(PNLogType::Default, bannerFormat, category);
        auto& categories = _state->categories;
        if (!categories.empty())
            categories.pop_back();
        _state->current = categories.empty() ? PNLog::standard() : categories.back();
    });
}

PNLog TLLogging::currentLog() const {
    return _state->current.load();
}

void TLLogging::flush() {
    _state->queue.sync([] {});
}

std::string TLLogMethodProem(const TLProem& proem) {
    const std::string_view className = proem.object ? proem.object->className() : "nil";
    const std::string_view method = methodName(proem.function);
    return proem.showsAddress ? PNFormat("-[%@ (%p) %@]", className, proem.object, method)
                              : PNFormat("-[%@ %@]", className, method);
}

void TLAuditedLogProem(const TLProem& proem) {
    TLAuditedLog("%@", TLLogMethodProem(proem));
}

void TLLogBegin(std::string_view name) {
    TLLogging::sharedLogging().pushCategory(name);
}

void TLLogEnd(std::string_view name) {
    TLLogging::sharedLogging().popCategory(name);
}

std::string TLObjectDesc(const PNFormatArgument& argument) {
    const PNValue& value = argument.value;
    if (const PNObject* object = value.isObject() ? value.as<PNObject*>() : argument.object)
        return PNFormat("<%@: %p>", object->className(), object);
    if (value.isNull())
        return "nil";
    return value.isNumber() ? "<number>" : value.isString() ? "<string>" : "<value>";
}

std::string TLLongObjectDesc(const PNValue& value) {
    if (const auto* items = value.boxed<PNArray>())
        return describeItems(*items, [](const PNValue& item) { return TLLongObjectDesc(item); });
    if (const auto* entries = value.boxed<PNDictionary>())
        return describeItems(*entries, [](const PNDictionary::value_type& entry) {
            return PNFormat("\"%@\": %@", entry.first, TLLongObjectDesc(entry.second));
        });
    if (value.isObject()) {
        if (describesItself(*value.as<PNObject*>()))
            return value.description();
        if (const auto* error = value.as<PNError*>())
            return PNFormat("<PNError %@:%ld>", error->domain(), error->code());
    }
    return TLObjectDesc(value);
}
