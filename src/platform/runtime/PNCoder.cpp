/*
 * Stores the fields of an archived object in a dictionary and reads them back, checking the kind
 * of each before it is used. Objects are stored as numbers that the shared archive hands out,
 * structs as flat arrays of doubles, and time ranges as arrays of eight numbers. The readers here
 * pass their checks through one gate, which tells an absent field from a wrong one.
 */
#include "platform/runtime/PNCoder.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t fieldsPerTime = 4;

bool holdsNumbers(const PNArray& items, std::size_t count) {
    return items.size() == count && std::all_of(items.begin(), items.end(), std::mem_fn(&PNValue::isNumber));
}

// Reads four numbers in the order that `encodeKNTimeRange` writes them; the caller has checked
// that they are there. A numeric time needs a positive timescale, so 5/0 comes back invalid, while
// times that are not numeric pass unchanged.
KNTime timeFromFields(const PNValue* fields) {
    KNTime time;
    time.value = fields[0].as<std::int64_t>();
    time.timescale = fields[1].as<std::int32_t>();
    time.flags = fields[2].as<KNTimeFlags>();
    time.epoch = fields[3].as<std::int64_t>();
    return time.isNumeric() && time.timescale <= 0 ? KNTime::invalid() : time;
}

} // namespace

// A null counts as a missing key: the answer is false, but the reading does not fail. This is how
// `encodeObject` can store null for no object.
bool PNCoder::accepts(std::string_view key, bool isOfWantedKind) {
    if (!isOfWantedKind && !PNValueForKey(_fields, key).isNull())
        fail("The field \"" + std::string(key) + "\" holds the wrong kind of value.");
    return isOfWantedKind;
}

void PNCoder::encode(std::string_view key, PNValue value) {
    _fields[std::string(key)] = std::move(value);
}

void PNCoder::encodeObject(std::string_view key, const std::shared_ptr<PNObject>& object) {
    encode(key, object ? PNValue(_archive.numberForObject(object, false)) : PNValue());
}

void PNCoder::encodeDoubles(std::string_view key, const void* doubles, std::size_t count) {
    std::vector<double> numbers(count);
    std::memcpy(numbers.data(), doubles, count * sizeof(double));
    encode(key, PNArray(numbers.begin(), numbers.end()));
}

void PNCoder::decodeDoubles(std::string_view key, void* doubles, std::size_t count) {
    const auto items = decode<PNArray>(key);
    // Returning early leaves the target untouched, which is how `decodeStruct` keeps its fallback.
    // Three numbers for a rectangle of four fail the reading.
    if (!accepts(key, holdsNumbers(items, count)))
        return;
    std::vector<double> numbers;
    numbers.reserve(items.size());
    for (const PNValue& item : items)
        numbers.push_back(item.as<double>());
    std::memcpy(doubles, numbers.data(), count * sizeof(double));
}

void PNCoder::encodeKNTimeRange(std::string_view key, const KNTimeRange& range) {
    PNArray fields;
    for (const KNTime& time : {range.start, range.duration})
        fields.insert(fields.end(), {time.value, time.timescale, time.flags, time.epoch});
    encode(key, std::move(fields));
}

KNTimeRange PNCoder::decodeKNTimeRange(std::string_view key) {
    const auto fields = decode<PNArray>(key);
    if (!accepts(key, holdsNumbers(fields, 2 * fieldsPerTime)))
        return KNTimeRange::invalid();
    return {timeFromFields(&fields[0]), timeFromFields(&fields[fieldsPerTime])};
}
