/*
 * Applies a recording quality to a capture session, either as a session preset or as explicit
 * settings on the file output. An item has one of two forms, told apart by whether
 * `_sessionPreset` is set: a preset with its own name, or an options dictionary. The getters for
 * identifier and name make the same test as `applyToSession`, so what an item shows and what it
 * applies come from the same form.
 */
#include "telbrin/capture/TLCaptureQualityItem.h"

#include "platform/media/capture/TLCaptureFileOutput.h"
#include "platform/media/capture/TLCaptureSession.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLLogging.h"

TLCaptureQualityItem::TLCaptureQualityItem(PNDictionary options) : _options(std::move(options)) {
    TLAuditedLogProem(this, "options: %@", TLLongObjectDesc(PNValue(_options)));
}

TLCaptureQualityItem::TLCaptureQualityItem(std::string_view sessionPreset, std::string localizedName)
    : _localizedName(std::move(localizedName)), _sessionPreset(sessionPreset) {
    TLAuditedLogProem(this, "sessionPreset: %@ localizedName: %@", sessionPreset, _localizedName);
}

TLCaptureQualityItems TLCaptureQualityItem::defaultItems() {
    return {PNMake<TLCaptureQualityItem>(TLCaptureSessionPresetLow, TLLocalizedString("Low")),
            PNMake<TLCaptureQualityItem>(TLCaptureSessionPresetMedium, TLLocalizedString("Medium")),
            PNMake<TLCaptureQualityItem>(TLCaptureSessionPresetHigh, TLLocalizedString("High"))};
}

void TLCaptureQualityItem::declareKeys(PNKeys<Self>& keys) {
    keys.add("identifier", &Self::identifier);
    keys.add("localizedName", &Self::localizedName);
    keys.add("sessionPreset", &Self::sessionPreset);
}

// The preset doubles as the identifier: the Low item answers with the string of
// `TLCaptureSessionPresetLow`.
std::string TLCaptureQualityItem::identifier() const {
    return _sessionPreset ? *_sessionPreset : PNValueForKey(_options, "identifier").as<std::string>();
}

std::string TLCaptureQualityItem::localizedName() const {
    return _sessionPreset ? _localizedName : PNValueForKey(_options, "localizedName").as<std::string>();
}

PNDictionary TLCaptureQualityItem::settingsForMediaType(std::string_view mediaType) const {
    return PNValueForKey(_options, mediaType).as<PNDictionary>();
}

bool TLCaptureQualityItem::applyToSession(TLCaptureSession& session) const {
    if (_sessionPreset) {
        // Asking first means that a refused preset leaves the session's current one in place.
        if (!session.canSetSessionPreset(*_sessionPreset))
            return false;
        session.setSessionPreset(*_sessionPreset);
        return true;
    }

    const auto output = session.firstFileOutput();
    if (auto* movieOutput = dynamic_cast<TLCaptureMovieFileOutput*>(output.get())) {
        // Held for the whole loop, so that the settings of all connections fall within one
        // configuration scope.
        const TLCaptureSession::Configuration configuration(session);
        // A movie output takes settings per connection, looked up by its media type; an audio
        // output takes a single dictionary.
        for (const auto& connection : movieOutput->connections())
            movieOutput->setOutputSettings(settingsForMediaType(connection->mediaType()), *connection);
    } else if (auto* audioOutput = dynamic_cast<TLCaptureAudioFileOutput*>(output.get()))
        audioOutput->setAudioSettings(settingsForMediaType(TLMediaTypeAudio));
    return true;
}
