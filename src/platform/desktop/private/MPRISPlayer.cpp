/*
 * Translates between a `YNYonder` and the MPRIS interfaces on the session bus. Outwards,
 * `announceChanges` compares the present state with what was last recorded and signals the
 * differences through the bus queue. Inwards, `handleMessage` puts each call that it accepts on
 * the main queue, where `answer` passes it on by interface and signature, and the result is a
 * property, a command to `_yonder` or an error reply. The track number ties both ways together: it
 * is published in the metadata and checked when a caller sets a position.
 */
#include "platform/desktop/private/MPRISPlayer.h"

#include "platform/desktop/private/BusQueue.h"
#include "platform/runtime/PNBundle.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNProcessInfo.h"
#include "platform/runtime/PNQueue.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <algorithm>

namespace {

constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
constexpr const char* rootInterface = "org.mpris.MediaPlayer2";
constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";

// Published as `MaximumRate` and, negated, as `MinimumRate`; `answerSetCall` refuses what lies
// beyond, so the two agree.
constexpr double fastestRate = 60;
/// How far a moving playhead may stray from where the desktop expects it before that counts as a seek.
constexpr double driftTolerance = 0.25;

// The argument types here must match the signatures that `isCall` is given below, or callers that
// follow this description get an unknown-method error. `Position` is marked as sending no change
// signal, which is why `announceProperties` leaves it out.
constexpr const char* introspection = R"(
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg name="Offset" type="x"/></method>
    <method name="SetPosition"><arg name="TrackId" type="o"/><arg name="Position" type="x"/></method>
    <method name="OpenUri"><arg name="Uri" type="s"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="readwrite"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="readwrite"/>
    <property name="Position" type="x" access="read">
      <annotation name="org.freedesktop.DBus.Property.EmitsChangedSignal" value="false"/>
    </property>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
)";

// Methods without arguments that map straight to a command. Those with arguments are taken apart
// in `answerPlayerCall`.
constexpr std::pair<const char*, YNCommand> plainMethods[] = {
    {"Play", YNCommand::Play}, {"Pause", YNCommand::Pause}, {"PlayPause", YNCommand::TogglePlayback},
    {"Stop", YNCommand::Stop}, {"Next", YNCommand::Next},   {"Previous", YNCommand::Previous},
};

/// Connects the first time, so only for the bus queue.
QDBusConnection bus() {
    // Qt keeps connections by name, so later calls get the same one. The object, the service name
    // and the signals have to share it, since a desktop matches signals to the owner of the name.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, "telbrin.mpris");
}

QString busName() {
    // A bus name may have at most 255 characters, and this leaves room for the prefix and the
    // process number.
    std::string program = PNProcessInfo::processName().substr(0, 128);
    const auto isAllowed = [](char c) { return c > 0 && (QChar::isLetterOrNumber(c) || c == '-'); };
    std::ranges::replace_if(program, std::not_fn(isAllowed), '_');
    // No part of a bus name may be empty or begin with a digit. "7zip player" in process 42
    // becomes "org.mpris.MediaPlayer2._7zip_player.instance42".
    if (program.empty() || QChar::isDigit(program.front()))
        program.insert(0, "_");
    return QString("%1.%2.instance%3").arg(rootInterface, program.c_str()).arg(QCoreApplication::applicationPid());
}

void sendSignal(const char* interface, const char* name, const QVariantList& arguments) {
    auto message = QDBusMessage::createSignal(objectPath, interface, name);
    message.setArguments(arguments);
    // The message is complete before it is queued, and the queue is serial, so signals leave in
    // the order in which they were made.
    performOnBusQueue([message] { bus().send(message); });
}

/// A property of the host's application, which a Qt host may have set: "applicationDisplayName", "desktopFileName".
QString applicationProperty(const char* name) {
    const QCoreApplication* application = QCoreApplication::instance();
    return application ? application->property(name).toString() : QString();
}

qlonglong microseconds(double seconds) {
    // Rounds to the nearest microsecond: 1.2345678 seconds becomes 1234568.
    return PNSaturate<qlonglong>(std::round(seconds * 1e6));
}

double seconds(const QVariant& microseconds) {
    return static_cast<double>(microseconds.toLongLong()) / 1e6;
}

bool isCall(const QDBusMessage& call, const char* method, const char* signature) {
    // Matching the signature too is what lets the callers index the arguments without counting
    // them: after "ssv" there are exactly three, of known types.
    return call.member() == method && call.signature() == signature;
}

