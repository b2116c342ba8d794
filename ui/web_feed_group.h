#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QGroupBox>

#include "sources/feed_presets.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace velkaro {

// Responsible for the setup dialog's choice of the web spot feed: one of the presets or an
// address of the user's own, and the seconds between refreshes. It reports edits; checking
// and storing the choice is the program's business.
class WebFeedGroup : public QGroupBox {
    Q_OBJECT
public:
    // The shortest interval the field offers: no feed allows less.
    static constexpr int MinRefreshSeconds = 10;

    explicit WebFeedGroup(QWidget* parent = nullptr);

    // The presets the list offers, then "Own address".
    void SetPresets(const std::vector<FeedPreset>& presets);
    // The address, without blanks around it.
    std::string Url() const;
    // Shows the address, and the preset it is, if any.
    void SetUrl(std::string_view url);
    int RefreshSeconds() const;
    void SetRefreshSeconds(int seconds);

    QComboBox& Choice() { return *choice_; }
    QLineEdit& UrlField() { return *urlField_; }
    QSpinBox& RefreshField() { return *refreshField_; }

signals:
    // The user changed the feed or the interval.
    void edited();

private:
    void PresetChosen(int index);
    void SelectPresetOf(const QString& url);

    QComboBox* choice_;
    QLineEdit* urlField_;
    QSpinBox* refreshField_;
    std::vector<QString> presetUrls_;
};

} // namespace velkaro
