#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace velkaro {

// Responsible for output text held until it is written out in one go. Its room is made once
// and kept, so that appending is a copy after one comparison; it grows only when the text
// outruns it.
class OutputBlock {
public:
    std::string_view Text() const { return {room_.data(), used_}; }
    std::size_t Size() const { return used_; }
    void Clear() { used_ = 0; }

    void Append(std::string_view text) {
        std::memcpy(Room(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    void Append(char c) {
        *Room(1) = c;
        ++used_;
    }

    // Where at least n more bytes can be written; the writer then says where it stopped.
    char* Room(std::size_t n) {
        if (room_.size() - used_ < n) Grow(n);
        return room_.data() + used_;
    }
    void WrittenUpTo(const char* end) { used_ = static_cast<std::size_t>(end - room_.data()); }

private:
    void Grow(std::size_t n);

    std::string room_; // the bytes past used_ are free
    std::size_t used_ = 0;
};

} // namespace velkaro
