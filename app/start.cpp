#include "app/start.h"

#include <system_error>

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include "config/built_in_values.h"
#include "config/program_folder.h"
#include "sources/cluster_list.h"
#include "sources/feed_presets.h"

namespace velkaro {

namespace {

const QString ShippedClusterList = QStringLiteral(":/velkaro/TelnetDXCluster.txt");

std::filesystem::path PathOf(const QString& text) {
    return std::filesystem::path(text.toStdString());
}

} // namespace

ProgramEnvironment BuiltInEnvironment() {
    ProgramEnvironment environment;
    environment.Defaults = BuiltInSettingsDefaults();
    environment.Presets = BuiltInPresetNodes();
    environment.DefaultFeedUrl = DefaultFeedUrl();
    environment.FeedPresets = FeedPresets();
    environment.UpdatePage = BuiltInUpdatePage();
    return environment;
}

FolderPlaces SystemFolderPlaces() {
    FolderPlaces places;
    const QByteArray home = qgetenv("VELKARO_HOME");
    if (!home.isEmpty()) places.HomeVariable = home.toStdString();
    places.ExecutableFolder = PathOf(QCoreApplication::applicationDirPath());
    places.UserConfigFolder = PathOf(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    places.UserDataFolder =
        PathOf(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) / "velkaro";
    return places;
}

void PrepareProgramFolder(const std::filesystem::path& folder) {
    // The overloads that take an error code do not throw for file system errors, so an unusable
    // folder does not stop the start here.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path list = folder / ClusterListFileName;
    // A list that is already there is kept, with whatever the user has changed in it.
    if (std::filesystem::exists(list, error)) return;
    // A folder that takes no files shows an empty list; the settings report the folder.
    const QString target = QString::fromStdString(list.string());
    // Files in Qt's resources are read-only and a copy takes over their permissions; without this
    // the user could not edit the list.
    if (QFile::copy(ShippedClusterList, target))
        QFile::setPermissions(target,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments, const ProgramEnvironment& environment,
                                     std::ostream& out, std::ostream& err) {
    const CommandLine line = ParseCommandLine(arguments);
    if (line.Error) {
        err << "velkaro: " << *line.Error << "\n\n" << CommandLineHelp(environment.Presets);
        return 2;
    }
    if (line.Help) {
        out << CommandLineHelp(environment.Presets);
        return 0;
    }
    if (line.Version) {
        out << VersionText(environment.Defaults.ProgramVersion);
        return 0;
    }
    return std::nullopt;
}

StartResult StartVelkaro(const std::vector<std::string>& arguments, ProgramEnvironment environment,
                         const FolderPlaces& places, ProgramHooks hooks, std::ostream& out,
                         std::ostream& err) {
    if (const auto answered = AnswerCommandLine(arguments, environment, out, err)) return {nullptr, *answered};
    const CommandLine line = ParseCommandLine(arguments);
    const ProgramFolderCandidates candidates{line.Home, places.HomeVariable, places.ExecutableFolder,
                                            places.UserConfigFolder, places.UserDataFolder};
    environment.Folder = ChooseProgramFolder(candidates);
    environment.SpotsFolder = ChooseSpotsFolder(candidates);
    environment.OptionText = line.OptionText;
    PrepareProgramFolder(environment.Folder);
    auto program = std::make_unique<Program>(std::move(environment), std::move(hooks));
    program->Start();
    return {std::move(program), 0};
}

} // namespace velkaro
