#include <iostream>

#include <QApplication>
#include <QFileDialog>
#include <QNetworkProxyFactory>

#include "app/start.h"
#include "info/about_window_launcher.h"
#include "info/url_opener.h"
#include "ui/qt_message_presenter.h"

int main(int argc, char** argv) {
    // QApplication takes its own arguments (-platform, -style, ...) out of argv.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velkaro"));
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    velkaro::QtMessagePresenter presenter;
    velkaro::DesktopUrlOpener urls;
    velkaro::AboutWindowLauncher about(urls, presenter);
    velkaro::ProgramHooks hooks;
    hooks.Presenter = &presenter;
    hooks.Urls = &urls;
    hooks.About = &about;
    hooks.ChooseFile = [](const velkaro::FileDialogRequest& request) {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.Title, request.Folder,
                                            request.Filter);
    };
    // Queued, so that an end during start-up waits for the event loop.
    hooks.EndProgram = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    velkaro::StartResult started = velkaro::StartVelkaro(
        arguments, velkaro::BuiltInEnvironment(), velkaro::SystemFolderPlaces(), hooks, std::cout, std::cerr);
    if (!started.Started) return started.ExitCode;
    velkaro::Program& program = *started.Started;
    if (program.Ended()) return 0;
    // The session ending stores the position as EXIT does; it is stored only once.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&program] { program.SavePositionAndExit(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                     [&program] { program.SavePositionAndExit(); });
    return QApplication::exec();
}
