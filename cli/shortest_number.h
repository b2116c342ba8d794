#pragma once

namespace velkaro {

// The shortest text that reads back to the same value, exactly as std::to_chars(first, last,
// value) writes it, at first; returns its end. At most 32 characters.
char* WriteShortest(char* first, double value);
char* WriteShortest(char* first, float value);

} // namespace velkaro
