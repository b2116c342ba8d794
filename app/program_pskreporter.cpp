#include "app/program.h"

#include <algorithm>

#include "app/status_line.h"
#include "sources/pskreporter_options.h"

// The PSKreporter reception reports: their connection, status line and setup group.
namespace velkaro {

namespace {

constexpr char HostRefused[] = "The host of the PSKreporter broker is not correct !";
constexpr char PortRefused[] = "The port of the PSKreporter broker must be a number from 1 to 65535 !";
constexpr char NoBandChosen[] = "Tick at least one band for the PSKreporter reports !";

// As the other settings of Save: a default the file does not name stays unnamed.
std::string Chosen(const std::string& stored, const std::string& chosen, const std::string& byDefault) {
    return stored.empty() && chosen == byDefault ? std::string() : chosen;
}

bool IsPlainHost(const std::string& host) {
    return !host.empty() && std::none_of(host.begin(), host.end(),
                                         [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace

void Program::ConnectPskReporter() {
    // The live path of every source: the tabs, MUF and FOT, and what observes it.
    QObject::connect(&pskClient_, &PskReporterClient::spotLineReady, &window_,
                     [this](const std::string& line, const QDateTime&) { ShowLiveSpot(line); });
    QObject::connect(&pskKeeper_, &PskReporterKeeper::statusChanged, &window_,
                     [this](const PskReporterStatus&) { ShowPskReporterStatus(); });
    // The box waits for the client's signal to be over: while it is open the event loop runs.
    QObject::connect(
        &pskKeeper_, &PskReporterKeeper::connectionFailed, &window_,
        [this](const QString& reason) { ShowPskReporterFailure(reason); }, Qt::QueuedConnection);
}

PskReporterFeed Program::PskReporterFeedOf() const {
    PskReporterFeed feed;
    if (IsPlainHost(settings_.PskReporterHost)) feed.Host = settings_.PskReporterHost;
    feed.Port = ParseBrokerPort(settings_.PskReporterPort).value_or(DefaultPskReporterPort);
    feed.Bands = ParsePskBands(settings_.PskReporterBands).value_or(DefaultPskReporterBands);
    return feed;
}

void Program::StartPskReporter() {
    // The tabs start afresh, so the pairs shown before are shown again.
    pskClient_.ForgetShownPairs();
    pskKeeper_.Connect(PskReporterFeedOf());
}

void Program::ShowPskReporterStatus() {
    // A connection closed on the way to another source has nothing more to say there.
    if (mode_ != SourceMode::PskReporter) return;
    const StatusLook look = PskReporterStatusLook(pskKeeper_.Status());
    if (!look.Text.empty()) window_.ShowStatus(look.Text, look.Background);
}

void Program::ShowPskReporterFailure(const QString& reason) {
    const PskReporterStatus& status = pskKeeper_.Status();
    if (mode_ != SourceMode::PskReporter || status.Now == PskReporterStatus::Phase::Closed) return;
    presenter_.ShowMessage({PskReporterFailureText(status, reason.toStdString()), ConnectionFailureTitle,
                            MessageIcon::Information, MessageButtons::Ok});
}

void Program::ShowPskReporterSettings() {
    const PskReporterFeed feed = PskReporterFeedOf();
    PskReporterGroup& group = setup_.PskReporter();
    group.SetUseChecked(PskReporterOn(settings_.PskReporterUse));
    group.SetHost(feed.Host);
    group.SetPortText(std::to_string(feed.Port));
    group.SetBands(feed.Bands);
}

std::optional<Program::PskReporterChoice> Program::CheckedPskReporterChoice() {
    const PskReporterGroup& group = setup_.PskReporter();
    const auto refuse = [this](const char* text) {
        presenter_.ShowMessage(Message{text, "", MessageIcon::Exclamation, MessageButtons::Ok});
        return std::nullopt;
    };
    const std::string host = group.Host();
    if (!IsPlainHost(host)) return refuse(HostRefused);
    const std::optional<int> port = ParseBrokerPort(group.PortText());
    if (!port) return refuse(PortRefused);
    const std::vector<std::string> bands = group.Bands();
    if (bands.empty()) return refuse(NoBandChosen);
    return PskReporterChoice{
        Chosen(settings_.PskReporterUse, group.UseChecked() ? "on" : "off", "off"),
        Chosen(settings_.PskReporterHost, host, DefaultPskReporterHost),
        Chosen(settings_.PskReporterPort, std::to_string(*port), std::to_string(DefaultPskReporterPort)),
        Chosen(settings_.PskReporterBands, JoinPskBands(bands), JoinPskBands(DefaultPskReporterBands)),
    };
}

} // namespace velkaro