QDBusMessage unknownMethod(const QDBusMessage& call) {
    return call.createErrorReply(QDBusError::UnknownMethod, "No such method, or not with these arguments");
}

} // namespace

MPRISPlayer::MPRISPlayer(YNYonder& yonder) : _yonder(yonder) {}

// Announcing

void MPRISPlayer::announceChanges() {
    // The order matters. The track comes first because the metadata contains its number. The name
    // comes last, so the steps before it still see the former `_ownsName`: at the first
    // publication they record the state without signalling, and when publication ends the last
    // changes still go out under the name.
    followTrack();
    announceProperties();
    announceSeek();
    setOwnsName(_yonder.isPublished());
}

void MPRISPlayer::setOwnsName(bool ownsName) {
    if (std::exchange(_ownsName, ownsName) == ownsName)
        return;
    performOnBusQueue([this, ownsName, name = busName()] {
        if (ownsName) {
            // The object is there before the name, so whoever sees the name appear can call it at
            // once. The block holds `this` bare, so the player has to outlive it.
            bus().registerVirtualObject(objectPath, this);
            bus().registerService(name);
        } else {
            bus().unregisterService(name);
        }
    });
}

void MPRISPlayer::followTrack() {
    const auto& info = _yonder.nowPlayingInfo();
    // A new title or artist makes a new track; a new duration alone does not. `_track` stays when
    // the info goes away: "A" as track 1, then nothing, then "A" again is still track 1, and "B"
    // after it is track 2.
    if (info && (info->title != _track.title || info->artist != _track.artist))
        _track = {info->title, info->artist, _track.number + 1};
}

void MPRISPlayer::announceProperties() {
    // The new state is recorded even without the name. A property missing from the former map
    // compares as an invalid value, so the first call finds everything but the position changed.
    const QVariantMap former = std::exchange(_properties, playerProperties());
    QVariantMap changed;
    for (const auto& [name, value] : _properties.asKeyValueRange())
        if (name != "Position" && value != former.value(name))
            changed.insert(name, value);
    if (_ownsName && !changed.isEmpty())
        sendSignal(propertiesInterface, "PropertiesChanged", {playerInterface, changed, QStringList()});
}

// The desktop counts the position on by itself, and is told only of a jump. Between two announcements the playhead
// may have gone on at the rate before, at the one after, or stood still for part of the time, as it does when playing
// starts late, when a pause comes to rest, or in a stall: none of that is a jump.
void MPRISPlayer::announceSeek() {
    const auto& info = _yonder.nowPlayingInfo();
    const double rate = info ? info->playbackRate.value_or(0) : 0;
    // `_playhead` still holds the announcement before, whose rate becomes `formerRate`. It must be
    // read before the exchange on the next line.
    const Playhead now{_yonder.position(), rate, PNClock::now(), _playhead.rate};
    const Playhead former = std::exchange(_playhead, now);
    const double elapsed = now.time - former.time;
    // The playhead may be anywhere between the lowest and the highest of these. From 10 seconds at
    // rate 1, announced again 2 seconds later at rate 1, they are 10, 12 and 12, so 9.75 to 12.25
    // is no jump, while 30 is sent as 30000000. At a negative rate the reaches lie below the
    // start, hence the minimum and maximum.
    const double reaches[] = {former.position, former.position + former.rate * elapsed,
                              former.position + now.rate * elapsed};
    // A pause lands a little after it was announced.
    const bool hasStood = former.rate == 0 && former.formerRate == 0 && now.rate == 0;
    // After three announcements at rate 0 the playhead should not move at all, so even a step of
    // 0.1 seconds is told. The first announcement of a pause, and the one after it, still get the
    // tolerance.
    const double tolerance = hasStood ? 0 : driftTolerance;
    const bool isWithinReach =
        now.position >= std::ranges::min(reaches) - tolerance && now.position <= std::ranges::max(reaches) + tolerance;
    if (_ownsName && info && !isWithinReach)
        sendSignal(playerInterface, "Seeked", {microseconds(now.position)});
}

// Properties

