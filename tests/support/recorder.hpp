#pragma once
// A component that writes each lifecycle call it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) { journal_->push_back(label_ + "." + what); }

private:
    Journal* journal_;
    std::string label_;
};

/// Index of the first journal entry equal to `entry`, or -1.
inline int IndexOf(const Journal& j, const std::string& entry) {
    for (std::size_t i = 0; i < j.size(); ++i)
        if (j[i] == entry) return static_cast<int>(i);
    return -1;
}

inline constexpr float kFrame = 1.0f / 60.0f;

}  // namespace testing_support
