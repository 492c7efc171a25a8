/*
 * Finds the user data inside the movie box and copies its short boxes into a map, which is empty
 * when either box is absent.
 */
#include "platform/media/private/MovieUserData.h"

#include "platform/media/assets/TLMediaType.h"
#include "platform/media/private/MovieBox.h"

#include <fstream>

namespace {

constexpr std::int64_t longestShortBox = 1024;

} // namespace

std::map<std::uint32_t, PNData> readMovieUserData(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const auto movie = MovieBox().find(file, TLFourCharacterCode("moov"));
    const auto userData = movie ? movie->find(file, TLFourCharacterCode("udta")) : std::nullopt;
    if (!userData)
        return {};

    std::map<std::uint32_t, PNData> boxes;
    for (auto box = userData->childAt(file, userData->start); box; box = userData->childAt(file, box->end)) {
        // Tested before allocating, so a long box costs no memory.
        if (box->end - box->start > longestShortBox || box->type == TLFourCharacterCode("meta"))
            continue;
        PNData contents(box->end - box->start);
        // A failed read leaves the stream failed, so the next childAt finds nothing and the loop
        // ends. Of two boxes with one type the first is kept.
        if (file.read(reinterpret_cast<char*>(contents.data()), box->end - box->start))
            boxes.emplace(box->type, std::move(contents));
    }
    return boxes;
}
