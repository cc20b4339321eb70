/*
 * Wraps another audio backend and records the calls that change something before passing them on.
 * Each method first hands its name and arguments to note(), which sends one "audio" event, and
 * then calls the inner backend, so the event comes ahead of anything the inner call logs. Asking
 * whether music is playing is passed through without an event.
 */
#include "RecordedAudioBackend.h"

#include "EventRecorder.h"
#include "SilentAudioBackend.h"

namespace fe {
namespace {
// Takes the fields by value because it adds "op" to them; a field already called "op" would be
// overwritten. Calls without arguments start from an empty object.
void note(const char* op, nlohmann::json fields = nlohmann::json::object()) {
    fields["op"] = op;
    EventRecorder::record("audio", std::move(fields));
}
}  // namespace

// Null is replaced by a silent backend, so _inner is set for the object's whole life and the
// methods need no check.
RecordedAudioBackend::RecordedAudioBackend(std::unique_ptr<AudioBackend> inner)
    : _inner(inner ? std::move(inner) : std::make_unique<SilentAudioBackend>()) {}

void RecordedAudioBackend::preloadMusic(const std::string& path) {
    note("preloadMusic", {{"path", path}});
    _inner->preloadMusic(path);
}

void RecordedAudioBackend::playMusic(const std::string& path, bool loop) {
    note("playMusic", {{"path", path}, {"loop", loop}});
    _inner->playMusic(path, loop);
}

void RecordedAudioBackend::stopMusic(bool releaseData) {
    note("stopMusic");
    _inner->stopMusic(releaseData);
}

void RecordedAudioBackend::pauseMusic() {
    note("pauseMusic");
    _inner->pauseMusic();
}

void RecordedAudioBackend::resumeMusic() {
    note("resumeMusic");
    _inner->resumeMusic();
}

void RecordedAudioBackend::preloadEffect(const std::string& path) {
    note("preloadEffect", {{"path", path}});
    _inner->preloadEffect(path);
}

// The event is written before the id exists, so it holds the request and not the id returned.
unsigned RecordedAudioBackend::playEffect(const std::string& path, bool loop) {
    note("playEffect", {{"path", path}, {"loop", loop}});
    return _inner->playEffect(path, loop);
}

void RecordedAudioBackend::pauseAllEffects() {
    note("pauseAllEffects");
    _inner->pauseAllEffects();
}

void RecordedAudioBackend::resumeAllEffects() {
    note("resumeAllEffects");
    _inner->resumeAllEffects();
}

void RecordedAudioBackend::stopAllEffects() {
    note("stopAllEffects");
    _inner->stopAllEffects();
}

void RecordedAudioBackend::setEffectsVolume(float volume) {
    note("setEffectsVolume", {{"volume", volume}});
    _inner->setEffectsVolume(volume);
}

}  // namespace fe
