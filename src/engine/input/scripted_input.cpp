/*
 * Turns a text script or hand-built events into input calls on an InputState, frame by frame.
 * LoadFile checks and reads a file and passes its text to Parse, which builds one event per line;
 * Parse and Add both put events into a single vector ordered by frame. Apply then walks that
 * vector with a cursor that only moves forward. Insertion does not adjust the cursor, so events
 * belong in the vector before the first Apply. Parsing errors come back as messages, with an empty
 * optional meaning success.
 */
#include "engine/input/scripted_input.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace engine {

namespace {

bool ByFrame(const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; }

/// The whole token as a frame number: "1.5" or "2x" are not frames.
bool ParseFrame(const std::string& token, std::int64_t& frame) {
    const char* end = token.data() + token.size();
    auto [p, ec] = std::from_chars(token.data(), end, frame);
    // Both halves matter: ec catches tokens with no leading number or one too large for 64 bits,
    // and p == end catches leftovers. A leading '+' is refused too, while "-3" passes here and is
    // turned down by the caller's range check.
    return ec == std::errc{} && p == end;
}

/// The rest of a "pad" line into `e`; a message when it is not one.
std::optional<std::string> ParsePad(std::istream& ls, ScriptedEvent& e) {
    // Messages carry no line number because Parse puts it in front. Words left over after a
    // complete pad event are not looked at here; Parse rejects them for all verbs together.
    std::string what, name;
    if (!(ls >> what)) return "missing pad event (connect, disconnect, axis, press or release)";
    if (what == "connect" || what == "disconnect") {
        e.kind = what == "connect" ? ScriptedEvent::Kind::PadConnect : ScriptedEvent::Kind::PadDisconnect;
        return std::nullopt;
    }
    if (what == "press" || what == "release") {
        e.kind = what == "press" ? ScriptedEvent::Kind::PadPress : ScriptedEvent::Kind::PadRelease;
        // Count doubles as the "no such name" result, so it must never reach Apply as a real
        // button. If the name is missing altogether, the message shows empty quotes.
        if (!(ls >> name) || (e.padButton = PadButtonFromName(name)) == PadButton::Count)
            return "unknown pad button '" + name + "'";
        return std::nullopt;
    }
    if (what == "axis") {
        e.kind = ScriptedEvent::Kind::PadAxis;
        if (!(ls >> name) || (e.padAxis = PadAxisFromName(name)) == PadAxis::Count)
            return "unknown pad axis '" + name + "'";
        std::string valueToken;
        if (!(ls >> valueToken)) return "missing value for pad axis '" + name + "'";
        const char* end = valueToken.data() + valueToken.size();
        auto [p, ec] = std::from_chars(valueToken.data(), end, e.value);
        const float low = IsTrigger(e.padAxis) ? 0.0f : -1.0f;
        // Written as a negated range test so that "nan", which from_chars accepts, fails as well:
        // every comparison with it is false. For a trigger, "-0.5" fails against low = 0, while a
        // stick axis takes it.
        if (ec != std::errc{} || p != end || !(e.value >= low && e.value <= 1.0f))
            return "pad axis '" + name + "' takes a number from " + (IsTrigger(e.padAxis) ? "0" : "-1") + " to 1, got '" +
                   valueToken + "'";
        return std::nullopt;
    }
    return "unknown pad event '" + what + "'";
}

}  // namespace

void ScriptedInput::Add(ScriptedEvent e) {
    // upper_bound lands after events of the same frame, so they keep the order they were added in:
    // with frames 1, 3, 3, 5, a new 3 goes just before the 5.
    auto pos = std::upper_bound(events_.begin(), events_.end(), e, ByFrame);
    events_.insert(pos, std::move(e));
}

