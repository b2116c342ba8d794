#pragma once

#include <string>

namespace velkaro {

inline constexpr char BrowserOpenError[] = "There was an error when trying to open the default browser";
inline constexpr char MailClientOpenError[] =
    "There was an error when trying to open the default email client";

// Opens an address with the system's default program for it: a web page in the browser,
// a "mailto:" address in the mail client.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when no program could be started for it.
    virtual bool OpenUrl(const std::string& url) = 0;
};

class DesktopUrlOpener : public UrlOpener {
public:
    bool OpenUrl(const std::string& url) override;
};

} // namespace velkaro
