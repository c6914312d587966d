#include "engine/input/scripted_input.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

void ScriptedInput::Add(ScriptedEvent e) {
    auto pos = std::upper_bound(events_.begin(), events_.end(), e.frame,
                                [](std::int64_t f, const ScriptedEvent& x) { return f < x.frame; });
    events_.insert(pos, std::move(e));
}

std::optional<std::string> ScriptedInput::Parse(const std::string& text) {
    std::vector<ScriptedEvent> parsed;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        ScriptedEvent e;
        std::string verb;
        if (!(ls >> e.frame)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            return "input line " + std::to_string(lineNo) + ": expected a frame number";
        }
        if (e.frame < 1) return "input line " + std::to_string(lineNo) + ": frames count from 1";
        if (!(ls >> verb)) return "input line " + std::to_string(lineNo) + ": missing event";
        bool ok = true;
        if (verb == "move") {
            e.kind = ScriptedEvent::Kind::Move;
            ok = static_cast<bool>(ls >> e.position.x >> e.position.y);
        } else if (verb == "press" || verb == "release") {
            e.kind = verb == "press" ? ScriptedEvent::Kind::Press : ScriptedEvent::Kind::Release;
            ok = static_cast<bool>(ls >> e.button) && e.button >= 0 && e.button <= 2;
        } else if (verb == "key_down" || verb == "key_up") {
            e.kind = verb == "key_down" ? ScriptedEvent::Kind::KeyDown : ScriptedEvent::Kind::KeyUp;
            std::string name;
            ok = static_cast<bool>(ls >> name) && (e.key = KeyFromName(name)) != KeyCode::None;
        } else if (verb == "text") {
            e.kind = ScriptedEvent::Kind::Text;
            std::getline(ls >> std::ws, e.text);
            if (!e.text.empty() && e.text.back() == '\r') e.text.pop_back();
        } else {
            return "input line " + std::to_string(lineNo) + ": unknown event '" + verb + "'";
        }
        if (!ok) return "input line " + std::to_string(lineNo) + ": bad arguments for '" + verb + "'";
        parsed.push_back(std::move(e));
    }
    for (auto& e : parsed) Add(std::move(e));
    return std::nullopt;
}

std::optional<std::string> ScriptedInput::LoadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return "cannot read input file " + path;
    std::stringstream ss;
    ss << f.rdbuf();
    return Parse(ss.str());
}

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
        }
    }
}

}  // namespace engine