std::optional<std::string> ScriptedInput::Parse(const std::string& text) {
    // Events collect here first, so returning early on a bad line leaves events_ as it was.
    std::vector<ScriptedEvent> parsed;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The cut comes before any verb is known, so typed text cannot contain a '#' either.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        ScriptedEvent e;
        std::string verb, frameToken;
        if (!(ls >> frameToken)) continue;  // blank or comment only
        if (!ParseFrame(frameToken, e.frame))
            return "input line " + std::to_string(lineNo) + ": expected a whole frame number, got '" + frameToken + "'";
        if (e.frame < 1) return "input line " + std::to_string(lineNo) + ": frames count from 1";
        if (!(ls >> verb)) return "input line " + std::to_string(lineNo) + ": missing event";
        bool ok = true;
        if (verb == "move") {
            e.kind = ScriptedEvent::Kind::Move;
            ok = static_cast<bool>(ls >> e.position.x >> e.position.y);
        } else if (verb == "press" || verb == "release") {
            e.kind = verb == "press" ? ScriptedEvent::Kind::Press : ScriptedEvent::Kind::Release;
            // Reading an int stops at the first character that does not fit: "press 1.5" passes
            // here with button 1, and the leftover ".5" is caught by the check for extra words
            // below.
            ok = static_cast<bool>(ls >> e.button) && e.button >= 0 && e.button <= 2;
        } else if (verb == "key_down" || verb == "key_up") {
            e.kind = verb == "key_down" ? ScriptedEvent::Kind::KeyDown : ScriptedEvent::Kind::KeyUp;
            std::string name;
            ok = static_cast<bool>(ls >> name) && (e.key = KeyFromName(name)) != KeyCode::None;
        } else if (verb == "pad") {
            if (auto error = ParsePad(ls, e)) return "input line " + std::to_string(lineNo) + ": " + *error;
        } else if (verb == "text") {
            e.kind = ScriptedEvent::Kind::Text;
            // Skips the blanks after the verb, then takes the rest with inner and trailing spaces
            // kept. Nothing after the verb gives an empty text, which is not an error.
            std::getline(ls >> std::ws, e.text);
            // Lines from a file with CRLF endings still carry the '\r', as the file is read in
            // binary. The other verbs skip it as whitespace; here it would become typed text.
            if (!e.text.empty() && e.text.back() == '\r') e.text.pop_back();
        } else {
            return "input line " + std::to_string(lineNo) + ": unknown event '" + verb + "'";
        }
        if (!ok) return "input line " + std::to_string(lineNo) + ": bad arguments for '" + verb + "'";
        if (std::string extra; e.kind != ScriptedEvent::Kind::Text && ls >> extra)
            return "input line " + std::to_string(lineNo) + ": unexpected '" + extra + "' after the '" + verb + "' event";
        parsed.push_back(std::move(e));
    }
    // One sort for the whole script, however its lines are ordered; stable, so the events of a
    // frame keep the order they were written in, after any added before.
    events_.insert(events_.end(), std::make_move_iterator(parsed.begin()), std::make_move_iterator(parsed.end()));
    std::stable_sort(events_.begin(), events_.end(), ByFrame);
    return std::nullopt;
}

std::optional<std::string> ScriptedInput::LoadFile(const std::string& path) {
    // A device (/dev/zero) or a pipe would be read forever, a directory reads as nothing at all.
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(path.c_str(), &info) != 0) return "cannot read input file " + path;
    if (!S_ISREG(info.st_mode)) return "input file " + path + " is not a regular file";
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes)
        return "input file " + path + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    std::ifstream f(path, std::ios::binary);
    if (!f) return "cannot read input file " + path;
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    f.read(text.data(), static_cast<std::streamsize>(text.size()));
    // The size was taken before opening; if fewer bytes were read, this drops the zero-filled tail
    // that resize left.
    text.resize(static_cast<std::size_t>(f.gcount()));
    return Parse(text);
}

// Frames are expected in rising order. With events at 2, 5, 5, Apply(4) drops the one at 2 without
// feeding it, Apply(5) feeds both others, and a second Apply(5) feeds nothing.
void ScriptedInput::Apply(std::int64_t frame, InputState& state) {
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;  // frames already past
    while (next_ < events_.size() && events_[next_].frame == frame) {
        const ScriptedEvent& e = events_[next_++];
        switch (e.kind) {
        case ScriptedEvent::Kind::Move: state.OnPointerMove(e.position); break;
        case ScriptedEvent::Kind::Press: state.OnPointerButton(e.button, true); break;
        case ScriptedEvent::Kind::Release: state.OnPointerButton(e.button, false); break;
        case ScriptedEvent::Kind::KeyDown: state.OnKey(e.key, true); break;
        case ScriptedEvent::Kind::KeyUp: state.OnKey(e.key, false); break;
        case ScriptedEvent::Kind::Text: state.OnText(e.text); break;
        case ScriptedEvent::Kind::PadConnect: state.pads().OnConnected(kPadId); break;
        case ScriptedEvent::Kind::PadDisconnect: state.pads().OnDisconnected(kPadId); break;
        case ScriptedEvent::Kind::PadAxis:
            // Sent before every axis or button event without asking whether the pad is already in,
            // so OnConnected has to tolerate repeats.
            state.pads().OnConnected(kPadId);
            state.pads().OnAxis(kPadId, e.padAxis, e.value);
            break;
        case ScriptedEvent::Kind::PadPress:
        case ScriptedEvent::Kind::PadRelease:
            state.pads().OnConnected(kPadId);
            state.pads().OnButton(kPadId, e.padButton, e.kind == ScriptedEvent::Kind::PadPress);
            break;
        }
    }
}

}  // namespace engine
