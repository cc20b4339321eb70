// Sound effects and the two looping tunes, synthesised and normalised to one loudness.
// WAV files are written directly; MP3 files go through lame.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Content.h"

// Builds each sound as a buffer of samples in a Track, onto which tones, bells and noise are
// added, so layers can overlap freely. makeSounds hands each finished Track to save, which
// normalises it and writes 16-bit mono, either directly or through a temporary WAV that lame
// encodes. Amplitudes therefore only set the balance within a sound, while the decibel argument of
// save sets how loud the file is. The two tunes take the same path after tune has laid out their
// notes. The variable declared here passes this process's environment on to lame.
extern char** environ;

namespace artgen {

namespace {

// Samples per second. It turns seconds into buffer positions and also goes into the WAV header, so
// the two stay in step.
const int kRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw };

// Phase is counted in cycles, not radians, and only its fraction matters: 2.25 gives the same
// value as 0.25. Square swings between 0.8 and -0.8, the other waves between 1 and -1.
double osc(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(2 * M_PI * p);
        case Wave::Triangle:
            return 4 * std::abs(p - 0.5) - 1;
        case Wave::Square:
            return p < 0.5 ? 0.8 : -0.8;
        default:
            return 2 * p - 1;
    }
}

// Note 69 is 440 Hz and twelve notes double the frequency, so 81 gives 880 Hz.
double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

class Track {
public:
    // The length is fixed here in whole samples, for example 22050 for half a second, and later
    // notes do not extend it.
    explicit Track(double seconds) : s(static_cast<size_t>(seconds * kRate), 0.0) {}
    std::vector<double> s;

    // A tone from t for dur seconds, gliding from f0 to f1, with attack and exponential
    // release. Samples past the end wrap around when loop is set (for seamless tunes).
    void tone(double t, double dur, double f0, double f1, double amp, Wave w = Wave::Sine,
              double attack = 0.005, double decay = 4.0, bool loop = false) {
        size_t n = static_cast<size_t>(dur * kRate), start = static_cast<size_t>(t * kRate);
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            double x = double(i) / n, time = double(i) / kRate;
            double f = f0 + (f1 - f0) * x;
            // Adding up the phase sample by sample keeps the wave unbroken while the frequency
            // glides; computing it as frequency times time would give a wrong pitch during a
            // glide.
            phase += f / kRate;
            // Three factors multiply: a linear rise over attack seconds, an exponential fall, and
            // a linear fade over the last 10 ms that brings the note to silence without a click.
            // With a decay of 40, the fall alone leaves about 9 % after 0.06 s.
            double env = std::min(1.0, time / attack) * std::exp(-decay * time) *
                         std::min(1.0, (n - i) / (0.01 * kRate));
            size_t k = start + i;
            // A one-shot sound is cut at the end of the buffer. A looping one carries its tail
            // over to the start, where it is heard when the tune repeats.
            if (k >= s.size()) {
                if (!loop) break;
                k %= s.size();
            }
            s[k] += amp * env * osc(w, phase);
        }
    }
    // A bell: a few inharmonic partials that die away at different speeds.
    void bell(double t, double dur, double f, double amp, bool loop = false) {
        // Higher partials are weaker and fade faster: after 0.2 s the three have fallen to about
        // 37 %, 17 % and 4 % of their starting levels. The ratio 3.01 is slightly off a whole
        // multiple, which gives the metallic tinge.
        tone(t, dur, f, f, amp, Wave::Sine, 0.002, 5, loop);
        tone(t, dur, f * 2.0, f * 2.0, amp * 0.35, Wave::Sine, 0.002, 9, loop);
        tone(t, dur * 0.5, f * 3.01, f * 3.01, amp * 0.18, Wave::Sine, 0.001, 16, loop);
    }
    // Filtered noise between t and t + dur; cutoff glides from c0 to c1 (0..1 of Nyquist).
    void noise(double t, double dur, double amp, double c0, double c1, double attack, double decay,
               unsigned seed) {
        Rand rnd(seed);
        size_t n = static_cast<size_t>(dur * kRate), start = static_cast<size_t>(t * kRate);
        double lp = 0, lp2 = 0;
        // Unlike tone, noise has no loop option and stops at the end of the buffer.
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            double x = double(i) / n, time = double(i) / kRate;
            // Used directly as the smoothing factor: at 1 the filter passes the white noise
            // unchanged, at 0.05 it closes a twentieth of the gap per sample. The lower bound
            // keeps the filter moving.
            double a = std::clamp(c0 + (c1 - c0) * x, 0.001, 1.0);
            double white = rnd.uniform(-1, 1);
            lp += a * (white - lp);
            // A second identical stage after the first cuts the high frequencies more steeply.
            lp2 += a * (lp - lp2);
            double env = std::min(1.0, time / attack) * std::exp(-decay * time) *
                         std::min(1.0, (n - i) / (0.01 * kRate));
            s[start + i] += amp * env * lp2;
        }
    }
};