QVariantMap MPRISPlayer::properties(const QString& interface) const {
    if (interface == playerInterface)
        return playerProperties();
    // An unknown interface has no properties: `GetAll` then answers with an empty map, and `Get`
    // with an unknown-property error.
    if (interface != rootInterface)
        return {};
    // Qt gives the executable's name to a host that has not named itself.
    const QString displayName = applicationProperty("applicationDisplayName");
    // The name given to the service wins over Qt's display name, and that over Qt's application
    // name.
    QString identity = displayName.isEmpty() ? QCoreApplication::applicationName() : displayName;
    if (const auto& name = _yonder.applicationName())
        identity = QString::fromStdString(*name);
    QString desktopEntry = applicationProperty("desktopFileName");
    // MPRIS wants the entry's name without its suffix: "player.desktop" becomes "player". Without
    // one from the host, the bundle identifier stands in, and then the process name.
    if (desktopEntry.endsWith(".desktop"))
        desktopEntry.chop(8);
    if (desktopEntry.isEmpty())
        desktopEntry = QString::fromStdString(PNBundle::mainBundle().bundleIdentifier());
    if (desktopEntry.isEmpty())
        desktopEntry = QString::fromStdString(PNProcessInfo::processName());
    return {{"Identity", identity},
            {"DesktopEntry", desktopEntry},
            {"CanQuit", false},
            {"CanRaise", false},
            {"HasTrackList", false},
            {"SupportedUriSchemes", QStringList()},
            {"SupportedMimeTypes", QStringList()}};
}

QVariantMap MPRISPlayer::playerProperties() const {
    // Without info an empty one is used, so the status is "Stopped" and the rate 1.
    const YNNowPlayingInfo info = _yonder.nowPlayingInfo().value_or(YNNowPlayingInfo());
    const bool isPlaying = _yonder.playbackState() == YNPlaybackState::Playing;
    const double rate = info.playbackRate.value_or(0);
    return {{"PlaybackStatus", !info.hasContent() ? "Stopped" : (isPlaying ? "Playing" : "Paused")},
            {"Metadata", metadata()},
            {"Position", microseconds(_yonder.position())},
            {"Rate", rate == 0 ? 1.0 : rate},
            {"MinimumRate", -fastestRate},
            {"MaximumRate", fastestRate},
            {"Volume", _yonder.volume()},
            // Whether there is a chapter that way changes as time passes, unannounced, and a desktop that was told
            // "no" would not even send the key.
            {"CanGoNext", _yonder.supportedCommands().contains(YNCommand::Next)},
            {"CanGoPrevious", _yonder.supportedCommands().contains(YNCommand::Previous)},
            {"CanPlay", _yonder.isCommandEnabled(YNCommand::Play)},
            {"CanPause", _yonder.isCommandEnabled(YNCommand::Pause)},
            {"CanSeek", _yonder.isCommandEnabled(YNCommand::SeekToPosition)},
            {"CanControl", true}};
}

QVariantMap MPRISPlayer::metadata() const {
    const auto& info = _yonder.nowPlayingInfo();
    if (!info || !info->hasContent())
        return {};
    // The identifier must travel as an object path and not as a string, so it is wrapped in Qt's
    // type for that.
    QVariantMap metadata{{"mpris:trackid", QVariant::fromValue(QDBusObjectPath(trackPath()))}};
    if (info->title)
        metadata.insert("xesam:title", QString::fromStdString(*info->title));
    // MPRIS defines the artist as a list of strings, even for a single one.
    if (info->artist)
        metadata.insert("xesam:artist", QStringList(QString::fromStdString(*info->artist)));
    // An endless or unknown duration has no length to give, so the entry is left out.
    if (info->duration && std::isfinite(*info->duration))
        metadata.insert("mpris:length", microseconds(*info->duration));
    return metadata;
}

bool MPRISPlayer::isWithinTrack(qlonglong position) const {
    const auto& info = _yonder.nowPlayingInfo();
    const double duration = info ? info->duration.value_or(PNInfinity) : PNInfinity;
    // Compared in rounded microseconds, as `mpris:length` was published, so a caller that sends
    // back exactly that length is accepted. A duration of 3.0000004 seconds allows 3000000 and
    // refuses 3000001. Without a finite duration, any position from 0 on will do.
    return position >= 0 && (!std::isfinite(duration) || position <= microseconds(duration));
}

QString MPRISPlayer::trackPath() const {
    return QString("/org/telbrin/track/%1").arg(_track.number);
}

// Calls

QString MPRISPlayer::introspect(const QString&) const {
    return introspection;
}

bool MPRISPlayer::handleMessage(const QDBusMessage& call, const QDBusConnection& connection) {
    // Qt answers the other standard interfaces.
    if (call.interface().startsWith("org.freedesktop.DBus.") && call.interface() != propertiesInterface)
        return false;
    // This is the middle of the run loop's sleep; commands belong in one of its passes.
    PNQueue::main().async([this, call, connection] {
        // The command is carried out even if the caller wants no reply; only the sending depends
        // on that.
        const QDBusMessage reply = answer(call);
        if (call.isReplyRequired())
            connection.send(reply);
    });
    // Tells Qt that the call is taken, so that it sends no error of its own. The real answer, be
    // it an error, follows from the block above.
    return true;
}

