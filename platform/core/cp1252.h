// Windows-1252, the code page of the engine's own files (the trace, the base files), without Qt.
#pragma once

#include <string>
#include <string_view>

namespace talmer::platform {

// Windows-1252 bytes to UTF-16 (the five unassigned codes map to the C1 control of the same value).
std::u16string Cp1252VersUtf16(std::string_view octets);

// UTF-8 bytes (a file name or path as the file system gives it, a system message) to Windows-1252
// text, for a line of the trace or of a base file's summary. A character Windows-1252 lacks gives
// one '?'. A byte that does not belong to a well-formed UTF-8 sequence also gives '?', as the text
// conversion does: the line stays readable text and shows where the name has bytes of its own.
// The exact inverse of Cp1252VersUtf16 for every character that function can give.
std::string Utf8VersCp1252(std::string_view utf8);

} // namespace talmer::platform
