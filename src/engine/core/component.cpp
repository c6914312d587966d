/*
 * Forwards a component's timing requests to the runtime of the object it is attached to. Enabling,
 * coroutines and invokes reach that runtime through object_, so the component must be added to an
 * object first. Calls and TypeName do not need one.
 */
#include "engine/core/component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

ObjectHandle HandleOf(const Component* component) { return component->objectHandle(); }

ObjectHandle Component::objectHandle() const { return object_->handle(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The cached flag is updated before the runtime is told, so code run by that notification
    // already sees the new state.
    activeAndEnabled_ = enabled && object_->activeInHierarchy();
    object_->runtime().OnEnabledChanged(*this);
}


CoroutineId Component::StartCoroutine(Coroutine co) { return object_->runtime().StartCoroutine(*this, std::move(co)); }
void Component::StopCoroutine(CoroutineId id) { object_->runtime().StopCoroutine(id); }
void Component::StopAllCoroutines() { object_->runtime().StopCoroutines(*this); }

void Component::Invoke(std::string_view name, float delay) {
    object_->runtime().AddInvoke(*this, name, delay, 0, false);
}
void Component::InvokeRepeating(std::string_view name, float delay, float interval) {
    object_->runtime().AddInvoke(*this, name, delay, interval, true);
}
void Component::CancelInvoke() { object_->runtime().CancelInvokes(*this); }
void Component::CancelInvoke(std::string_view name) {
    // An empty name cancels nothing, unlike the overload without arguments, which cancels for the
    // whole component.
    if (!name.empty()) object_->runtime().CancelInvokes(*this, name);
}
bool Component::IsInvoking(std::string_view name) const { return object_->runtime().IsInvoking(*this, name); }

const CallTable& Component::Calls() const {
    static const CallTable none{"Component", {}};
    return none;
}

// typeid on the object itself gives the derived class, and cutting after the last "::" turns
// engine::AudioSource into AudioSource. If demangling fails, the mangled name is used.
std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace engine