QDBusMessage MPRISPlayer::answer(const QDBusMessage& call) {
    if (call.interface() == propertiesInterface)
        return answerPropertiesCall(call);
    // Accepted without effect, in keeping with `CanRaise` and `CanQuit`, which are false.
    if (isCall(call, "Raise", "") || isCall(call, "Quit", ""))
        return call.createReply();
    return answerPlayerCall(call);
}

QDBusMessage MPRISPlayer::answerPropertiesCall(const QDBusMessage& call) {
    const QVariantList arguments = call.arguments();
    // The signature has not been checked yet, so `value(0)` is used: it gives an empty value when
    // there are no arguments, where indexing would be out of range.
    const QVariantMap all = properties(arguments.value(0).toString());
    if (isCall(call, "GetAll", "s"))
        return call.createReply(all);
    if (!isCall(call, "Get", "ss") && !isCall(call, "Set", "ssv"))
        return unknownMethod(call);

    const QString name = arguments[1].toString();
    if (!all.contains(name))
        return call.createErrorReply(QDBusError::UnknownProperty, "No such property");
    // `Get` must return a D-Bus variant, so the value is wrapped once more; `GetAll` needs no
    // wrapping, as its map holds variants already.
    if (call.member() == "Get")
        return call.createReply(QVariant::fromValue(QDBusVariant(all[name])));
    return answerSetCall(call, name, arguments[2].value<QDBusVariant>().variant());
}

QDBusMessage MPRISPlayer::answerSetCall(const QDBusMessage& call, const QString& name, const QVariant& value) {
    if (name != "Rate" && name != "Volume")
        return call.createErrorReply(QDBusError::PropertyReadOnly, "The property cannot be set");
    const double number = value.toDouble();
    // Only a D-Bus double is accepted; an integer 1 is refused although it would convert. NaN is
    // refused here, before the clamp and the range check.
    if (value.typeId() != QMetaType::Double || std::isnan(number))
        return call.createErrorReply(QDBusError::InvalidArgs, "The value is no number");

    if (name == "Volume") {
        // Below 0 means silence, and the player goes no louder than its sound was made.
        _yonder.requestVolume(PNClamp(number, 0, 1));
        return call.createReply();
    }
    // -60 and 60 pass, while 75 and either infinity are refused.
    if (!(std::fabs(number) <= fastestRate))
        return call.createErrorReply(QDBusError::InvalidArgs, "The rate is out of range");
    _yonder.sendCommand(YNCommand::ChangeRate, {.playbackRate = number});
    return call.createReply();
}

// In MPRIS a command that cannot be carried out has no effect, and is no error.
QDBusMessage MPRISPlayer::answerPlayerCall(const QDBusMessage& call) {
    const QVariantList arguments = call.arguments();
    const auto plain =
        std::ranges::find_if(plainMethods, [&](const auto& method) { return isCall(call, method.first, ""); });
    if (plain != std::end(plainMethods)) {
        _yonder.sendCommand(plain->second);
    } else if (isCall(call, "Seek", "x")) {
        // An offset of -5000000 becomes `SkipBackward` with an interval of -5: the sign is kept in
        // the interval as well as shown by the command. An offset of 0 counts as forward.
        const double offset = seconds(arguments[0]);
        _yonder.sendCommand(offset < 0 ? YNCommand::SkipBackward : YNCommand::SkipForward, {.skipInterval = offset});
    } else if (isCall(call, "SetPosition", "ox")) {
        // A caller may still be looking at the track before. Its path then differs from the
        // present one, and the call is ignored but answered as a success, as is a position outside
        // the track.
        if (arguments[0].value<QDBusObjectPath>().path() == trackPath() && isWithinTrack(arguments[1].toLongLong()))
            _yonder.sendCommand(YNCommand::SeekToPosition, {.playbackPosition = seconds(arguments[1])});
    } else if (isCall(call, "OpenUri", "s")) {
        // It names no schemes that it supports, so none is opened; the error spares the caller a wait for a new track.
        return call.createErrorReply(QDBusError::NotSupported, "This player opens no addresses");
    } else {
        return unknownMethod(call);
    }
    return call.createReply();
}
