#include "map/coastline_files.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>

namespace velkaro {

namespace {

// The shipped files are well under 1 MB; anything far larger is not one of them.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

// Nothing when the file is missing, unreadable, too large or holds no polyline.
std::optional<std::vector<GeoPolyline>> ReadDataFile(const char* name) {
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                QString("%1/%2").arg(CoastDataFolder, name));
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes) return std::nullopt;
    const QByteArray bytes = file.read(MaxFileBytes);
    PntContents contents =
        ReadPntPolylines(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (contents.Polylines.empty()) return std::nullopt;
    return std::move(contents.Polylines);
}

} // namespace

LoadedCoast LoadCoastlines() {
    LoadedCoast loaded;
    QStringList missing;
    for (const char* name : {"PCOAST.PNT", "PISLAND.PNT"}) {
        if (auto lines = ReadDataFile(name))
            loaded.Data.Land.insert(loaded.Data.Land.end(), lines->begin(), lines->end());
        else
            missing << name;
    }
    if (auto lakes = ReadDataFile("PLAKE.PNT"))
        loaded.Data.Lakes = std::move(*lakes);
    else
        missing << "PLAKE.PNT";
    if (!missing.isEmpty())
        loaded.Notice = QString("Map without %1: install marble-qt-data for the coastlines (%2)")
                            .arg(missing.join(", "), CoastDataFolder)
                            .toStdString();
    return loaded;
}

} // namespace velkaro
