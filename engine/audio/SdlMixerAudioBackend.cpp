/*
 * Plays music and effects through SDL_mixer. open() is the only way to get an object, so the
 * methods can rely on an open device. music() and chunk() load a file on first use and cache it by
 * the path the game asked for; preloading just fills that cache early. A file that cannot be found
 * or decoded is remembered in _files, and later requests for it return at once without a new log
 * line.
 */
#include "SdlMixerAudioBackend.h"

#include "Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace fe {
namespace {
// The most effects that can sound at once; SDL_mixer plays music outside these channels.
constexpr int kChannels = 32;
}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no audio device (%s); sounds are recorded, not played", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log("Audio: cannot open the mixer (%s); sounds are recorded, not played", Mix_GetError());
        // Gives back the audio subsystem started above, since no object will exist whose
        // destructor could do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    log("Audio: SDL_mixer on %s", SDL_GetCurrentAudioDriver());
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend());
}

// The order matters: playback stops first, then the cached data is freed, and the mixer closes
// only after that, because SDL_mixer needs its data freed while audio is still open.
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, m] : _music) Mix_FreeMusic(m);
    for (auto& [path, c] : _chunks) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The map owns the returned pointer; callers must not free it. It stays valid until
// stopMusic(true) releases that path or the backend is destroyed.
_Mix_Music* SdlMixerAudioBackend::music(const std::string& path) {
    if (auto it = _music.find(path); it != _music.end()) return it->second;
    std::string file = _files.find(path, "music");
    if (file.empty()) return nullptr;
    Mix_Music* m = Mix_LoadMUS(file.c_str());
    if (!m) {
        log("Audio: cannot load music '%s': %s", path.c_str(), Mix_GetError());
        _files.markFailed(path);
        return nullptr;
    }
    _music[path] = m;
    return m;
}

Mix_Chunk* SdlMixerAudioBackend::chunk(const std::string& path) {
    if (auto it = _chunks.find(path); it != _chunks.end()) return it->second;
    std::string file = _files.find(path, "sound");
    if (file.empty()) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) {
        log("Audio: cannot load sound '%s': %s", path.c_str(), Mix_GetError());
        _files.markFailed(path);
        return nullptr;
    }
    _chunks[path] = c;
    return c;
}

void SdlMixerAudioBackend::preloadMusic(const std::string& path) {
    music(path);
}

void SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
    Mix_Music* m = music(path);
    if (!m) return;
    // For music the number counts plays, so 1 plays it once; -1 repeats without end.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        log("Audio: cannot play music '%s': %s", path.c_str(), Mix_GetError());
        return;
    }
    _currentMusic = path;
}

void SdlMixerAudioBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    // Frees only the track started last; other preloaded music stays cached. The next request for
    // the freed path loads it from disk again.
    if (releaseData && !_currentMusic.empty()) {
        if (auto it = _music.find(_currentMusic); it != _music.end()) {
            Mix_FreeMusic(it->second);
            _music.erase(it);
        }
    }
    _currentMusic.clear();
}

void SdlMixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    // SDL_mixer still reports paused music as playing, hence the second test.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    chunk(path);
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& path, bool loop) {
    // The id is taken before loading, so a missing or dropped effect still uses one up and the
    // caller gets a non-zero number.
    unsigned id = _nextEffectId++;
    // After the largest unsigned value the counter wraps to 0, which is not a valid id, so it
    // moves on to 1.
    if (_nextEffectId == 0) _nextEffectId = 1;
    Mix_Chunk* c = chunk(path);
    // Here the number counts repeats after the first play, unlike for music: 0 plays once. The
    // leading -1 asks for the first free channel.
    if (c && Mix_PlayChannel(-1, c, loop ? -1 : 0) < 0) {
        // Every channel busy: a dropped effect is better than a cut one.
        log("Audio: no free channel for '%s'", path.c_str());
    }
    return id;
}

void SdlMixerAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlMixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    // Maps 0..1 onto the mixer's 0..128: 0.5 becomes 64, and 0.3 gives 38.4, rounded to 38.
    int v = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_Volume(-1, v);
}

int SdlMixerAudioBackend::playingEffectCount() const {
    return Mix_Playing(-1);
}

}  // namespace fe
