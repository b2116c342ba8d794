#include <iostream>

#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QNetworkProxyFactory>

#include "app/run.h"
#include "app/start.h"
#include "info/about_window_launcher.h"
#include "info/url_opener.h"
#include "ui/qt_message_presenter.h"

int main(int argc, char** argv) {
    // --help, --version and usage errors are answered before any window system is touched.
    if (const auto answered = velkaro::AnswerCommandLine({argv + 1, argv + argc}, velkaro::BuiltInEnvironment(),
                                                         std::cout, std::cerr))
        return *answered;
    // QApplication takes its own arguments (-platform, -style, ...) out of argv.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velkaro"));
    // The menu entry velkaro.desktop and its icon belong to these windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("velkaro"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velkaro/velkaro-256.png")));
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    velkaro::QtMessagePresenter presenter;
    velkaro::DesktopUrlOpener urls;
    velkaro::AboutWindowLauncher about(urls, presenter);
    velkaro::ProgramHooks hooks;
    hooks.Presenter = &presenter;
    hooks.Urls = &urls;
    hooks.OpenAbout = [&about](QWidget& mainWindow) { about.OpenAboutWindow(mainWindow); };
    hooks.ChooseFile = [](const velkaro::FileDialogRequest& request) {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.Title, request.Folder,
                                            request.Filter);
    };
    return velkaro::RunVelkaro({argv + 1, argv + argc}, velkaro::BuiltInEnvironment(), std::move(hooks));
}
