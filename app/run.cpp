#include "app/run.h"

#include <iostream>

#include <QApplication>

#include "app/start.h"
#include "sources/termination_signals.h"

namespace velkaro {

int RunVelkaro(const std::vector<std::string>& arguments, ProgramEnvironment environment,
               ProgramHooks hooks) {
    // Queued, so that an end during start-up waits for the event loop.
    hooks.EndProgram = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
    StartResult started = StartVelkaro(arguments, std::move(environment), SystemFolderPlaces(),
                                       std::move(hooks), std::cout, std::cerr);
    if (!started.Started) return started.ExitCode;
    Program& program = *started.Started;
    if (program.Ended()) return 0;
    // The session ending stores the position as EXIT does; it is stored only once.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [&program] { program.SavePositionAndExit(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                     [&program] { program.SavePositionAndExit(); });
    const TerminationSignals terminationSignals([&program] { program.End(); });
    return QApplication::exec();
}

} // namespace velkaro
