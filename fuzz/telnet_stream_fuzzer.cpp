// A byte stream from a cluster node through the chunk processing: whole, byte by byte, and
// cut at positions the fuzzer chooses. With an invalid own locator the next chunk of the cut
// stream arrives while the message about the locator is open, as it does from a modal box's
// own event loop.
//
// Input: the stream, then 2n bytes of cut positions, then one byte: the number of cuts n in
// its high five bits, whether the own locator is invalid in its lowest.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/text.h"
#include "display/line_preparation.h"
#include "sources/node_text.h"
#include "sources/spot_line_realignment.h"
#include "support/fuzz_check.h"
#include "tests/support/live_display.h"
#include "tests/support/spot_log_text.h"

namespace velkaro {
namespace {

using fuzz::Check;
using testing::LivePath;

struct Input {
    std::string Stream;
    std::vector<std::size_t> Cuts; // sorted byte positions in the stream
    bool OwnLocatorInvalid = false;
};

Input ReadInput(const std::uint8_t* bytes, std::size_t size) {
    Input input;
    if (size == 0) return input;
    const std::uint8_t flags = bytes[--size];
    input.OwnLocatorInvalid = (flags & 1) != 0;
    const std::size_t cutCount = std::min<std::size_t>(flags >> 3, size / 2);
    const std::uint8_t* positions = bytes + size - 2 * cutCount;
    input.Stream.assign(reinterpret_cast<const char*>(bytes), size - 2 * cutCount);
    for (std::size_t k = 0; k < cutCount; ++k) {
        const std::size_t position = positions[2 * k] << 8 | positions[2 * k + 1];
        input.Cuts.push_back(position % (input.Stream.size() + 1));
    }
    std::sort(input.Cuts.begin(), input.Cuts.end());
    return input;
}

std::vector<std::string_view> CutAt(std::string_view stream, const std::vector<std::size_t>& cuts) {
    std::vector<std::string_view> chunks;
    std::size_t start = 0;
    for (std::size_t cut : cuts) {
        chunks.push_back(stream.substr(start, cut - start));
        start = cut;
    }
    chunks.push_back(stream.substr(start));
    return chunks;
}

// The pieces of the stream up to and with each LF, and the rest at the end.
std::vector<std::string_view> LinesOf(std::string_view stream) {
    std::vector<std::string_view> lines;
    while (!stream.empty()) {
        const auto end = stream.find('\n');
        const std::size_t length = end == std::string_view::npos ? stream.size() : end + 1;
        lines.push_back(stream.substr(0, length));
        stream.remove_prefix(length);
    }
    return lines;
}

// The spot lines of the stream as a reader of the whole of it finds them: without bell
// pairs, cut into the node's columns by their bytes.
std::vector<std::string> SpotLinesOf(std::string_view stream) {
    std::vector<std::string> spots;
    for (const std::string_view bytes : LinesOf(stream)) {
        const std::string withoutBells = RemoveBellPairs(bytes);
        if (!std::string_view(withoutBells).starts_with(SpotPrefix)) continue;
        const std::string line = RealignSpotLine(withoutBells);
        if (IsTelnetSpotLine(line)) spots.push_back(line);
    }
    return spots;
}

// An answered login request ends its line where the chunk ended, so a stream in which a
// line begins with one is handled by where it was cut. Without such a line, how it was cut
// changes nothing.
bool AsksForLoginPartway(std::string_view stream) {
    for (const std::string_view line : LinesOf(stream))
        for (std::size_t length = 1; length <= line.size(); ++length)
            if (AsksForLogin(DecodeBytes(RemoveBellPairs(line.substr(0, length))))) return true;
    return false;
}

// Every spot of the first list in the second, in the same order.
bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    std::size_t next = 0;
    for (const std::string& line : whole)
        if (next < part.size() && line == part[next]) ++next;
    return next == part.size();
}

struct Outcome {
    std::vector<std::string> Spots;
    std::vector<std::string> Prompts;
    int Logins;
    std::vector<std::vector<std::vector<Piece>>> Tabs; // every tab's lines as runs of one colour
    std::int64_t SpotCount;
    int LocatorMessages;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome Feed(const std::vector<std::string_view>& chunks, bool ownLocatorInvalid, bool reenter) {
    LivePath path;
    if (ownLocatorInvalid) path.Analyser.SetOwnLocator("JS58KH");
    std::size_t next = 0;
    if (reenter) {
        path.WhileLocatorMessage = [&] {
            if (next < chunks.size()) path.Processor.ProcessTelnetChunk(chunks[next++]);
        };
    }
    while (next < chunks.size())
        path.Processor.ProcessTelnetChunk(chunks[next++]);
    path.Processor.EndOfStream();

    Outcome outcome{path.Spots, path.Prompts, path.Logins, {}, path.Live.SpotCount(), path.LocatorMessages};
    for (int tab = 0; tab < TabCount; ++tab) {
        std::vector<std::vector<Piece>> lines;
        for (std::size_t row = 0; row < path.Log.LineCount(tab); ++row)
            lines.push_back(testing::Runs(path.Log.Line(tab, row)));
        outcome.Tabs.push_back(std::move(lines));
    }
    return outcome;
}

} // namespace
} // namespace velkaro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace velkaro;
    const Input input = ReadInput(bytes, size);
    const std::string_view stream = input.Stream;

    const Outcome whole = Feed({stream}, input.OwnLocatorInvalid, false);
    Check(whole.Spots == SpotLinesOf(stream), "every spot line is handed on once, whole, in order", stream);
    Check(whole.SpotCount == static_cast<std::int64_t>(whole.Spots.size()), "every spot handed on is shown",
          stream);

    std::vector<std::string_view> singleBytes;
    for (std::size_t i = 0; i < stream.size(); ++i)
        singleBytes.push_back(stream.substr(i, 1));
    const Outcome byteByByte = Feed(singleBytes, input.OwnLocatorInvalid, false);
    const Outcome cut = Feed(CutAt(stream, input.Cuts), input.OwnLocatorInvalid, input.OwnLocatorInvalid);
    if (AsksForLoginPartway(stream)) {
        // A line split at an answered request may make a spot of its rest; none is lost.
        Check(IsSubsequence(whole.Spots, byteByByte.Spots), "no spot is lost however the stream is cut",
              stream);
        Check(IsSubsequence(whole.Spots, cut.Spots), "no spot is lost however the stream is cut", stream);
        return 0;
    }
    Check(byteByByte == whole, "a stream given byte by byte is handled as the whole of it", stream);
    Check(cut == whole, "a stream cut anywhere is handled as the whole of it, also while a message is open",
          stream);
    return 0;
}
