/*
 * Turns runtime values into CBOR values and back, each direction recursing through arrays and
 * maps. Both functions are chains of type tests in which the first match decides, so the order of
 * the tests matters. Containers are copied item by item, and no state is kept between calls.
 */
#include "platform/runtime/private/StoredValue.h"

#include "platform/runtime/PNException.h"

#include <QCborArray>
#include <QCborMap>

QCborValue toStoredValue(const PNValue& value) {
    if (value.isNull())
        return nullptr;
    if (value.isBool())
        return value.as<bool>();
    // Tested before numbers in general, so that an integer keeps all its digits: 9007199254740993
    // would become 9007199254740992 as a double.
    if (value.isInteger())
        return value.as<qint64>();
    if (value.isNumber())
        return value.as<double>();
    if (value.isString())
        return QString::fromStdString(value.as<std::string>());
    if (const auto* data = value.boxed<PNData>())
        return QByteArray(reinterpret_cast<const char*>(data->data()), std::ssize(*data));
    if (const auto* items = value.boxed<PNArray>()) {
        QCborArray array;
        for (const PNValue& item : *items)
            array.append(toStoredValue(item));
        return array;
    }
    if (const auto* entries = value.boxed<PNDictionary>()) {
        QCborMap map;
        for (const auto& [key, item] : *entries)
            map.insert(QString::fromStdString(key), toStoredValue(item));
        return map;
    }
    // Raised from inside a container, this abandons the whole conversion, so one item that cannot
    // be stored leaves no partial result.
    throw PNInvalidArgumentException("This kind of value cannot be stored: " + value.description());
}

PNValue fromStoredValue(const QCborValue& value) {
    if (value.isBool())
        return value.toBool();
    if (value.isInteger())
        return value.toInteger();
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return value.toString().toStdString();
    if (value.isByteArray()) {
        const QByteArray bytes = value.toByteArray();
        return PNData(bytes.begin(), bytes.end());
    }
    if (value.isArray()) {
        const QCborArray array = value.toArray();
        PNArray items;
        for (const QCborValue item : array)
            items.push_back(fromStoredValue(item));
        return items;
    }
    if (value.isMap()) {
        const QCborMap map = value.toMap();
        PNDictionary entries;
        // The first of two entries with the same key is kept. A key that is no string reads as the
        // empty string.
        for (const auto& [key, item] : map)
            entries.emplace(key.toString().toStdString(), fromStoredValue(item));
        return entries;
    }
    return {};
}
