#pragma once

#include <string>
#include <string_view>

namespace velkaro {

// A "DX de " line as the node sent it (bytes, bells taken out, with or without its line end)
// as text whose character columns are the node's byte columns. DXSpider pads its fields by
// bytes: in UTF-8 a comment with "díky über" is two characters short, and everything after it
// moves left. Each field is cut by bytes, decoded on its own (a character the node cut in half
// at the field's end is dropped) and padded back to its width in characters. A line wider
// than 80 columns (set/width 100) has its time found at its end and moved to the 80-column
// place, the comment cut to its 30 bytes. Text in Windows-1252 (one byte, one character) and
// any line that is not a spot are only decoded. The line end is kept.
std::string RealignSpotLine(std::string_view bytes);

} // namespace velkaro
