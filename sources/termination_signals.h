#pragma once

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace velkaro {

// Responsible for ending the program cleanly when the process is asked to terminate
// (SIGTERM from a logout or kill, SIGINT from Ctrl+C, SIGHUP from a closed terminal): the
// signal handler only writes a byte into a socket pair, and the event loop then calls
// terminate. A second signal of the same kind ends the process at once. One instance at a
// time; nothing happens on systems without these signals.
class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void()> terminate);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::function<void()> terminate_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace velkaro
