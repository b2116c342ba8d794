// velkaro-screenshot OUT.png [RECORDING] [LOCATOR] [TAB]: replays a recording into the main
// window offscreen and saves a picture of a tab (3, the "Es" tab, unless given), for the
// documentation.
#include <iostream>

#include <QApplication>
#include <QDBusConnection>
#include <QTemporaryDir>
#include <QTimer>

#include "app/start.h"

namespace {

// Nobody is there to answer: messages go to the terminal, prompts count as cancelled.
class TerminalPresenter : public velkaro::MessagePresenter {
public:
    // Returns Ok whatever buttons the message offers, so the run does not wait for a click.
    velkaro::MessageAnswer ShowMessage(const velkaro::Message& message) override {
        std::cerr << "velkaro-screenshot: " << message.Text << "\n";
        return velkaro::MessageAnswer::Ok;
    }
    std::optional<std::string> AskText(const std::string& prompt, const std::string&,
                                       const std::string&) override {
        std::cerr << "velkaro-screenshot: unexpected prompt: " << prompt << "\n";
        return std::nullopt;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: velkaro-screenshot OUT.png [RECORDING] [LOCATOR] [TAB]\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString recording =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("examples/spots.txt");
    const std::string locator = argc > 3 ? argv[3] : "JO40AA";
    const int tab = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 3;

    QTemporaryDir home;
    velkaro::ProgramEnvironment environment = velkaro::BuiltInEnvironment();
    velkaro::PrepareProgramFolder(home.path().toStdString());
    const std::string settings = "[Version]\r\nVersion=" + environment.Defaults.ProgramVersion +
                                 "\r\n[Call]\r\nOwnCall=QX1ABC\r\n[Locator]\r\nOwnLocator=" + locator +
                                 "\r\n[AutoUpdateCheck]\r\nUpdateCheck=off\r\n";
    QFile file(home.filePath(QStringLiteral("velkaro.ini")));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(settings.data(), static_cast<qint64>(settings.size())) < 0)
        return 1;
    file.close();

    TerminalPresenter presenter;
    velkaro::ProgramHooks hooks;
    hooks.Presenter = &presenter;
    // A picture for the documentation: nothing on the desktop, no sound.
    hooks.NotificationBus = QDBusConnection(QStringLiteral("no bus"));
    hooks.PlayAlertSound = [] {};
    hooks.ChooseFile = [&recording](const velkaro::FileDialogRequest&) { return recording; };
    environment.Folder = home.path().toStdString();
    environment.OptionText = "/FILE";
    velkaro::Program program(environment, hooks);
    program.Start();

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (program.Replay().Running()) return;
        poll.stop();
        program.Window().Tabs().setCurrentIndex(tab);
        // Long enough for the alert bar and the clouds list, which follow the spots a little later.
        QTimer::singleShot(1000, &app, [&] {
            const bool saved = program.Window().grab().save(out);
            if (!saved) std::cerr << "velkaro-screenshot: cannot write " << out.toStdString() << "\n";
            QApplication::exit(saved ? 0 : 1);
        });
    });
    poll.start(50);
    return QApplication::exec();
}
