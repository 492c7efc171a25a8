/*
 * Builds the media options and time ranges of the full host from plain titles and numbers. One
 * list of titles and one selected title per kind serve both generations of the strip, and the
 * getters turn them into the option type their caller wants. The setters change titles or ranges
 * under a key, and the keys declared here tie the getters' names to it.
 */
#include "support/strip/StripHosts.h"

namespace {

TLKeyrailOption keyrailOption(const std::string& title) {
    using enum TLKeyrailMediaSelectionOptionType;
    // The title alone picks the type: "Off" gives Off, "Auto" gives Auto, and another title such
    // as "English" gives Regular. The comparison is exact, so "off" is Regular.
    return PNMake<TLKeyrailMediaSelectionOption>(title, title == "Off" ? Off : title == "Auto" ? Auto : Regular);
}

TLKeybandOption keybandOption(const std::string& title) {
    return PNMake<TLKeybandMediaSelectionOption>(title);
}

template <class Option>
std::vector<Option> optionsFor(const FullStripHost::Titles& titles, Option (*make)(const std::string&)) {
    std::vector<Option> options;
    for (const std::string& title : titles)
        options.push_back(make(title));
    return options;
}

} // namespace

void FullStripHost::declareKeys(PNKeys<Self>& keys) {
    keys.add("playing", &Self::isPlaying);
    keys.add("seekableTimeRanges", &Self::seekableTimeRanges);
    keys.add("options");
    keys.add("selection");
    // Spells out the getters' names: "audio" + "KeyrailMediaSelectionOption" + "s" is
    // audioKeyrailMediaSelectionOptions. The lists hang on "options" and the current ones on
    // "selection", so a setter need only name one of these two keys.
    for (const std::string suffix : {"KeyrailMediaSelectionOption", "KeybandMediaSelectionOption"}) {
        keys.add("audio" + suffix + "s").dependsOn("options");
        keys.add("legible" + suffix + "s").dependsOn("options");
        keys.add("currentAudio" + suffix).dependsOn("selection");
        keys.add("currentLegible" + suffix).dependsOn("selection");
    }
}

std::vector<KNTimeRange> FullStripHost::seekableTimeRanges() const {
    std::vector<KNTimeRange> ranges;
    for (const auto& [start, duration] : _ranges)
        ranges.push_back({KNTime::fromSeconds(start), KNTime::fromSeconds(duration)});
    return ranges;
}

void FullStripHost::setSeekableTimeRanges(std::vector<std::pair<double, double>> ranges) {
    assign("seekableTimeRanges", _ranges, std::move(ranges));
}

void FullStripHost::setOptions(Titles audio, Titles legible) {
    // Held to the end of the function, so both lists are replaced within a single change of
    // "options".
    auto change = changing("options");
    _audioOptions = std::move(audio);
    _legibleOptions = std::move(legible);
}

TLKeyrailMediaSelectionOptions FullStripHost::audioKeyrailMediaSelectionOptions() const {
    return optionsFor(_audioOptions, keyrailOption);
}

TLKeyrailOption FullStripHost::currentAudioKeyrailMediaSelectionOption() const {
    return keyrailOption(_audio);
}

TLKeyrailMediaSelectionOptions FullStripHost::legibleKeyrailMediaSelectionOptions() const {
    return optionsFor(_legibleOptions, keyrailOption);
}

TLKeyrailOption FullStripHost::currentLegibleKeyrailMediaSelectionOption() const {
    return keyrailOption(_legible);
}

TLKeybandMediaSelectionOptions FullStripHost::audioKeybandMediaSelectionOptions() const {
    return optionsFor(_audioOptions, keybandOption);
}

TLKeybandOption FullStripHost::currentAudioKeybandMediaSelectionOption() const {
    return keybandOption(_audio);
}

TLKeybandMediaSelectionOptions FullStripHost::legibleKeybandMediaSelectionOptions() const {
    return optionsFor(_legibleOptions, keybandOption);
}

TLKeybandOption FullStripHost::currentLegibleKeybandMediaSelectionOption() const {
    return keybandOption(_legible);
}
