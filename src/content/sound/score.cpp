/*
 * Turns written music into numbers: melody text into notes with a step, length and MIDI pitch, and
 * chord symbols into stacks of MIDI pitches. Both parsers share one letter table but read
 * accidentals themselves. Neither reports errors: bad melody tokens become silence, and bad chords
 * an empty list.
 */
#include "content/sound/score.hpp"

#include <cctype>
#include <charconv>

namespace Zendrik::sound {
namespace {

// Semitone of a note letter above C; -1 for anything else.
int LetterSemitone(char c) {
    // The cast matters because toupper is undefined for negative char values. Lowercase letters
    // work too, so "bb3" reads as B flat 3.
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: return -1;
    }
}

bool ParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    // Trailing characters fail the parse, yet `out` may already be overwritten: "4x" stores 4 and
    // returns false.
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// "C#5" -> 73; false when it is not a note.
bool ParsePitch(std::string_view s, int& midi) {
    if (s.empty()) return false;
    int semitone = LetterSemitone(s[0]);
    if (semitone < 0) return false;
    std::size_t i = 1;
    if (i < s.size() && (s[i] == '#' || s[i] == 'b')) {
        semitone += s[i] == '#' ? 1 : -1;
        ++i;
    }
    int octave = 0;
    if (!ParseInt(s.substr(i), octave)) return false;
    // Octave -1 starts at MIDI 0, hence the +1: "Bb3" gives 4 * 12 + 10 = 58.
    midi = (octave + 1) * 12 + semitone;
    return midi >= 0 && midi <= 127;
}

}  // namespace

std::vector<ScoreNote> ParseMelody(std::string_view text, int firstStep) {
    std::vector<ScoreNote> notes;
    int step = firstStep;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        std::size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        if (end == pos) break;
        std::string_view token = text.substr(pos, end - pos);
        pos = end;
        std::size_t colon = token.find(':');
        int length = 1;
        // Resetting to 1 discards a partly parsed number and keeps `step` moving forward on zero
        // or negative lengths.
        if (colon == std::string_view::npos || !ParseInt(token.substr(colon + 1), length) || length <= 0) length = 1;
        int midi = 0;
        std::string_view pitch = token.substr(0, colon);
        if (pitch != "r" && ParsePitch(pitch, midi)) notes.push_back({step, length, midi});
        // Advances for rests and unreadable pitches too: "E5:4 r:2 G5:2" from step 0 puts G5 at
        // step 6.
        step += length;
    }
    return notes;
}

std::vector<int> ChordNotes(std::string_view symbol, int rootOctaveMidi) {
    if (symbol.empty()) return {};
    int root = LetterSemitone(symbol[0]);
    if (root < 0) return {};
    std::size_t i = 1;
    if (i < symbol.size() && (symbol[i] == '#' || symbol[i] == 'b')) {
        root += symbol[i] == '#' ? 1 : -1;
        ++i;
    }
    std::string_view quality = symbol.substr(i);
    std::vector<int> intervals;
    if (quality.empty()) intervals = {0, 4, 7};
    else if (quality == "m") intervals = {0, 3, 7};
    else if (quality == "7") intervals = {0, 4, 7, 10};
    else if (quality == "m7") intervals = {0, 3, 7, 10};
    else if (quality == "maj7") intervals = {0, 4, 7, 11};
    else if (quality == "sus4") intervals = {0, 5, 7};
    else if (quality == "sus2") intervals = {0, 2, 7};
    else return {};
    std::vector<int> notes;
    // "Am" with 48 gives 57, 60, 64; "Cb" has root -1 and so starts below the given octave.
    for (int iv : intervals) notes.push_back(rootOctaveMidi + root + iv);
    return notes;
}

}  // namespace Zendrik::sound
