/*
 * Keeps a key of one object equal to a key path of another. Values travel in through the
 * observation made by `bind`, then the placeholder or transformer, then `applyBinding`;
 * `writeBackBinding` sends them the other way through the reverse transformation. Both directions
 * rely on the entry in the binding table, which holds the description and the observation
 * together.
 */
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNObject.h"
#include "platform/runtime/PNValueTransformer.h"
#include "platform/runtime/private/BindingTable.h"

namespace {

class PNNegateBooleanTransformer final : public PNValueTransformer {
    PN_OBJECT(PNNegateBooleanTransformer, PNValueTransformer);

public:
    PNValue transformedValue(const PNValue& value) override { return !value.as<bool>(); }
    // Negation is its own inverse.
    std::optional<PNValue> reverseTransformedValue(const PNValue& value) override { return transformedValue(value); }
};

class PNIsNilTransformer final : public PNValueTransformer {
    PN_OBJECT(PNIsNilTransformer, PNValueTransformer);

public:
    PNValue transformedValue(const PNValue& value) override { return value.isNull(); }
};

PNValue valueToApply(const PNValue& value, const PNBindingOptions& options) {
    // The placeholder comes before the transformer. With `isNil` and a placeholder of "None", null
    // gives "None" and not true.
    if (value.isNull() && options.nullPlaceholder)
        return *options.nullPlaceholder;
    return options.transformer ? options.transformer->transformedValue(value) : value;
}

} // namespace

PNBindingOptions PNBindingOptions::negated() {
    return {.transformer = PNValueTransformer::shared<PNNegateBooleanTransformer>()};
}

PNBindingOptions PNBindingOptions::isNil() {
    return {.transformer = PNValueTransformer::shared<PNIsNilTransformer>()};
}

std::string PNBindingOptions::description() const {
    PNDictionary entries;
    if (transformer)
        entries["transformer"] = transformer->className();
    if (nullPlaceholder)
        entries["nullPlaceholder"] = *nullPlaceholder;
    if (!selectorName.empty())
        entries["selectorName"] = selectorName;
    return PNValue(entries).description();
}

void PNObject::bind(std::string_view binding, PNObject& object, std::string_view keyPath,
                    const PNBindingOptions& options) {
    // The options and the name are copied, since the closure outlives the arguments of `bind`.
    const auto apply = [this, name = std::string(binding), options](const PNChange& change) {
        applyBinding(name, valueToApply(change.newValue, options));
    };
    if (!_bindingTable)
        _bindingTable = std::make_unique<pn_detail::BindingTable>();

    // The entry is complete before the first value arrives, since applying a value may look the binding up or end it.
    const PNChange initial{.newValue = object.valueForKeyPath(keyPath)};
    // The right side is evaluated first, so if `observe` throws, an earlier binding of this name
    // is still in place.
    _bindingTable->bindings[std::string(binding)] = {{object.weak_from_this(), std::string(keyPath), options},
                                                     observe(object, keyPath, PNObserve::New, apply)};
    // The observation was started without `Initial`, so the first value is applied by hand. This
    // calls the local closure, which stays valid even if applying the value unbinds.
    apply(initial);
}

void PNObject::unbind(std::string_view binding) {
    // The entry leaves the table first and is destroyed at the end of the statement, so whatever
    // ending the observation sets off finds the table already without it.
    if (_bindingTable)
        _bindingTable->bindings.extract(std::string(binding));
}

std::optional<PNBindingDescription> PNObject::infoForBinding(std::string_view binding) const {
    if (!_bindingTable)
        return std::nullopt;
    const auto entry = _bindingTable->bindings.find(binding);
    if (entry == _bindingTable->bindings.end())
        return std::nullopt;
    return entry->second.description;
}

void PNObject::applyBinding(std::string_view binding, const PNValue& value) {
    setValueForKeyPath(value, binding);
}

void PNObject::writeBackBinding(std::string_view binding, const PNValue& value) {
    // A copy of the description, so the path stays valid if the write below ends the binding.
    const auto info = infoForBinding(binding);
    const auto object = info ? info->observedObject.lock() : nullptr;
    if (!object)
        return;
    const auto& transformer = info->options.transformer;
    // With `negated`, a false from the user is written as true. An empty result writes nothing,
    // and a null placeholder is not turned back into null.
    if (const auto written = transformer ? transformer->reverseTransformedValue(value) : std::optional(value))
        object->setValueForKeyPath(*written, info->observedKeyPath);
}
