#pragma once
// Reading the compact note lists the tracks are written in.
#include <string_view>
#include <vector>

namespace Zendrik::sound {

/// One note of a part, timed in sixteenth-note steps from the start of the track.
struct ScoreNote {
    int step = 0;
    int length = 1;
    int midi = 60;
};

/// Parses "E5:4 G5:2 r:2 C#4:8 ...": note name with octave (or r for a rest), colon,
/// length in sixteenths. Notes follow each other from `firstStep`. An unreadable token
/// counts as a rest of its length (or of one step), so a typo shifts nothing after it.
std::vector<ScoreNote> ParseMelody(std::string_view text, int firstStep = 0);

/// MIDI notes of a chord symbol ("C", "Am", "G7", "Fmaj7", "Esus4") with its root in the
/// octave starting at `rootOctaveMidi` (48 = C3); empty for an unknown symbol.
std::vector<int> ChordNotes(std::string_view symbol, int rootOctaveMidi);

}  // namespace Zendrik::sound
