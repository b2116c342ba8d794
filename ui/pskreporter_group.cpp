#include "ui/pskreporter_group.h"

#include <algorithm>
#include <stdexcept>

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "sources/pskreporter_options.h"
#include "ui/widget_look.h"

namespace velkaro {

namespace {

// Room for the public broker's name, and for a port, in characters.
constexpr int HostChars = 32;
constexpr int PortChars = 7;

} // namespace

PskReporterGroup::PskReporterGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("PSKreporter (MQTT)"), parent),
      useBox_(new QCheckBox(QStringLiteral("&Use the reception reports instead of a cluster"))),
      hostField_(new QLineEdit), portField_(new QLineEdit) {
    setObjectName(QStringLiteral("pskReporterGroup"));
    useBox_->setObjectName(QStringLiteral("pskReporterUseBox"));
    hostField_->setObjectName(QStringLiteral("pskReporterHostField"));
    portField_->setObjectName(QStringLiteral("pskReporterPortField"));
    hostField_->setMinimumWidth(hostField_->fontMetrics().averageCharWidth() * HostChars);
    portField_->setMaximumWidth(portField_->fontMetrics().averageCharWidth() * (PortChars + 2));

    auto* broker = new QHBoxLayout;
    broker->addWidget(hostField_, 1);
    broker->addWidget(portField_);
    auto* bands = new QHBoxLayout;
    for (const std::string& band : PskBandChoices) {
        auto* box = new QCheckBox(QString::fromStdString(band));
        box->setObjectName(QStringLiteral("pskReporterBand") + QString::fromStdString(band));
        bands->addWidget(box);
        bandBoxes_.push_back(box);
        connect(box, &QCheckBox::clicked, this, &PskReporterGroup::edited);
    }
    bands->addStretch(1);

    auto* layout = new QFormLayout(this);
    layout->addRow(useBox_);
    auto* brokerLabel = new QLabel(QStringLiteral("&Broker, port"));
    brokerLabel->setBuddy(hostField_);
    layout->addRow(brokerLabel, broker);
    layout->addRow(QStringLiteral("Bands"), bands);

    connect(useBox_, &QCheckBox::clicked, this, &PskReporterGroup::edited);
    connect(hostField_, &QLineEdit::textEdited, this, &PskReporterGroup::edited);
    connect(portField_, &QLineEdit::textEdited, this, &PskReporterGroup::edited);
}

bool PskReporterGroup::UseChecked() const {
    return useBox_->isChecked();
}

void PskReporterGroup::SetUseChecked(bool checked) {
    useBox_->setChecked(checked);
}

std::string PskReporterGroup::Host() const {
    return hostField_->text().trimmed().toStdString();
}

void PskReporterGroup::SetHost(std::string_view host) {
    hostField_->setText(ToDisplayText(host));
}

std::string PskReporterGroup::PortText() const {
    return portField_->text().toStdString();
}

void PskReporterGroup::SetPortText(std::string_view port) {
    portField_->setText(ToDisplayText(port));
}

std::vector<std::string> PskReporterGroup::Bands() const {
    std::vector<std::string> bands;
    for (std::size_t i = 0; i < PskBandChoices.size(); ++i)
        if (bandBoxes_[i]->isChecked()) bands.push_back(PskBandChoices[i]);
    return bands;
}

void PskReporterGroup::SetBands(const std::vector<std::string>& bands) {
    for (std::size_t i = 0; i < PskBandChoices.size(); ++i)
        bandBoxes_[i]->setChecked(std::find(bands.begin(), bands.end(), PskBandChoices[i]) != bands.end());
}

QCheckBox& PskReporterGroup::BandBox(std::string_view band) {
    for (std::size_t i = 0; i < PskBandChoices.size(); ++i)
        if (PskBandChoices[i] == band) return *bandBoxes_[i];
    throw std::out_of_range("no box for the band " + std::string(band));
}

} // namespace velkaro
