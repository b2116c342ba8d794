#include "ui/desktop_notifier.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace velkaro {

DesktopNotifier::DesktopNotifier(QDBusConnection bus) : bus_(std::move(bus)) {}

void DesktopNotifier::Notify(const QString& title, const QString& body) {
    if (!bus_.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    constexpr uint NewNotification = 0; // each alert stands on its own
    constexpr int ServersTimeout = -1;
    call << QStringLiteral("VELKARO") << NewNotification << QStringLiteral("velkaro") << title << body
         << QStringList()
         << QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)},
                        {QStringLiteral("desktop-entry"), QStringLiteral("velkaro")}}
         << ServersTimeout;
    if (bus_.send(call)) ++sent_;
}

} // namespace velkaro
