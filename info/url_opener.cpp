/*
 * Opens addresses through the desktop's default handler.
 */
#include "info/url_opener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace velkaro {

bool DesktopUrlOpener::OpenUrl(const std::string& url) {
    // StrictMode rejects a malformed address instead of correcting it.
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

} // namespace velkaro
