#include "cli/map_program.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace velkaro {

namespace {

constexpr const char* MapPictureProgram = "velkaro-map-picture";

std::filesystem::path OwnFolder(const char* argv0) {
    std::error_code error;
    // Linux names the running program here; elsewhere argv[0] is the best guess.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = std::filesystem::absolute(argv0 ? argv0 : "", error);
    return self.parent_path();
}

} // namespace

int ExecMapPictureProgram(char** argv, std::ostream& err) {
    const std::filesystem::path folder = OwnFolder(argv[0]);
    const std::filesystem::path candidates[] = {
        folder / MapPictureProgram,
        (folder / VELKARO_LIBEXEC_FROM_BINDIR / MapPictureProgram).lexically_normal(),
    };
    err.flush();
    int error = ENOENT;
    for (const std::filesystem::path& candidate : candidates) {
        std::string path = candidate.string();
        std::vector<char*> args{path.data()};
        for (char** arg = argv + 1; *arg; ++arg)
            args.push_back(*arg);
        args.push_back(nullptr);
#ifdef _WIN32
        // Windows has no exec that keeps the process: the picture's program runs to its end.
        const intptr_t status = _spawnv(_P_WAIT, path.c_str(), args.data());
        if (status != -1) return static_cast<int>(status);
#else
        execv(path.c_str(), args.data());
#endif
        if (errno != ENOENT || error == ENOENT) error = errno;
    }
    err << "velkaro-analyse: cannot run " << MapPictureProgram
        << ", which draws the map: " << std::strerror(error) << "\n";
    return 1;
}

} // namespace velkaro
