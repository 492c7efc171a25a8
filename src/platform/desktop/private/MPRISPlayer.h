#pragma once

#include "platform/desktop/YNYonder.h"

#include <QDBusVirtualObject>
#include <QVariantMap>

/// Shows a `YNYonder` on the session bus, as "org.mpris.MediaPlayer2.<program>.instance<process>".
///
/// It goes by the names that the host gave the service or its Qt application. Its volume is that of the player that
/// holds the now-playing slot, which that player sets and follows.
///
/// It lives on the main thread, where Qt delivers its calls. It has a connection of its own, so that a Qt host's use
/// of the bus cannot collide with it, and leaves whatever may wait to the bus queue.
class MPRISPlayer final : public QDBusVirtualObject {
public:
    explicit MPRISPlayer(YNYonder& yonder);

    /// Takes or gives up the name, and signals what is new since the last call.
    void announceChanges();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& call, const QDBusConnection& connection) override;

private:
    void setOwnsName(bool ownsName);
    void followTrack();
    void announceProperties();
    void announceSeek();

    QVariantMap properties(const QString& interface) const;
    QVariantMap playerProperties() const;
    QVariantMap metadata() const;
    QString trackPath() const;
    /// In microseconds, as the desktop counts.
    bool isWithinTrack(qlonglong position) const;

    QDBusMessage answer(const QDBusMessage& call);
    QDBusMessage answerPropertiesCall(const QDBusMessage& call);
    QDBusMessage answerSetCall(const QDBusMessage& call, const QString& name, const QVariant& value);
    QDBusMessage answerPlayerCall(const QDBusMessage& call);

    YNYonder& _yonder;

    // What the desktop was last told.
    bool _ownsName = false;
    QVariantMap _properties;
    struct Track {
        std::optional<std::string> title;
        std::optional<std::string> artist;
        unsigned number = 0;
    } _track;
    struct Playhead {
        double position = 0;
        double rate = 0;
        double time = 0;
        /// That of the announcement before.
        double formerRate = 0;
    } _playhead;
};