// Scales to a common loudness (RMS over the audible part) and keeps peaks below -1 dBFS
// with a soft limiter.
std::vector<int16_t> normalise(const std::vector<double>& in, double targetDb) {
    // Near-silent samples are left out of the average. Otherwise a long tail or pause would lower
    // the RMS and make a short sound come out too loud.
    double sum = 0;
    size_t count = 0;
    for (double v : in)
        if (std::abs(v) > 1e-4) {
            sum += v * v;
            ++count;
        }
    // A silent track has no samples to count, and an RMS of 1 avoids dividing by zero.
    double rms = count ? std::sqrt(sum / count) : 1;
    // A target of -20 dB is an RMS of 0.1, so a track measuring 0.05 gets a gain of 2.
    double gain = std::pow(10.0, targetDb / 20) / rms;
    const double ceiling = std::pow(10.0, -1.0 / 20);
    std::vector<int16_t> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        double v = in[i] * gain;
        // Small values pass almost unchanged, while large ones bend towards the ceiling of about
        // 0.891 without passing it. The product with 32767 thus stays under 29,204 and fits 16
        // bits.
        v = ceiling * std::tanh(v / ceiling);
        out[i] = static_cast<int16_t>(std::lround(v * 32767));
    }
    return out;
}

// Writes the header fields in their fixed order, then the samples. Numbers are copied straight
// from memory, so the little-endian layout WAV requires comes from running on a little-endian
// machine.
void writeWav(const fs::path& path, const std::vector<int16_t>& pcm) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second: one channel of two bytes per sample. The next two fields are bytes per
    // frame and bits per sample.
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

