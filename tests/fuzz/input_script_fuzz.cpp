// libFuzzer harness for the input-script parser (`--input FILE`): any text at all.
// Checks, beyond "no crash, no leak, no undefined behaviour":
//  * a script that is refused keeps no events and says why;
//  * an accepted one has at most one event a line, and playing it never fails.
// Built and run by scripts/fuzz.sh, never by the normal build.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/input/scripted_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ScriptedInput script;
    if (const auto error = script.Parse(text)) {
        if (error->empty() || !script.Empty()) std::abort();
        return 0;
    }
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (script.Size() > lines) std::abort();
    engine::InputState state;
    for (std::int64_t frame : {std::numeric_limits<std::int64_t>::min(), std::int64_t{0}, std::int64_t{1},
                               std::int64_t{2}, std::int64_t{60}, std::numeric_limits<std::int64_t>::max()})
        script.Apply(frame, state);
    return 0;
}
