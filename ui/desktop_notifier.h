#pragma once

#include <QDBusConnection>
#include <QString>

namespace velkaro {

// Responsible for desktop notifications through the freedesktop notification service on the
// session bus. Without a bus, or without the service on it, nothing is shown and nothing fails:
// the alert bar still tells.
class DesktopNotifier {
public:
    static constexpr const char* Service = "org.freedesktop.Notifications";
    static constexpr const char* Path = "/org/freedesktop/Notifications";
    static constexpr const char* Interface = "org.freedesktop.Notifications";

    // The user's session bus unless another is given (the tests start one of their own).
    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus());

    // Sends the notification without waiting for the service's answer.
    void Notify(const QString& title, const QString& body);
    // Notifications handed to the bus so far.
    int Sent() const { return sent_; }

private:
    QDBusConnection bus_;
    int sent_ = 0;
};

} // namespace velkaro
