#include "display/line_preparation.h"

#include <algorithm>
#include <array>

#include "analysis/text.h"

namespace velkaro {

namespace {

struct Entity {
    std::string_view Encoded;
    std::string_view Decoded;
};

constexpr std::array<Entity, 5> WebEntities = {{
    {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"\u00B0", ""},
}};

// While the first occurrence of the entity starts at a character position up to limit, that
// occurrence is replaced. The text is built from the front, so a long run of entities that
// keeps moving up into the columns costs its length once, not once per entity.
std::string DecodeEntity(std::string_view text, const Entity& entity, std::size_t limit) {
    const std::string_view encoded = entity.Encoded;
    std::string done; // the text before the cursor: no occurrence starts in it but near its end
    done.reserve(text.size());
    std::size_t doneChars = 0;
    std::string_view rest = text;
    for (;;) {
        // A replacement can complete an occurrence that starts a little before the cursor.
        const std::size_t back = std::min(done.size(), 2 * encoded.size());
        std::string seam = done.substr(done.size() - back);
        seam.append(rest.substr(0, encoded.size() - 1));
        std::size_t start; // where the first occurrence starts in done + rest
        std::size_t position;
        if (const auto inSeam = seam.find(encoded); inSeam != std::string::npos && inSeam < back) {
            start = done.size() - back + inSeam;
            position = doneChars - CharCount(std::string_view(done).substr(start)) + 1;
        } else {
            const auto inRest = rest.find(encoded);
            if (inRest == std::string_view::npos)
                break;
            start = done.size() + inRest;
            position = doneChars + CharCount(rest.substr(0, inRest)) + 1;
        }
        if (position > limit)
            break;
        if (start > done.size()) {
            const std::string_view before = rest.substr(0, start - done.size());
            done += before;
            doneChars += CharCount(before);
            rest.remove_prefix(before.size());
        }
        const std::size_t inDone = done.size() - start;
        doneChars -= CharCount(std::string_view(done).substr(start));
        done.resize(start);
        rest.remove_prefix(encoded.size() - inDone);
        done += entity.Decoded;
        doneChars += CharCount(entity.Decoded);
    }
    done += rest;
    return done;
}

} // namespace

std::string RemoveBellPairs(std::string_view text) {
    // Taking out the first pair again and again leaves every run of bells with one bell if it
    // was odd and none if even; runs never join. One pass does the same without the quadratic
    // cost on a big chunk full of bells, copying the text between the runs whole.
    std::string result;
    result.reserve(text.size());
    for (;;) {
        const std::size_t run = text.find('\a');
        result.append(text.substr(0, run));
        if (run == std::string_view::npos) break;
        const std::size_t runEnd = std::min(text.find_first_not_of('\a', run), text.size());
        if ((runEnd - run) % 2 == 1) result += '\a';
        text.remove_prefix(runEnd);
    }
    return result;
}

float TelnetLineFrequencyMHz(std::string_view line) {
    const ColumnRange frequency = ColumnOf(TelnetColumns, Field::Frequency);
    const ColumnRange withPrefix{frequency.Start + static_cast<int>(SpotPrefix.size()), frequency.Length};
    return FrequencyFieldMHz(CutField(line, withPrefix));
}

bool IsTelnetSpotLine(std::string_view line) {
    return line.starts_with(SpotPrefix) && TelnetLineFrequencyMHz(line) > 0;
}

std::string PrepareLiveLine(std::string_view line) {
    if (line.ends_with("\r\n"))
        line.remove_suffix(2);
    line = CharLeft(line, LiveLineLength);
    if (line.starts_with(SpotPrefix))
        line.remove_prefix(SpotPrefix.size());
    return std::string(line);
}

std::string DecodeWebLine(std::string_view line) {
    const auto limit = static_cast<std::size_t>(ColumnOf(WebColumns, Field::SpotTime).Start);
    // Pages with CR LF line ends leave the CR on each line: it is part of the line end.
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    std::string text(TrimSpaces(line));
    // Entities in the time and tail fields stay encoded: the first one found there ends this
    // entity's replacement.
    for (const Entity& entity : WebEntities)
        text = DecodeEntity(text, entity, limit);
    // A "<>" tag shifted the columns behind the comment; short lines have none to shift.
    const std::size_t shiftAfter = limit - 7;
    if (text.find("<>") != std::string::npos && CharCount(text) >= shiftAfter) {
        const std::string_view head = CharLeft(text, shiftAfter);
        text = std::string(head) + std::string(6, ' ') + text.substr(head.size());
    }
    return text;
}

std::string RebuildWebLine(std::string_view line, const Spot& spot, const ColumnTable& columns) {
    const auto timeStart = static_cast<std::size_t>(ColumnOf(columns, Field::SpotTime).Start);
    return std::string(CharLeft(line, timeStart - 3)) + "  " + spot.SpotTime + " " + spot.TailField1 + " " +
           spot.TailField2;
}

} // namespace velkaro
