#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace velkaro::testing {

// Responsible for a D-Bus session bus of the test's own: Debian's dbus-daemon started with the
// session configuration, stopped with the object. Nothing of the user's desktop is touched.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool Running() const { return !address_.isEmpty(); }
    const QString& Address() const { return address_; }
    // A connection to the bus under a name of its own.
    QDBusConnection Connect(const QString& name) const;

private:
    QProcess daemon_;
    QString address_;
};

// A notification server on the bus, as a desktop has one: it takes the org.freedesktop
// Notifications name and keeps what it is asked to show.
class NotificationListener : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        QString App;
        QString Summary;
        QString Body;
    };

    // False from Listening() when the name or the object cannot be had.
    explicit NotificationListener(QDBusConnection bus);
    ~NotificationListener() override;
    bool Listening() const { return listening_; }
    const std::vector<Shown>& Received() const { return received_; }

public slots:
    Q_SCRIPTABLE uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                             const QString& body, const QStringList& actions, const QVariantMap& hints,
                             int timeout);

private:
    QDBusConnection bus_;
    bool listening_ = false;
    std::vector<Shown> received_;
};

} // namespace velkaro::testing
