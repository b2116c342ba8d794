// A cluster list file from outside, read from disk as the setup dialog reads it, and every
// entry chosen as a click on its row chooses it.
//
// Input: the file's bytes.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "analysis/text.h"
#include "sources/cluster_list.h"
#include "support/fuzz_check.h"
#include "tests/support/json_check.h"

namespace velkaro {
namespace {

using fuzz::Check;

// The file, written anew in its own layout.
std::string ListText(const std::vector<ClusterListEntry>& entries) {
    // The key is left out, since it is the entry's number in the file and comes back from the
    // order. Port stands last: it alone is not checked for a separator.
    std::string text = "Telnet DX Clusters\r\n";
    for (const ClusterListEntry& entry : entries)
        text += entry.Name + "|" + entry.Host + "|" + entry.Port + "\r\n";
    return text;
}

void CheckEntries(const std::vector<ClusterListEntry>& entries) {
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const ClusterListEntry& entry = entries[k];
        Check(entry.Key == "---" + std::to_string(k + 1), "entries are numbered from 1 in file order",
              entry.Key);
        for (const std::string* field : {&entry.Name, &entry.Host, &entry.Port}) {
            Check(field->find("\r\n") == std::string::npos, "no field holds a line end", *field);
            Check(testsupport::IsWellFormedUtf8(*field), "every field is UTF-8", *field);
        }
        Check(entry.Name.find('|') == std::string::npos && entry.Host.find('|') == std::string::npos,
              "name and host hold no separator", entry.Name + "|" + entry.Host);

        const auto index = MatchingClusterIndex(entries, entry.Name);
        Check(index && *index >= k + 1 && entries[*index - 1].Name == entry.Name,
              "a name is found at its last entry", entry.Name);
        for (std::size_t later = *index; later < entries.size(); ++later)
            Check(entries[later].Name != entry.Name, "no later entry has the name found", entry.Name);

        const ClusterChoice choice = ChooseCluster(entry.Name, entry.Host, entry.Port);
        const std::string fields = entry.Name + "," + entry.Host + "," + entry.Port;
        const std::string chosen = choice.NodeName + "," + choice.Host + "," + choice.Port;
        Check(fields.starts_with(chosen), "a chosen cluster is its row's fields, moved along at commas",
              chosen);
        Check(choice.NodeName.find(',') == std::string::npos && choice.Host.find(',') == std::string::npos &&
                  choice.Port.find(',') == std::string::npos,
              "no chosen value holds a comma", chosen);
        if (std::count(fields.begin(), fields.end(), ',') == 2)
            Check(chosen == fields, "a row without commas is chosen as it stands", chosen);
    }
}

} // namespace
} // namespace velkaro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace velkaro;
    static const std::filesystem::path file = [] {
        const char* folder = std::getenv("TMPDIR");
        return std::filesystem::path(folder ? folder : "/tmp") /
               ("velkaro-fuzz-" + std::to_string(getpid()) + "-" + ClusterListFileName);
    }();
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(data.data(), static_cast<std::streamsize>(size));

    const auto entries = ReadClusterListFile(file);
    Check(entries.has_value(), "a file that is there is read");
    Check(*entries == ParseClusterList(DecodeBytes(data)), "the file reads as its decoded text");
    CheckEntries(*entries);
    Check(ParseClusterList(ListText(*entries)) == *entries, "a list written anew reads back the same");
    return 0;
}
