#include "ui/web_feed_group.h"

#include <algorithm>

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "config/settings.h"
#include "ui/widget_look.h"

namespace velkaro {

namespace {

const QString OwnAddress = QStringLiteral("Own address");
// Room for a preset's address in characters.
constexpr int UrlChars = 48;

} // namespace

WebFeedGroup::WebFeedGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("Web spot feed"), parent), choice_(new QComboBox), urlField_(new QLineEdit),
      refreshField_(new QSpinBox) {
    setObjectName(QStringLiteral("webFeedGroup"));
    choice_->setObjectName(QStringLiteral("feedChoice"));
    urlField_->setObjectName(QStringLiteral("feedUrlField"));
    refreshField_->setObjectName(QStringLiteral("refreshField"));
    urlField_->setMinimumWidth(urlField_->fontMetrics().averageCharWidth() * UrlChars);
    refreshField_->setRange(MinRefreshSeconds, MaxWebRefreshSeconds);
    refreshField_->setSuffix(QStringLiteral(" s"));
    SetPresets({});

    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&Feed"), choice_);
    layout->addRow(QStringLiteral("A&ddress"), urlField_);
    layout->addRow(QStringLiteral("&Refresh every"), refreshField_);

    connect(choice_, &QComboBox::activated, this, [this](int index) {
        PresetChosen(index);
        emit edited();
    });
    connect(urlField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        SelectPresetOf(text.trimmed());
        emit edited();
    });
    connect(refreshField_, &QSpinBox::valueChanged, this, &WebFeedGroup::edited);
}

void WebFeedGroup::SetPresets(const std::vector<FeedPreset>& presets) {
    const QString url = urlField_->text();
    const QSignalBlocker blocker(choice_);
    choice_->clear();
    presetUrls_.clear();
    for (const FeedPreset& preset : presets) {
        choice_->addItem(ToDisplayText(preset.Name));
        presetUrls_.push_back(QString::fromStdString(preset.Url));
    }
    choice_->addItem(OwnAddress);
    SelectPresetOf(url.trimmed());
}

std::string WebFeedGroup::Url() const {
    return urlField_->text().trimmed().toStdString();
}

void WebFeedGroup::SetUrl(std::string_view url) {
    urlField_->setText(ToDisplayText(url));
    SelectPresetOf(urlField_->text().trimmed());
}

int WebFeedGroup::RefreshSeconds() const {
    return refreshField_->value();
}

void WebFeedGroup::SetRefreshSeconds(int seconds) {
    const QSignalBlocker blocker(refreshField_);
    refreshField_->setValue(seconds);
}

void WebFeedGroup::PresetChosen(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < presetUrls_.size()) {
        urlField_->setText(presetUrls_[static_cast<std::size_t>(index)]);
        return;
    }
    // An address of one's own is typed: the field keeps what it holds until then.
    urlField_->setFocus();
    urlField_->selectAll();
}

void WebFeedGroup::SelectPresetOf(const QString& url) {
    const auto found = std::find(presetUrls_.begin(), presetUrls_.end(), url);
    const QSignalBlocker blocker(choice_);
    choice_->setCurrentIndex(static_cast<int>(found - presetUrls_.begin()));
}

} // namespace velkaro