void runLame(const fs::path& wav, const fs::path& mp3, const char* bitrate) {
    std::string in = wav.string(), out = mp3.string();
    // The list goes to the program without a shell, so spaces in paths need no quoting. It points
    // into in and out, which must outlive the call, and has to end with a null pointer.
    const char* argv[] = {"lame",  "--quiet",        "-m",       "m",         "-b",
                          bitrate, "--noreplaygain", in.c_str(), out.c_str(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        throw std::runtime_error("cannot run lame (scripts/make-content.sh installs it)");
    int status = 0;
    // Waits for the encoder to finish, because save deletes the input file straight afterwards.
    waitpid(pid, &status, 0);
    // An end by signal counts as a failure too, not just a non-zero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("lame failed on " + in);
}

void save(Content& c, const std::string& rel, const Track& t, double db = -16) {
    auto pcm = normalise(t.s, db);
    fs::path out = c.prepare(rel);
    if (out.extension() == ".wav") {
        writeWav(out, pcm);
        return;
    }
    // The process id keeps parallel runs apart. Within one run the same name is reused for each
    // MP3, which works because the files are made one after another.
    fs::path tmp = fs::temp_directory_path() / ("artgen-" + std::to_string(getpid()) + ".wav");
    writeWav(tmp, pcm);
    // Targets below -17 dB get the higher bitrate: both tunes, the touch sound and the losing
    // sound. The default of -16 gets 96.
    runLame(tmp, out, db < -17 ? "112" : "96");
    fs::remove(tmp);
}

// A looping tune: melody over chords and a bass line, bars of four beats.
struct Tune {
    double bpm;
    int key;                  // midi note of the tonic
    std::vector<int> chords;  // scale degree of each bar's chord (0-based)
    std::vector<int> melody;  // one entry per eighth note: scale step, or -99 for rest
    Wave lead;
};

// Turns a step of the major scale into a midi note, with seven steps to the octave. Integer
// division rounds towards zero, so negative steps need their own formula to round down: step -1
// gives octave -1 and index 6, one semitone below the key. Step 9 gives octave 1 and index 2, 16
// semitones above it.
int degree(int key, int step) {
    const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    int oct = step >= 0 ? step / 7 : -((-step + 6) / 7);
    int idx = step - oct * 7;
    return key + oct * 12 + major[idx];
}

Track tune(const Tune& t) {
    double beat = 60.0 / t.bpm;
    double bars = static_cast<double>(t.chords.size());
    // The chords alone set the length: eight bars at 116 beats a minute last about 16.6 s. The
    // melody should hold eight entries per bar to match.
    Track tr(bars * 4 * beat);
    for (size_t b = 0; b < t.chords.size(); ++b) {
        // A scale step, not a semitone count. The stabs add steps 0, 2 and 4 to it, so the scale
        // decides between major and minor: in C, chord 5 takes steps 5, 7 and 9, which is A minor.
        int root = t.chords[b];
        double bt = b * 4 * beat;
        // Bass on beats 1 and 3, fifth on 2 and 4.
        for (int k = 0; k < 4; ++k) {
            int step = root + (k % 2 ? 4 : 0);
            tr.tone(bt + k * beat, beat * 0.9, noteHz(degree(t.key - 24, step)),
                    noteHz(degree(t.key - 24, step)), 0.35, Wave::Triangle, 0.01, 3, true);
        }
        // Soft chord stabs on the off-beats.
        for (int k = 0; k < 4; ++k)
            for (int n : {0, 2, 4})
                tr.tone(bt + (k + 0.5) * beat, beat * 0.4, noteHz(degree(t.key - 12, root + n)),
                        noteHz(degree(t.key - 12, root + n)), 0.07, Wave::Square, 0.005, 9, true);
    }
    for (size_t i = 0; i < t.melody.size(); ++i) {
        if (t.melody[i] == -99) continue;
        double f = noteHz(degree(t.key, t.melody[i]));
        // Entries are half a beat apart but sound for 0.7 of a beat, so neighbours overlap
        // slightly. The bell below doubles the note an octave higher.
        tr.tone(i * beat / 2, beat * 0.7, f, f, 0.22, t.lead, 0.01, 3.5, true);
        tr.bell(i * beat / 2, beat * 0.6, f * 2, 0.05, true);
    }
    // A light tick on every beat keeps the pulse.
    for (int k = 0; k < bars * 4; ++k) tr.noise(k * beat, 0.05, 0.12, 0.9, 0.9, 0.001, 60, 900 + k);
    return tr;
}

}  // namespace

// Each block has its own Track, whose length also cuts off whatever is still ringing.
void makeSounds(Content& c) {
    {
        Track t(0.09);
        t.tone(0, 0.06, 1500, 1100, 0.8, Wave::Sine, 0.001, 40);
        t.noise(0, 0.02, 0.4, 0.8, 0.5, 0.0005, 120, 1);
        save(c, "audio/button.mp3", t);
    }
    {
        Track t(0.14);
        t.tone(0, 0.12, 990, 1040, 0.6, Wave::Sine, 0.004, 30);
        t.tone(0, 0.08, 1980, 2080, 0.12, Wave::Sine, 0.002, 45);
        save(c, "audio/gem-touch.mp3", t, -20);
    }
    {
        Track t(0.2);
        t.tone(0, 0.16, 320, 110, 0.9, Wave::Sine, 0.002, 18);
        t.noise(0, 0.05, 0.4, 0.3, 0.1, 0.001, 60, 2);
        save(c, "audio/gem-drop.mp3", t);
    }
    // Nine rising chords, one scale step higher for each combo.
    for (int k = 1; k <= 9; ++k) {
        Track t(0.6);
        int root = k - 1;
        // The three notes start 35 ms apart like a strum. For k = 1 they are 72, 76 and 79; for k
        // = 9 they are 86, 89 and 93.
        for (int n = 0; n < 3; ++n) t.bell(n * 0.035, 0.55, noteHz(degree(72, root + n * 2)), 0.35);
        t.bell(0.1, 0.45, noteHz(degree(84, root)), 0.15);
        save(c, "audio/gem_dispel_" + std::to_string(k) + ".mp3", t);
    }
    {
        Track t(0.7);
        t.noise(0, 0.4, 0.5, 0.05, 0.6, 0.02, 4, 3);
        for (int n = 0; n < 4; ++n) t.bell(0.08 + n * 0.05, 0.5, noteHz(degree(79, n * 2)), 0.3);
        save(c, "audio/gem_dispel_item.mp3", t);
    }
    {
        Track t(0.8);
        const int notes[4] = {84, 88, 91, 96};
        for (int n = 0; n < 4; ++n) t.bell(n * 0.07, 0.6, noteHz(notes[n]), 0.35);
        t.noise(0.2, 0.5, 0.08, 0.9, 0.9, 0.05, 5, 4);
        save(c, "audio/getstar.wav", t);
    }
    {
        Track t(0.5);
        t.tone(0, 0.14, noteHz(79), noteHz(79), 0.5, Wave::Square, 0.005, 6);
        t.tone(0.15, 0.32, noteHz(84), noteHz(84), 0.5, Wave::Square, 0.005, 4);
        t.bell(0.15, 0.32, noteHz(96), 0.15);
        save(c, "audio/go.mp3", t);
    }
    {
        Track t(0.25);
        t.tone(0, 0.2, 180, 90, 0.8, Wave::Triangle, 0.001, 22);
        t.noise(0, 0.12, 0.6, 0.25, 0.05, 0.001, 35, 5);
        save(c, "audio/stone.wav", t);
    }
    {
        Track t(2.0);
        const int run[6] = {72, 76, 79, 84, 88, 91};
        for (int n = 0; n < 6; ++n) t.bell(n * 0.1, 0.5, noteHz(run[n]), 0.3);
        for (int n : {72, 76, 79, 84})
            t.tone(0.65, 1.3, noteHz(n), noteHz(n), 0.18, Wave::Triangle, 0.01, 2);
        // Together with the held notes above, this starts at 0.65 s, after the last note of the
        // run has begun at 0.5 s.
        t.bell(0.65, 1.3, noteHz(96), 0.2);
        save(c, "audio/winsound.mp3", t);
    }
    {
        Track t(1.7);
        const int fall[3] = {67, 66, 65};
        for (int n = 0; n < 3; ++n)
            t.tone(n * 0.35, 0.34, noteHz(fall[n]), noteHz(fall[n]) * 0.98, 0.5, Wave::Saw, 0.02,
                   3);
        // The three falling notes each sag by 2 %; this last one starts a semitone lower and
        // slides down four more.
        t.tone(1.05, 0.6, noteHz(64), noteHz(60), 0.5, Wave::Saw, 0.02, 2.5);
        save(c, "audio/losesound.mp3", t, -18);
    }
    {
        Track t(0.8);
        t.noise(0, 0.03, 0.6, 0.6, 0.6, 0.0005, 80, 6);
        for (int n = 0; n < 6; ++n) t.bell(0.05 + n * 0.05, 0.4, noteHz(degree(79, n)), 0.25);
        save(c, "audio/level_unlocked.wav", t);
    }
    {
        Track t(0.35);
        t.noise(0, 0.3, 0.6, 0.02, 0.4, 0.1, 6, 7);
        t.tone(0.05, 0.25, 400, 900, 0.35, Wave::Sine, 0.03, 8);
        save(c, "audio/popup-in.wav", t);
    }
    {
        Track t(0.6);
        // The noise darkens while the tone under it drops from 140 to 45 Hz.
        t.noise(0, 0.5, 1.0, 0.35, 0.03, 0.001, 9, 8);
        t.tone(0, 0.4, 140, 45, 0.9, Wave::Sine, 0.001, 8);
        save(c, "audio/artillery-fire.mp3", t);
    }
    {
        Track t(0.5);
        t.tone(0, 0.45, 1800, 260, 0.45, Wave::Square, 0.002, 5);
        // Stays 10 Hz above the square wave during the whole glide, so the two beat against each
        // other ten times a second.
        t.tone(0, 0.45, 1810, 270, 0.3, Wave::Saw, 0.002, 5);
        save(c, "audio/laser.mp3", t);
    }
    {
        Track t(1.6);
        t.noise(0, 1.6, 0.9, 0.02, 0.12, 0.6, 0.5, 9);
        t.noise(0.3, 1.1, 0.4, 0.15, 0.05, 0.4, 1.0, 10);
        save(c, "audio/rearrange_wind.mp3", t);
    }
    // The map tune: bright and easy, eight bars in C major.
    Tune map{116, 72, {0, 5, 3, 4, 0, 5, 3, 4}, {}, Wave::Triangle};
    // Four rows of 16 entries, two bars each, make the 64 eighth notes that eight bars need. Step
    // 7 is the tonic an octave up, and -1 is the note just below the tonic.
    map.melody = {0, -99, 2, 4, 7, 4, 2, -99, 5, -99, 4, 2,  0, 2,   4,   -99,
                  3, -99, 5, 3, 1, 3, 5, 7,   4, -99, 6, 4,  2, 4,   6,   -99,
                  0, 2,   4, 7, 9, 7, 4, 2,   5, -99, 7, 5,  4, 2,   0,   -99,
                  3, 5,   8, 7, 5, 3, 1, -99, 4, 2,   1, -1, 0, -99, -99, -99};
    save(c, "audio/launch-bgm.mp3", tune(map), -20);
    // The play tune: bouncier, eight bars in F major.
    Tune play{132, 65, {0, 3, 4, 0, 5, 3, 1, 4}, {}, Wave::Square};
    play.melody = {4, 4,   -99, 2, 4, -99, 7, -99, 3, 5,   3, 1,   3, -99, 5,   -99,
                   4, 6,   8,   6, 4, -99, 2, -99, 7, 4,   2, 0,   2, 4,   7,   -99,
                   5, -99, 7,   9, 7, 5,   3, -99, 3, 3,   5, -99, 3, 1,   0,   -99,
                   1, 3,   5,   6, 5, 3,   1, -99, 4, -99, 1, 2,   4, -99, -99, -99};
    // The lower target keeps the music under the effects, which mostly use -16.
    save(c, "audio/game-bgm.mp3", tune(play), -21);
}

}  // namespace artgen
