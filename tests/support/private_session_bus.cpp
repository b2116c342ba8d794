#include "tests/support/private_session_bus.h"

#include <QDBusConnectionInterface>

#include "tests/support/event_guard.h"

namespace velkaro::testing {

PrivateSessionBus::PrivateSessionBus() {
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments(
        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start();
    if (!daemon_.waitForStarted(EventGuardMs)) return;
    // The daemon prints its address once it listens.
    while (daemon_.state() == QProcess::Running && !daemon_.canReadLine())
        daemon_.waitForReadyRead(EventGuardMs);
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus() {
    for (const QString& name :
         {QStringLiteral("velkaro-test-program"), QStringLiteral("velkaro-test-listener")})
        QDBusConnection::disconnectFromBus(name);
    daemon_.terminate();
    if (!daemon_.waitForFinished(EventGuardMs)) daemon_.kill();
}

QDBusConnection PrivateSessionBus::Connect(const QString& name) const {
    return QDBusConnection::connectToBus(address_, name);
}

NotificationListener::NotificationListener(QDBusConnection bus) : bus_(std::move(bus)) {
    listening_ = bus_.isConnected() &&
                 bus_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                     QDBusConnection::ExportScriptableSlots) &&
                 bus_.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

NotificationListener::~NotificationListener() {
    bus_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    bus_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
}

uint NotificationListener::Notify(const QString& app, uint, const QString&, const QString& summary,
                                  const QString& body, const QStringList&, const QVariantMap&, int) {
    received_.push_back({app, summary, body});
    return static_cast<uint>(received_.size());
}

} // namespace velkaro::testing
