#pragma once
// A single-line text entry (player names). Focus with a click; type through the host's text
// input; Backspace/Delete/Left/Right/Home/End edit, Return finishes. What the player types is
// shown exactly as typed: the display label never interprets markup.
//
// Lengths and the caret count letters (code points), so a limit of 10 allows 10 accented or
// non-Latin letters. Malformed UTF-8 from the host becomes U+FFFD rather than broken bytes.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/text_label.hpp"

namespace engine::ui {

class InputField : public Component {
public:
    InputField() = default;
    InputField(const InputField&) = delete;
    InputField& operator=(const InputField&) = delete;
    ~InputField() override;

    /// Most letters the text may hold; 0 for no limit.
    int characterLimit = 0;
    bool interactable = true;
    /// Shows the text; kept in step by the field, with markup off.
    Ref<TextLabel> textLabel;
    /// Shown (enabled) while the text is empty.
    Ref<TextLabel> placeholder;
    /// Seconds per caret on/off cycle (unscaled time, so a paused game still blinks).
    float caretBlinkRate = 0.85f;

    Event<const std::string&> onValueChanged;
    /// Editing finished: Return, a press elsewhere, or the field being switched off.
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    /// Replaces the text (cut to the limit); raises onValueChanged when it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    /// In letters from the start.
    std::size_t caretPosition() const { return caret_; }
    void SetCaretPosition(std::size_t letters);
    /// The caret as a byte offset into text(), for measuring the glyphs before it.
    std::size_t caretByteOffset() const;

    bool isFocused() const { return focused_; }
    void Focus();
    /// Leaves editing and raises onEndEdit (nothing happens when not focused).
    void Unfocus();
    /// The caret is in its visible half of the blink.
    bool CaretVisible() const;
    bool IsInteractable() const;

    /// The field being typed into, or null; the host shows a keyboard while there is one.
    static InputField* Focused();

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void Insert(std::string_view typed);
    void DeleteBeforeCaret();
    void DeleteAfterCaret();
    void Changed();
    void SyncLabels();
    std::string Limited(std::string_view text) const;

    std::string text_;
    std::size_t caret_ = 0;
    bool focused_ = false;
    float blinkClock_ = 0;
    std::int64_t ownPressFrame_ = -1;
};

}  // namespace engine::ui
