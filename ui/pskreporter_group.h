#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QGroupBox>

class QCheckBox;
class QLineEdit;

namespace velkaro {

// Responsible for the setup dialog's choice of the PSKreporter reception reports: whether they
// stand instead of a cluster, the broker's host and port, and the bands (PskBandChoices). It
// reports edits; checking and storing the choice is the program's business.
class PskReporterGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit PskReporterGroup(QWidget* parent = nullptr);

    bool UseChecked() const;
    void SetUseChecked(bool checked);
    // The host, without blanks around it.
    std::string Host() const;
    void SetHost(std::string_view host);
    // The port as typed: Save checks it.
    std::string PortText() const;
    void SetPortText(std::string_view port);
    // The ticked bands, in the order of PskBandChoices.
    std::vector<std::string> Bands() const;
    // Ticks these bands and no others.
    void SetBands(const std::vector<std::string>& bands);

    QCheckBox& UseBox() { return *useBox_; }
    QLineEdit& HostField() { return *hostField_; }
    QLineEdit& PortField() { return *portField_; }
    // The box of one of PskBandChoices.
    QCheckBox& BandBox(std::string_view band);

signals:
    // The user changed something in the group.
    void edited();

private:
    QCheckBox* useBox_;
    QLineEdit* hostField_;
    QLineEdit* portField_;
    std::vector<QCheckBox*> bandBoxes_; // one per PskBandChoices
};

} // namespace velkaro
