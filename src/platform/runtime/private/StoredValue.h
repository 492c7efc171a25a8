#pragma once

#include "platform/runtime/PNValue.h"

#include <QCborValue>

// Values as settings files and archives hold them: null, Booleans, numbers, strings, and `PNData`, `PNArray` and
// `PNDictionary` of those.

/// Raises `PNInvalidArgumentException` for any other value.
QCborValue toStoredValue(const PNValue& value);
/// Null for any other value.
PNValue fromStoredValue(const QCborValue& value);
