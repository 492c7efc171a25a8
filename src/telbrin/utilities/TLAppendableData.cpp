/*
 * Appends by copying first and publishing the new length last, so a reader that sees a length also
 * sees its bytes.
 */
#include "telbrin/utilities/TLAppendableData.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNFormat.h"

#include <algorithm>

void TLAppendableData::appendBytes(const void* bytes, std::size_t count) {
    const PNRange target{length(), count};
    // Checked before any write: at capacity 10 and length 8, appending 3 throws.
    if (!target.fitsIn(maximumCapacity()))
        throw PNRangeException(
            PNFormat("-[TLAppendableData appendBytes:length:] Appending length by %lu exceeds maximum capacity %lu",
                     count, maximumCapacity()));
    std::copy_n(static_cast<const std::uint8_t*>(bytes), count, _backing.data() + target.location);
    _committedLength.store(target.end(), std::memory_order_release);
}

TLReadOnlyRangeOfAppendableData TLAppendableData::subdataWithRange(PNRange range) const {
    // Comes before the bounds check, so an empty range passes at any location.
    if (range.length == 0)
        return {};
    // One snapshot serves both the check and the slice, though appends may go on meanwhile.
    const auto committed = bytes();
    if (!range.fitsIn(committed.size()))
        throw PNRangeException(PNFormat("-[TLAppendableData subdataWithRange:] Range %@ out of bounds %@", range,
                                        PNRange{0, committed.size()}));
    return {PNRetain(this), committed.subspan(range.location, range.length)};
}
