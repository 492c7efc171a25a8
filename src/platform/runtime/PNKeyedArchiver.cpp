#include "platform/runtime/PNKeyedArchiver.h"

#include "platform/runtime/PNError.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNScope.h"
#include "platform/runtime/private/StoredValue.h"

#include <QCryptographicHash>

#include <mutex>

// An archive is a signature, the SHA-256 of the rest, and a CBOR array of records. A record holds the fields of one
// object with its class name, and refers to others by their place in the array. Record 0 refers to the root. An
// object that was only referred to conditionally has null for its record.

namespace {

constexpr std::string_view signature = "PNArchive1";
constexpr std::string_view classKey = "$class";
constexpr std::string_view rootKey = "$root";
/// Far more than any view tree, and far less than the stack can take.
constexpr int maximumDepth = 200;

QByteArray headerFor(const QByteArray& body) {
    return QByteArray(signature.data(), signature.size()) + QCryptographicHash::hash(body, QCryptographicHash::Sha256);
}

/// Null unless the archive is whole.
PNValue recordsIn(const PNData& data) {
    const QByteArray bytes(reinterpret_cast<const char*>(data.data()), std::ssize(data));
    const QByteArray body = bytes.mid(headerFor({}).size());
    if (!bytes.startsWith(headerFor(body)))
        return {};
    // What the parser has put together before an error is not safe to look at.
    QCborParserError outcome;
    const QCborValue records = QCborValue::fromCbor(body, &outcome);
    return outcome.error == QCborError::NoError ? fromStoredValue(records) : PNValue();
}

class ArchivedClasses {
public:
    using Factory = std::shared_ptr<PNObject> (*)();

    static ArchivedClasses& shared() {
        static auto* classes = new ArchivedClasses;
        return *classes;
    }

    void add(std::string_view name, Factory factory) {
        const std::lock_guard lock(_mutex);
        _factories.emplace(name, factory);
    }

    Factory find(const std::string& name) {
        const std::lock_guard lock(_mutex);
        const auto found = _factories.find(name);
        return found == _factories.end() ? nullptr : found->second;
    }

private:
    std::mutex _mutex;
    std::map<std::string, Factory> _factories;
};

class Writer final : public PNCoder::Archive {
public:
    PNArray recordsFor(const std::shared_ptr<PNObject>& root) {
        PNDictionary top;
        PNCoder(*this, top).encodeObject(rootKey, root);
        _records[0] = top;
        return _records;
    }

    std::int64_t numberForObject(const std::shared_ptr<PNObject>& object, bool isConditional) override {
        const auto [entry, isNew] = _numbers.try_emplace(object, std::ssize(_records));
        if (isNew)
            _records.emplace_back();
        if (object && !isConditional && _records[entry->second].isNull())
            write(*object, entry->second);
        return entry->second;
    }

    std::shared_ptr<PNObject> objectForNumber(std::int64_t, bool) override { return nullptr; }
    void fail(std::string reason) override { throw PNInvalidArgumentException(reason); }

private:
    void write(PNObject& object, std::int64_t number) {
        auto* coding = dynamic_cast<PNCoding*>(&object);
        if (!coding)
            throw PNInvalidArgumentException(object.description() + " does not adopt PNCoding.");
        PNDictionary fields{{std::string(classKey), object.className()}};
        _records[number] = fields; // So that a reference back to it does not start again.
        PNCoder coder(*this, fields);
        coding->encodeWithCoder(coder);
        _records[number] = std::move(fields);
    }

    std::map<std::shared_ptr<PNObject>, std::int64_t> _numbers;
    PNArray _records = PNArray(1);
};

class Reader final : public PNCoder::Archive {
public:
    explicit Reader(const PNData& data) {
        const PNValue records = recordsIn(data);
        if (const auto* items = records.boxed<PNArray>())
            for (const PNValue& item : *items)
                _records.push_back({item.boxed<PNDictionary>() ? item.as<PNDictionary>() : PNDictionary()});
        if (_records.empty() || !_records[0].fields.contains(rootKey)) {
            fail("It is cut short, garbled or not an archive.");
            _records.assign(1, {});
        }
    }

    PNCoder topCoder() { return {*this, _records[0].fields}; }
    const std::string& failure() const { return _failure; }

    std::shared_ptr<PNObject> objectForNumber(std::int64_t number, bool isConditional) override {
        if (number < 1 || number >= std::ssize(_records))
            fail("It refers to an object that it does not hold.");
        else if (_records[number].isBeingRead && !isConditional)
            fail("An object contains itself.");
        else if (_depth >= maximumDepth)
            fail("Its objects are nested too deeply.");
        if (!_failure.empty())
            return nullptr;

        Record& record = _records[number];
        if (!record.fields.empty() && !record.object)
            make(record);
        if (record.object && !record.isRead && !isConditional)
            read(record);
        return record.object;
    }

    std::int64_t numberForObject(const std::shared_ptr<PNObject>&, bool) override { return 0; }

    void fail(std::string reason) override {
        if (_failure.empty())
            _failure = std::move(reason);
    }

private:
    struct Record {
        PNDictionary fields;
        std::shared_ptr<PNObject> object;
        bool isBeingRead = false;
        bool isRead = false;
    };

    void make(Record& record) {
        const auto className = PNCoder(*this, record.fields).decode<std::string>(classKey);
        if (const auto factory = ArchivedClasses::shared().find(className))
            record.object = factory();
        else
            fail("It holds an object of the unknown class \"" + className + "\".");
    }

    /// Left to the object's owner, so that a conditional reference met on the way cannot look like a cycle.
    void read(Record& record) {
        const PNScopedValue deeper(_depth, _depth + 1);
        const PNScopedValue reading(record.isBeingRead, true);
        record.isRead = true;
        PNCoder coder(*this, record.fields);
        dynamic_cast<PNCoding&>(*record.object).decodeWithCoder(coder);
    }

    std::vector<Record> _records;
    std::string _failure;
    int _depth = 0;
};

} // namespace

void PNRegisterArchivedClass(std::string_view name, std::shared_ptr<PNObject> (*make)()) {
    ArchivedClasses::shared().add(name, make);
}

PNData PNKeyedArchiver::archivedData(const std::shared_ptr<PNObject>& root) {
    const QByteArray body = toStoredValue(Writer().recordsFor(root)).toCbor();
    const QByteArray bytes = headerFor(body) + body;
    return {bytes.begin(), bytes.end()};
}

bool PNKeyedUnarchiver::read(const PNData& data, const std::function<void(PNCoder&, std::string_view)>& decodeRoot,
                             std::shared_ptr<PNError>* error) {
    Reader reader(data);
    try {
        PNCoder coder = reader.topCoder();
        decodeRoot(coder, rootKey);
    } catch (const PNException& refusal) {
        // A setter that rejects a value: here that is the archive's fault, not the programmer's.
        reader.fail(refusal.reason());
    }
    if (error && !reader.failure().empty())
        *error = PNMake<PNError>(PNCoderErrorDomain, 1,
                                 PNError::Details{"The archive could not be read.", reader.failure()});
    return reader.failure().empty();
}
