#pragma once
// What a history's bytes are: ASCII or UTF-8, read as they are. A
// byte-order mark is skipped and a Ctrl-Z ends the text, as older
// programs wrote it. A spreadsheet's "Unicode text" is UTF-16, which
// would misread on every line, so it is refused as a whole.

#include <optional>
#include <string_view>

// The text to read, or nullopt for UTF-16.
std::optional<std::string_view> DecodedText(std::string_view bytes);
