#pragma once
// UTF-8 stepping for typed text: limits and the caret count letters, never bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

/// The same text with every malformed byte sequence replaced by U+FFFD, so later steps
/// can trust that each letter is a whole, valid sequence.
std::string Sanitize(std::string_view text);
/// Letters (code points) in valid UTF-8.
std::size_t Length(std::string_view valid);
/// Byte offset of letter `index` (the end of the text when past it).
std::size_t ByteOffset(std::string_view valid, std::size_t index);
/// The byte length of the letter starting at `offset`.
std::size_t LetterSize(std::string_view valid, std::size_t offset);
/// The byte offset of the letter that ends at `offset` (0 when at the start).
std::size_t PreviousLetter(std::string_view valid, std::size_t offset);

}  // namespace engine::ui::utf8
