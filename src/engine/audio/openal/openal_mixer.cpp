/*
 * Plays voices through OpenAL by pairing each voice id with a library source and each clip with an
 * uploaded buffer. Start reclaims finished sources, finds or uploads the clip's buffer, takes a
 * source and records the voice only once playback has begun without an error. Stop and Advance
 * both go through Release, which keeps the source in an idle list for the next Start. Voices of
 * the same clip share one buffer, which is swept once the clip's last owner is gone. The library
 * calls act on the context that Open made current, so it has to stay current for as long as the
 * mixer lives.
 */
#include "engine/audio/openal/openal_mixer.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <climits>

#include "engine/audio/null_mixer.hpp"
#include "engine/core/log.hpp"

namespace engine {

struct OpenAlMixer::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // The order matters: a context must not be current when it is destroyed, and a device closes
    // only after its contexts are gone. Either pointer may be null when Open gave up halfway.
    ~Device() {
        const log::ForeignStderr quiet("audio: ");
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

std::unique_ptr<OpenAlMixer> OpenAlMixer::Open() {
    // The sound library and the system's sound layers below it print their own complaints while
    // they look for a device (none on a server or in a container); those belong in the log file.
    const log::ForeignStderr quiet("audio: ");
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (device->device == nullptr) return nullptr;
    device->context = alcCreateContext(device->device, nullptr);
    // Returning early is enough to clean up, because the Device destructor releases whatever was
    // opened so far.
    if (device->context == nullptr || alcMakeContextCurrent(device->context) != ALC_TRUE) return nullptr;
    return std::make_unique<OpenAlMixer>(Key{}, std::move(device));
}

std::unique_ptr<AudioMixer> OpenAlMixer::OpenOrNull() {
    if (std::unique_ptr<OpenAlMixer> mixer = Open()) return mixer;
    LogForPlayer("audio: no sound output device found; the game runs silently");
    return std::make_unique<NullMixer>();
}

OpenAlMixer::OpenAlMixer(Key, std::unique_ptr<Device> device) : device_(std::move(device)) {
    alListenerf(AL_GAIN, 1.0f);
}

// Sources are stopped and detached before the buffers go, since OpenAL refuses to delete a buffer
// still attached to a source. The device_ member is destroyed after this body, so the context is
// still there for these calls.
OpenAlMixer::~OpenAlMixer() {
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        idleSources_.push_back(v.source);
    }
    voices_.clear();
    if (!idleSources_.empty()) alDeleteSources(static_cast<ALsizei>(idleSources_.size()), idleSources_.data());
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buffer);
}

// Buffers are keyed by the address of the sample data, and an address can be reused after a clip
// is freed. The weak pointer settles whether an entry still belongs to this clip: once the old
// clip has expired, lock() gives null, which cannot equal the live clip's pointer.
std::uint32_t OpenAlMixer::BufferFor(const AudioClip& clip) {
    const ClipData* data = clip.data();
    auto it = buffers_.find(data);
    if (it != buffers_.end()) {
        if (it->second.clip.lock() == clip.shared()) return it->second.buffer;
        // The address now holds other samples: the old clip is gone and so is every use of it.
        alDeleteBuffers(1, &it->second.buffer);
        buffers_.erase(it);
    }
    if (data->channels != 1 && data->channels != 2) return 0;
    const std::size_t bytes = data->samples.size() * sizeof(std::int16_t);
    // The library takes the size as a signed int, so a larger clip would overflow the cast below.
    if (bytes > static_cast<std::size_t>(INT_MAX)) return 0;
    // Clears any error left by earlier calls, so the check after the next call reports that call
    // alone.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, data->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data->samples.data(),
                 static_cast<ALsizei>(bytes), data->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_[data] = Buffer{clip.shared(), buffer};
    return buffer;
}

// Idle sources are reused before new ones are made. sourceCount_ counts sources ever created and
// never goes down, so it caps idle and busy ones together at kMaxVoices.
std::uint32_t OpenAlMixer::FreeSource() {
    if (!idleSources_.empty()) {
        ALuint s = idleSources_.back();
        idleSources_.pop_back();
        return s;
    }
    if (sourceCount_ >= kMaxVoices) return 0;
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    ++sourceCount_;
    // Flat, unpanned sound: the game has no positional audio.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0);
    return s;
}

VoiceId OpenAlMixer::Start(const VoiceStart& start) {
    if (!start.clip.playable()) return 0;
    const double length = start.clip.length();
    const double offset = std::clamp(start.offset, 0.0, length);
    if (offset >= length) return 0;
    Advance(0);  // a finished voice may free the source this one needs
    ALuint buffer = BufferFor(start.clip);
    if (buffer == 0) return 0;
    ALuint source = FreeSource();
    if (source == 0) return 0;
    alGetError();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, std::clamp(start.gain, 0.0f, 1.0f));
    alSourcei(source, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
    alSourcePlay(source);
    if (alGetError() != AL_NO_ERROR) {
        // The source itself is still usable, so it returns to the idle list without its buffer;
        // dropping it here would lose one of the kMaxVoices slots for good.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        idleSources_.push_back(source);
        return 0;
    }
    VoiceId id = ++lastId_;
    voices_[id] = Voice{source, start.clip};
    return id;
}

const OpenAlMixer::Voice* OpenAlMixer::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

// The buffer is detached before the voice is erased, because erasing drops the voice's hold on the
// clip. If that was the last one, SweepBuffers may delete the buffer next.
void OpenAlMixer::Release(std::map<VoiceId, Voice>::iterator it) {
    alSourceStop(it->second.source);
    alSourcei(it->second.source, AL_BUFFER, 0);
    idleSources_.push_back(it->second.source);
    voices_.erase(it);
}

void OpenAlMixer::Stop(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) Release(it);
}

void OpenAlMixer::SetGain(VoiceId voice, float gain) {
    if (const Voice* v = Find(voice)) alSourcef(v->source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlMixer::SetLoop(VoiceId voice, bool loop) {
    if (const Voice* v = Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlMixer::Seek(VoiceId voice, double seconds) {
    if (const Voice* v = Find(voice))
        alSourcef(v->source, AL_SEC_OFFSET, static_cast<ALfloat>(std::clamp(seconds, 0.0, v->clip.length())));
}

bool OpenAlMixer::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (v == nullptr) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    // A paused source counts as playing; otherwise Advance would reclaim it.
    return state == AL_PLAYING || state == AL_PAUSED;
}

double OpenAlMixer::Position(VoiceId voice) const {
    // A true answer also means the id is in the map, so the Find below cannot return null.
    if (!IsPlaying(voice)) return 0.0;
    ALfloat seconds = 0;
    alGetSourcef(Find(voice)->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlMixer::Advance(double /*unscaledSeconds*/) {
    // The device keeps its own time; all that is left is handing finished sources back.
    for (auto it = voices_.begin(); it != voices_.end();) {
        // Release erases the entry and invalidates its iterator, so the next one is taken first.
        auto next = std::next(it);
        if (!IsPlaying(it->first)) Release(it);
        it = next;
    }
    // Runs after the releases, so a clip whose last owner was a voice that just ended loses its
    // buffer in this same pass.
    SweepBuffers();
}

void OpenAlMixer::SweepBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Asks the library about each voice, since the map may still hold some that ended after the last
// Advance.
std::size_t OpenAlMixer::PlayingVoiceCount() const {
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [&](const auto& e) { return IsPlaying(e.first); }));
}

}  // namespace engine
