/*
 * Fuzzes the reading of archived views. The input is the CBOR body of an archive; fuzz() puts the
 * header and checksum before it, unarchives it and, if that gives a view, archives it again and
 * shows it in a small window. The custom mutator works on the same body: it either swaps one value
 * in the decoded tree or leaves the bytes to libFuzzer.
 */
#include "fuzz/Fuzzer.h"
#include "platform/runtime/PNError.h"
#include "platform/runtime/PNKeyedArchiver.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/toolkit/controls/PNMenu.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/TestWindow.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/views/audio/TLAudioView.h"
#include "telbrin/views/capture/TLCaptureView.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <QCborArray>
#include <QCborMap>
#include <QCryptographicHash>

#include <random>

namespace {

/// No mutation would get past the checksum.
PNData archiveWithRecords(std::string_view records) {
    const QByteArray body(records.data(), std::ssize(records));
    // The layout is the name, then the 32 bytes of the SHA-256 of the body, then the body.
    // Computing it here lets changed records get as far as the decoder.
    const QByteArray bytes = "PNArchive1" + QCryptographicHash::hash(body, QCryptographicHash::Sha256) + body;
    return {bytes.begin(), bytes.end()};
}

/// Puts an awkward value in the place of one of the leaves.
QCborValue withOneLeafChanged(QCborValue value, std::minstd_rand& random) {
    // A value that is not an array gives an empty one here and falls through. Empty arrays and
    // maps therefore count as leaves and may be replaced themselves.
    if (QCborArray array = value.toArray(); !array.isEmpty()) {
        const auto index = static_cast<qsizetype>(random()) % array.size();
        array[index] = withOneLeafChanged(array.at(index), random);
        return array;
    }
    if (QCborMap map = value.toMap(); !map.isEmpty()) {
        // The key stays and just its value changes, so the record keeps its shape and gets further
        // into the decoding.
        const QCborValue key = map.keys().at(static_cast<qsizetype>(random()) % map.size());
        map.insert(key, withOneLeafChanged(map.value(key), random));
        return map;
    }
    // Small numbers may pass as counts, indices or enumerators; the others are out of range, not
    // finite, or of another type than the reader expects.
    const QCborArray awkward{0,      1,   2,     3,      4,     -1,         1000, std::numeric_limits<qint64>::max(),
                             1e-300, 3e9, 1e308, -1e308, PNNaN, PNInfinity, true, "",
                             nullptr};
    return awkward.at(static_cast<qsizetype>(random()) % awkward.size());
}

} // namespace

// Supplied by libFuzzer, which has no header for it, hence the declaration.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t capacity);

/// Changing bytes mostly breaks the encoding, so every other mutation changes a value.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t capacity,
                                               unsigned seed) {
    // The same seed gives the same change, so a run can be repeated.
    std::minstd_rand random(seed);
    QCborParserError outcome;
    const QCborValue records = QCborValue::fromCbor(data, qsizetype(size), &outcome);
    // Even seeds change a value and odd ones change bytes. Input that does not parse has no tree
    // to change and goes the second way whatever its seed.
    const bool changesValue = seed % 2 == 0 && outcome.error == QCborError::NoError;
    const QByteArray changed = changesValue ? withOneLeafChanged(records, random).toCbor() : QByteArray();
    // A longer value may make the encoding outgrow the buffer. The bytes are then mutated instead,
    // within the capacity.
    if (!changesValue || std::size_t(changed.size()) > capacity)
        return LLVMFuzzerMutate(data, size, capacity);
    std::copy(changed.begin(), changed.end(), data);
    return changed.size();
}

/// An archive is refused with an error, or gives a view that can be shown and archived again.
void fuzz(std::string_view input) {
    TestClock clock;
    std::shared_ptr<PNError> error;
    const auto view = PNKeyedUnarchiver::unarchiveObject<PNView, TLPlayerView, TLAudioView, TLCaptureView, TLTrimView>(
        archiveWithRecords(input), &error);
    // A view and an error must not come together.
    check(!view || !error);
    if (!view)
        return;
    // What was accepted must also survive being written and read once more, whatever odd values it
    // holds.
    check(PNKeyedUnarchiver::unarchiveObject<PNView>(PNKeyedArchiver::archivedData(view)) != nullptr);
    TestWindow window(nullptr, {64, 32});
    window.contentView().addSubview(view);
    // Lays out and draws the view, where a bad size or time that got through the decoding would
    // show itself.
    window.update();
}
