/*
 * Holds one line of text and a caret counted in letters, and edits them from the keyboard while
 * the field has focus. A click gives focus, and Update then reads the keys each frame and passes
 * them to the insert and delete helpers, which change the text, restart the blink and end in
 * Changed. A static slot records the field that took focus, so focusing one field can end editing
 * in another. Awake has to run first, since it connects the pointer events.
 */
#include "engine/ui/input_field.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/pointer_target.hpp"
#include "engine/ui/utf8.hpp"

namespace engine::ui {
namespace {

// One slot for the whole process, whatever runtime a field belongs to. The destructor and Unfocus
// clear it only while it still holds their own field.
InputField*& FocusedSlot() {
    static InputField* focused = nullptr;
    return focused;
}

/// Typed text without control characters: a single line holds no tabs, newlines or escapes.
std::string Printable(std::string_view typed) {
    std::string out;
    for (char c : typed) {
        // Bytes of multi-byte UTF-8 letters are 0x80 or more and must pass. Read as a signed char
        // they would be negative and fail the first test.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) out.push_back(c);
    }
    return out;
}

}  // namespace

InputField::~InputField() {
    // Only the slot is cleared, so that it does not dangle; onEndEdit is not raised from here.
    if (FocusedSlot() == this) FocusedSlot() = nullptr;
}

InputField* InputField::Focused() {
    InputField* f = FocusedSlot();
    const Runtime* rt = Runtime::CurrentOrNull();
    // A focused field that belongs to another runtime counts as none.
    return f && rt && &f->gameObject().runtime() == rt ? f : nullptr;
}

void InputField::Awake() {
    PointerTarget& target = PointerTarget::Require(gameObject());
    target.onPointerDown.Subscribe([this](const PointerEvent& e) {
        // Lets Update tell a press on this field from a press elsewhere in the same frame.
        if (e.button == 0) ownPressFrame_ = Time::frameCount();
    });
    target.onPointerClick.Subscribe([this](const PointerEvent& e) {
        if (e.button == 0 && IsInteractable()) Focus();
    });
    SyncLabels();
}

void InputField::OnDisable() { Unfocus(); }

bool InputField::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

std::string InputField::Limited(std::string_view text) const {
    std::string clean = utf8::Sanitize(text);
    // The limit is in letters but resize takes bytes: with a limit of 2, "éab" is cut after 3
    // bytes, because é takes two.
    if (characterLimit > 0) clean.resize(utf8::ByteOffset(clean, static_cast<std::size_t>(characterLimit)));
    return clean;
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    text_ = Limited(text);
    // The caret keeps its place unless the new text is too short for it.
    caret_ = std::min(caret_, utf8::Length(text_));
    SyncLabels();
}

void InputField::SetText(std::string_view text) {
    const std::string before = text_;
    SetTextWithoutNotify(text);
    // Compares with the text after cutting, so a longer string that is cut back to the same
    // letters raises nothing.
    if (text_ != before) onValueChanged.Raise(text_);
}

void InputField::SetCaretPosition(std::size_t letters) {
    caret_ = std::min(letters, utf8::Length(text_));
    blinkClock_ = 0;
}

std::size_t InputField::caretByteOffset() const { return utf8::ByteOffset(text_, caret_); }

void InputField::Focus() {
    if (focused_ || !IsInteractable()) return;
    if (InputField* other = Focused(); other && other != this) other->Unfocus();
    focused_ = true;
    FocusedSlot() = this;
    caret_ = utf8::Length(text_);
    blinkClock_ = 0;
}

void InputField::Unfocus() {
    if (!focused_) return;
    // The state and the slot are cleared before the event, so a listener that calls Unfocus again
    // returns at once.
    focused_ = false;
    if (FocusedSlot() == this) FocusedSlot() = nullptr;
    onEndEdit.Raise(text_);
}

bool InputField::CaretVisible() const {
    if (!focused_) return false;
    if (caretBlinkRate <= 0) return true;
    // With a rate of 0.85 the caret shows while the remainder is below 0.425: a clock of 1.0
    // leaves 0.15 and shows it, a clock of 0.5 hides it.
    return std::fmod(blinkClock_, caretBlinkRate) < caretBlinkRate * 0.5f;
}

void InputField::Update() {
    EventSystem::EnsureProcessed();  // so a click on this field this frame is already known
    SyncLabels();                    // the labels may have been assigned after creation
    if (!focused_) return;
    if (!IsInteractable()) {
        Unfocus();
        return;
    }
    // A press that landed on this field carries the current frame number and keeps the focus.
    if (Input::GetMouseButtonDown(0) && ownPressFrame_ != Time::frameCount()) {
        Unfocus();
        return;
    }
    // Advances before the keys are read, so an edit or caret move in this frame leaves the clock
    // at 0 and the caret visible.
    blinkClock_ += Time::unscaledDeltaTime();
    if (!Input::inputString().empty()) Insert(Input::inputString());
    if (Input::GetKeyDown(KeyCode::Backspace)) DeleteBeforeCaret();
    if (Input::GetKeyDown(KeyCode::Delete)) DeleteAfterCaret();
    // The caret is unsigned, so stepping left from 0 would wrap to a huge number and be clamped to
    // the end. Stepping right needs no check, because SetCaretPosition clamps it.
    if (Input::GetKeyDown(KeyCode::LeftArrow) && caret_ > 0) SetCaretPosition(caret_ - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) SetCaretPosition(caret_ + 1);
    if (Input::GetKeyDown(KeyCode::Home)) SetCaretPosition(0);
    if (Input::GetKeyDown(KeyCode::End)) SetCaretPosition(utf8::Length(text_));
    // Comes last, so letters typed in the same frame are in the text that onEndEdit carries.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) Unfocus();
}

void InputField::Insert(std::string_view typed) {
    std::string add = utf8::Sanitize(Printable(typed));
    if (characterLimit > 0) {
        const std::size_t have = utf8::Length(text_);
        const auto limit = static_cast<std::size_t>(characterLimit);
        // The text may already be over a limit that was lowered later, and the unsigned difference
        // would wrap. With 8 letters and a limit of 10, two more fit.
        const std::size_t room = have < limit ? limit - have : 0;
        add.resize(utf8::ByteOffset(add, room));
    }
    if (add.empty()) return;
    // The byte offset has to be taken before the caret moves past the new letters.
    text_.insert(caretByteOffset(), add);
    caret_ += utf8::Length(add);
    blinkClock_ = 0;
    Changed();
}

void InputField::DeleteBeforeCaret() {
    if (caret_ == 0) return;
    const std::size_t end = caretByteOffset();
    // Removes a whole letter: for é two bytes go, while the caret steps back by one.
    const std::size_t start = utf8::PreviousLetter(text_, end);
    text_.erase(start, end - start);
    --caret_;
    blinkClock_ = 0;
    Changed();
}

void InputField::DeleteAfterCaret() {
    const std::size_t start = caretByteOffset();
    const std::size_t size = utf8::LetterSize(text_, start);
    if (size == 0) return;
    text_.erase(start, size);
    blinkClock_ = 0;
    Changed();
}

void InputField::Changed() {
    SyncLabels();
    onValueChanged.Raise(text_);
}

void InputField::SyncLabels() {
    if (TextLabel* label = textLabel.Get()) {
        // Set again on each sync, since the label can be assigned or swapped at any time.
        label->richText = false;
        label->text = text_;
    }
    if (TextLabel* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
}

}  // namespace engine::ui
