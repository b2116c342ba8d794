#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace velkaro {

// Responsible for a numbered record of texts, as the chunk log keeps them: entry k holds the k-th text
// appended, entry 0 is never written, and a fresh log holds the empty entries 0 to 10. The count never
// overflows; only the newest entries are kept once there are more than the log's limit, or once they hold
// more bytes than its byte limit (a node may send lines of any length).
class NumberedLog {
public:
    static constexpr std::int64_t StartEntries = 11; // entries 0 to 10

    // maxEntries: how many of the newest texts are kept at most once the count passes it;
    // maxBytes: how many bytes the texts kept may hold (the newest is kept whatever its size).
    NumberedLog(std::int64_t maxEntries, std::size_t maxBytes);

    // Raises the count by one and stores the text as the new last entry; the log then
    // spans its lowest kept entry up to the count.
    void Append(std::string text);
    // Back to the entries 0 to 10 (keeping their texts, where still held) without
    // resetting the count: the next append leaves the entries from 11 up to it empty.
    void CutBack();

    std::int64_t Count() const { return count_; }
    // The number of the first entry held.
    std::int64_t FirstIndex() const { return firstIndex_; }
    // The entries held, from FirstIndex() up.
    const std::deque<std::string>& Entries() const { return entries_; }
    // The bytes of the texts held.
    std::size_t Bytes() const { return bytes_; }

private:
    void DropFirst();

    std::int64_t maxEntries_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::int64_t count_ = 0;
    std::int64_t firstIndex_ = 0;
    std::deque<std::string> entries_;
};

// The chunks read from the socket, as received (bytes), for the debug file.
inline constexpr std::int64_t ChunkLogLimit = 32767;
inline constexpr std::size_t ChunkLogByteLimit = 16 * 1024 * 1024;

} // namespace velkaro
