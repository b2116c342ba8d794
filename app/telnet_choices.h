#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "sources/cluster_list.h"
#include "sources/telnet_settings.h"
#include "ui/setup_dialog.h"

// What the settings say about the telnet connection: the node, the nodes to fail over to, how
// the connection is kept, and what may stand in the cluster list.
namespace velkaro {

inline constexpr int MinKeepAliveMinutes = 1;
inline constexpr int MaxKeepAliveMinutes = 60;

TelnetSettings NodeOf(const Settings& settings);

// The stored texts as options; a text that is no usable value gives the default.
TelnetOptions TelnetOptionsOf(const Settings& settings);
// The quiet minutes before the node is asked for its prompt.
int KeepAliveMinutesOf(const Settings& settings);
bool FailoverOn(const Settings& settings);
bool GapFillOn(const Settings& settings);

// The settings as the setup dialog shows them.
TelnetDialogValues TelnetDialogValuesOf(const Settings& settings);

// The lines of a ";"-separated text, trimmed, empty ones left out.
std::vector<std::string> SplitCommands(std::string_view text);

// The nodes to try: the chosen one first; with failover on, then the other nodes of the
// cluster list in their order from the chosen one on, round the list. An entry for the chosen
// node's own host and port, or with no usable port, is left out.
std::vector<TelnetSettings> NodesToTry(const TelnetSettings& chosen,
                                       const std::vector<ClusterListEntry>& list, bool failover);

// Why a node cannot stand in the cluster list as given, in plain words; nothing when it can.
std::optional<std::string> ClusterEntryProblem(std::string_view name, std::string_view host,
                                               std::string_view port);

} // namespace velkaro
