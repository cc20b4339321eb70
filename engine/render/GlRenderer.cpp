#include "GlRenderer.h"

#include "Log.h"
#include "Premultiply.h"
#include "Texture2D.h"
#include "TextureHandles.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fe {
namespace {

// 16-bit indices reach 65,536 vertices: 16,384 quads a draw call.
constexpr size_t kMaxQuads = 16384;
// The handle's slot part for a texture the GPU refused (larger than it takes).
constexpr uint32_t kRefusedUpload = 0xffffffffu;
constexpr int kTextured = 1, kDiscarding = 2, kTinted = 4, kVariants = 8;
// Pictures from this size up (a side) keep where they are clear or opaque.
constexpr int kCoveredSize = 48;

const char* const kVertexBody = R"(
IN vec2 a_position;
IN vec2 a_uv;
IN vec4 a_color;
uniform vec2 u_scale;
OUT vec2 v_uv;
OUT vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position * u_scale + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

const char* const kFragmentBody = R"(
IN vec2 v_uv;
IN vec4 v_color;
uniform sampler2D u_texture;
uniform float u_threshold;
void main() {
#if defined(TEXTURED) && defined(TINTED)
    vec4 c = TEXTURE(u_texture, v_uv) * v_color;
#elif defined(TEXTURED)
    vec4 c = TEXTURE(u_texture, v_uv);
#else
    vec4 c = v_color;
#endif
#ifdef DISCARDING
    if (c.a <= u_threshold) discard;
#endif
    FRAG_COLOR = c;
}
)";

const char* const kCoreVertex = "#version 330 core\n#define IN in\n#define OUT out\n";
const char* const kEsVertex = "#version 100\n#define IN attribute\n#define OUT varying\n";
const char* const kCoreFragment =
    "#version 330 core\n#define IN in\n#define TEXTURE texture\nout vec4 o_color;\n"
    "#define FRAG_COLOR o_color\n";
// Texture coordinates into a large atlas need more than half floats.
const char* const kEsFragment =
    "#version 100\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\n"
    "precision mediump float;\n#endif\n#define IN varying\n#define TEXTURE texture2D\n"
    "#define FRAG_COLOR gl_FragColor\n";

GLuint compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log("Renderer: a shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The straight colour as the shaders take it: multiplied by its alpha.
void premultiplied(Color4B c, uint8_t out[4]) {
    out[0] = multiplyByAlpha(c.r, c.a);
    out[1] = multiplyByAlpha(c.g, c.a);
    out[2] = multiplyByAlpha(c.b, c.a);
    out[3] = c.a;
}

bool near(float a, float b) {
    return std::abs(a - b) < 1e-3f;
}

// A piece of a quad drawn from the quad's resampled copy: its corners moved to the pixel
// edges bounding the same pixel centres, where the copy's texels fall one a pixel. False
// when no pixel centre is left inside.
bool onCopy(const Point in[4], const ResampledCopies::Placement& p, Point pixels[4], Point uv[4]) {
    for (int i = 0; i < 4; ++i) {
        float x = std::clamp(std::ceil(in[i].x - 0.5f), float(p.x), float(p.x + p.width));
        float y = std::clamp(std::ceil(in[i].y - 0.5f), float(p.y), float(p.y + p.height));
        pixels[i] = Point(x, y);
        uv[i] = Point((x - float(p.x)) / float(p.width), (y - float(p.y)) / float(p.height));
    }
    float x0 = pixels[0].x, x1 = x0, y0 = pixels[0].y, y1 = y0;
    for (const Point& c : {pixels[1], pixels[2], pixels[3]}) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return x1 > x0 && y1 > y0;
}

}  // namespace

GlRenderer::GlRenderer(SDL_Window* window, SDL_GLContext context)
    : _window(window),
      _context(context),
      _owner(TextureHandles::registerOwner([this](uint64_t h) { releaseHandle(h); })) {
    if (!makeCurrent()) {
        log("Renderer: the OpenGL context cannot be made current: %s", SDL_GetError());
        return;
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    _version = version ? version : "";
    _gles = !epoxy_is_desktop_gl();
    int have = epoxy_gl_version();
    if (have < (_gles ? 20 : 33)) {
        log("Renderer: OpenGL %s is older than the renderer needs", _version.c_str());
        return;
    }
    int stencilBits = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencilBits);
    if (stencilBits < 8) {
        log("Renderer: the OpenGL surface has %d stencil bits, clips need 8", stencilBits);
        return;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    if (!buildPrograms()) return;

    if (!_gles) {
        glGenVertexArrays(1, &_vao);
        glBindVertexArray(_vao);
        glGenSamplers(1, &_crispSampler);
        glSamplerParameteri(_crispSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(_crispSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(_crispSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(_crispSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    std::vector<uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        auto b = static_cast<uint16_t>(q * 4);
        for (uint16_t k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<uint16_t>(b + k));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    const auto stride = GLsizei(sizeof(GlVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, r)));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    _vertices.reserve(kMaxQuads * 4);
    _ready = glGetError() == GL_NO_ERROR;
    if (!_ready) log("Renderer: OpenGL refused the renderer's set-up");
}

GlRenderer::~GlRenderer() {
    TextureHandles::unregisterOwner(_owner);
    if (!makeCurrent()) return;
    _copies.clear();
    for (const Slot& s : _slots) {
        if (s.id) glDeleteTextures(1, &s.id);
    }
    for (const Program& p : _programs) {
        if (p.id) glDeleteProgram(p.id);
    }
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_crispSampler) glDeleteSamplers(1, &_crispSampler);
}

bool GlRenderer::makeCurrent() {
    if (SDL_GL_GetCurrentContext() == _context) return true;
    return SDL_GL_MakeCurrent(_window, _context) == 0;
}

bool GlRenderer::buildPrograms() {
    for (int variant = 0; variant < kVariants; ++variant) {
        std::string defines;
        if (variant & kTextured) defines += "#define TEXTURED\n";
        if (variant & kDiscarding) defines += "#define DISCARDING\n";
        if (variant & kTinted) defines += "#define TINTED\n";
        GLuint vs =
            compile(GL_VERTEX_SHADER, std::string(_gles ? kEsVertex : kCoreVertex) + kVertexBody);
        GLuint fs = compile(GL_FRAGMENT_SHADER, std::string(_gles ? kEsFragment : kCoreFragment) +
                                                    defines + kFragmentBody);
        if (!vs || !fs) {
            if (vs) glDeleteShader(vs);
            if (fs) glDeleteShader(fs);
            return false;
        }
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_uv");
        glBindAttribLocation(program, 2, "a_color");
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char info[1024] = {};
            glGetProgramInfoLog(program, sizeof info, nullptr, info);
            log("Renderer: the shaders do not link: %s", info);
            glDeleteProgram(program);
            return false;
        }
        Program& p = _programs[variant];
        p.id = program;
        p.scale = glGetUniformLocation(program, "u_scale");
        p.threshold = glGetUniformLocation(program, "u_threshold");
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    }
    _programInUse = -1;
    return true;
}

void GlRenderer::releaseHandle(uint64_t handle) {
    uint32_t part = TextureHandles::slotPart(handle);
    if (part == kRefusedUpload || part == 0 || part > _slots.size()) return;
    Slot& slot = _slots[part - 1];
    if (!slot.id || !makeCurrent()) return;
    // The frame's waiting draws may use this picture (and its coverage).
    drawPending();
    // Quads held for the clear may draw this picture too.
    if (!_held.empty()) resolveClear();
    // A batch still waiting may draw this picture: it goes out first.
    if (_batch.texture == slot.id) flush();
    _copies.forget(slot.id);
    glDeleteTextures(1, &slot.id);
    if (_boundTexture == slot.id) _boundTexture = 0;
    if (_batch.texture == slot.id) _batch.texture = 0;
    slot = {};
    // Textures come and go all game long (every new label text is one): slots are
    // reused so the table stays as large as the most alive at once.
    _freeSlots.push_back(part - 1);
}

const GlRenderer::Slot* GlRenderer::slotFor(const Texture2D* texture) {
    uint64_t handle = texture->rendererHandle(_owner);
    Slot* slot = nullptr;
    if (TextureHandles::ownerOf(handle) == _owner) {
        uint32_t part = TextureHandles::slotPart(handle);
        // A picture the GPU refused is not tried, and logged, again every frame.
        if (part == kRefusedUpload) return nullptr;
        if (part >= 1 && part <= _slots.size() && _slots[part - 1].id) slot = &_slots[part - 1];
    }
    auto* writable = const_cast<Texture2D*>(texture);
    if (!slot) {
        // Another renderer's work (a picture of its dying) may have left its context current.
        if (!makeCurrent()) return nullptr;
        int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        if (w > _maxTextureSize || h > _maxTextureSize) {
            log("Renderer: cannot upload texture '%s' (%dx%d): larger than the GPU's %d",
                texture->getPath().c_str(), w, h, _maxTextureSize);
            writable->setRendererHandle(TextureHandles::make(_owner, kRefusedUpload));
            return nullptr;
        }
        const auto& pixels = texture->getPixels();
        bool opaque = true;
        const unsigned char* data = pixels.data();
        if (texture->hasPremultipliedAlpha()) {
            for (size_t i = 3; i < pixels.size() && opaque; i += 4) opaque = pixels[i] == 255;
        } else {
            _scratch.resize(pixels.size());
            for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
                uint8_t a = pixels[i + 3];
                opaque &= a == 255;
                _scratch[i] = multiplyByAlpha(pixels[i], a);
                _scratch[i + 1] = multiplyByAlpha(pixels[i + 1], a);
                _scratch[i + 2] = multiplyByAlpha(pixels[i + 2], a);
                _scratch[i + 3] = a;
            }
            data = _scratch.data();
        }
        Slot fresh;
        fresh.opaque = opaque;
        fresh.linear = texture->isAntiAlias();
        fresh.width = w;
        fresh.height = h;
        // Small pictures (most text) are not worth cutting up.
        if (!opaque && w >= kCoveredSize && h >= kCoveredSize)
            fresh.coverage = std::make_shared<AlphaCoverage>(w, h, data);
        glGenTextures(1, &fresh.id);
        glBindTexture(GL_TEXTURE_2D, fresh.id);
        _boundTexture = fresh.id;
        GLint filter = fresh.linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        if (GLenum error = glGetError(); error != GL_NO_ERROR) {
            log("Renderer: cannot upload texture '%s' (%dx%d): OpenGL error 0x%x",
                texture->getPath().c_str(), w, h, error);
            glDeleteTextures(1, &fresh.id);
            _boundTexture = 0;
            writable->setRendererHandle(TextureHandles::make(_owner, kRefusedUpload));
            return nullptr;
        }
        size_t index = _slots.size();
        if (_freeSlots.empty()) {
            _slots.push_back(fresh);
        } else {
            index = _freeSlots.back();
            _freeSlots.pop_back();
            _slots[index] = fresh;
        }
        // Taking its place may push out another renderer's copy, on that one's context.
        writable->setRendererHandle(TextureHandles::make(_owner, uint32_t(index + 1)));
        makeCurrent();
        return &_slots[index];
    }
    if (slot->linear != texture->isAntiAlias()) {
        if (!makeCurrent()) return nullptr;
        // The quads already waiting keep the filtering they were drawn with.
        drawPending();
        if (_batch.texture == slot->id) flush();
        slot->linear = texture->isAntiAlias();
        glBindTexture(GL_TEXTURE_2D, slot->id);
        _boundTexture = slot->id;
        GLint filter = slot->linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    return slot;
}

void GlRenderer::useProgram(const BatchKey& key) {
    int variant = (key.texture ? kTextured : 0) | (key.threshold >= 0 ? kDiscarding : 0) |
                  (key.tinted ? kTinted : 0);
    Program& p = _programs[variant];
    if (_programInUse != variant) {
        glUseProgram(p.id);
        _programInUse = variant;
    }
    if (p.scaledFor[0] != _targetW || p.scaledFor[1] != _targetH) {
        glUniform2f(p.scale, 2.0f / float(std::max(_targetW, 1)),
                    -2.0f / float(std::max(_targetH, 1)));
        p.scaledFor[0] = _targetW;
        p.scaledFor[1] = _targetH;
    }
    if ((variant & kDiscarding) && p.thresholdSet != key.threshold) {
        glUniform1f(p.threshold, key.threshold);
        p.thresholdSet = key.threshold;
    }
}

void GlRenderer::flush() {
    if (_vertices.empty()) return;
    useProgram(_batch);
    if (_batch.texture && _boundTexture != _batch.texture) {
        glBindTexture(GL_TEXTURE_2D, _batch.texture);
        _boundTexture = _batch.texture;
    }
    bool crisp = _batch.crisp && _crispSampler;
    if (crisp != _crispInUse) {
        glBindSampler(0, crisp ? _crispSampler : 0);
        _crispInUse = crisp;
    }
    constexpr int kNoBlending = -2;
    int blend = _batch.opaque ? kNoBlending : static_cast<int>(_batch.blend);
    if (_blendInUse != blend) {
        if (_batch.opaque) {
            glDisable(GL_BLEND);
        } else {
            if (_blendInUse == kNoBlending) glEnable(GL_BLEND);
            if (_batch.blend == Blend::Additive) {
                glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            } else {
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        _blendInUse = blend;
    }
    // A fresh store each batch: the driver need not wait for the last draw to finish
    // reading the old one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(GlVertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++_stats.drawCalls;
    _vertices.clear();
}

void GlRenderer::queueQuad(const BatchKey& key, const Point pixels[4], const Point uv[4],
                           const uint8_t color[4]) {
    if (!key.sameBatch(_batch) || _vertices.size() + 4 > kMaxQuads * 4) {
        flush();
        _batch = key;
    }
    _batch.opaque = _batch.opaque && key.opaque;
    _batch.crisp = _batch.crisp && key.crisp;
    _batch.tinted = _batch.tinted || key.tinted;
    for (int i = 0; i < 4; ++i) {
        _vertices.push_back(
            {pixels[i].x, pixels[i].y, uv[i].x, uv[i].y, color[0], color[1], color[2], color[3]});
    }
}

void GlRenderer::resolveClear() {
    if (!_clearPending) return;
    _clearPending = false;
    flush();
    glClearColor(_clearColor.r / 255.f, _clearColor.g / 255.f, _clearColor.b / 255.f,
                 _clearColor.a / 255.f);
    bool anyCovered =
        std::find(_rowsCovered.begin(), _rowsCovered.end(), true) != _rowsCovered.end();
    if (_clearHidden) {
        // Opaque draws later in the frame cover every pixel.
    } else if (!anyCovered) {
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        ++_stats.clears;
    } else {
        // Each run of rows left uncovered, cleared on its own.
        glEnable(GL_SCISSOR_TEST);
        bool cleared = false;
        for (int row = 0; row < _targetH;) {
            if (_rowsCovered[size_t(row)]) {
                ++row;
                continue;
            }
            int end = row;
            while (end < _targetH && !_rowsCovered[size_t(end)]) ++end;
            glScissor(0, _targetH - end, _targetW, end - row);
            glClear(GL_COLOR_BUFFER_BIT);
            cleared = true;
            row = end;
        }
        if (cleared) ++_stats.clears;
    }
    // The held quads were drawn inside scissors as large as the target, if any.
    glDisable(GL_SCISSOR_TEST);
    for (const HeldQuad& q : _held) queueQuad(q.key, q.pixels, q.uv, q.color);
    _held.clear();
    flush();
    applyScissor();
}

// Nothing open but scissors over the whole target (a window without letterbox bars).
bool GlRenderer::clipsSpanTarget() const {
    return std::all_of(_clips.begin(), _clips.end(),
                       [&](const ClipLevel& level) {
                           return level.info.kind == ClipInfo::Kind::Scissor;
                       }) &&
           (_scissors.empty() || (_scissors.back()[0] <= 0 && _scissors.back()[1] <= 0 &&
                                  _scissors.back()[0] + _scissors.back()[2] >= _targetW &&
                                  _scissors.back()[1] + _scissors.back()[3] >= _targetH));
}

// An axis-aligned rectangle across the whole width marks the rows whose pixel centres it
// covers; false for any other shape.
bool GlRenderer::coverRows(const Point p[4]) {
    float minX = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    float maxX = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    float minY = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    float maxY = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    if (minX > 1e-3f || maxX < float(_targetW) - 1e-3f) return false;
    // Every corner on a corner of the bounds, the two triangles' shared edge (1-2) and
    // the other pair (0-3) each a diagonal: the quad is the whole rectangle.
    for (int i = 0; i < 4; ++i) {
        if (!(near(p[i].x, minX) || near(p[i].x, maxX)) ||
            !(near(p[i].y, minY) || near(p[i].y, maxY)))
            return false;
    }
    auto same = [](Point a, Point b) { return near(a.x, b.x) && near(a.y, b.y); };
    auto opposite = [](Point a, Point b) { return !near(a.x, b.x) && !near(a.y, b.y); };
    if (!opposite(p[1], p[2]) || !opposite(p[0], p[3]) || same(p[0], p[1]) || same(p[0], p[2]))
        return false;
    // Only rows whose centres lie strictly inside: an edge through a centre may leave it
    // to the neighbour, and such a row is cleared before the strips are drawn.
    int first = std::max(0, static_cast<int>(std::floor(minY - 0.5f)) + 1);
    int last = std::min(_targetH, static_cast<int>(std::ceil(maxY - 0.5f)));
    for (int row = first; row < last; ++row) _rowsCovered[size_t(row)] = true;
    return true;
}

bool GlRenderer::texelExact(const Point p[4], const Point uv[4], int texW, int texH) {
    auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
    for (int i = 0; i < 4; ++i) {
        if (!whole(p[i].x) || !whole(p[i].y) || !whole(uv[i].x * float(texW)) ||
            !whole(uv[i].y * float(texH)))
            return false;
    }
    // Both edges from corner 0 run along an axis, on screen and in the picture, and are
    // as long in pixels as in texels.
    for (int k : {1, 2}) {
        float dx = p[k].x - p[0].x, dy = p[k].y - p[0].y;
        float du = (uv[k].x - uv[0].x) * float(texW), dv = (uv[k].y - uv[0].y) * float(texH);
        if ((!near(dx, 0) && !near(dy, 0)) || (!near(du, 0) && !near(dv, 0))) return false;
        if (!near(std::abs(dx) + std::abs(dy), std::abs(du) + std::abs(dv))) return false;
    }
    // The far corner closes the rectangle.
    return near(p[3].x, p[1].x + p[2].x - p[0].x) && near(p[3].y, p[1].y + p[2].y - p[0].y) &&
           near(uv[3].x, uv[1].x + uv[2].x - uv[0].x) && near(uv[3].y, uv[1].y + uv[2].y - uv[0].y);
}

// Without a threshold every drawn pixel counts; a fully clear one draws nothing.
float GlRenderer::thresholdOf(const ClipInfo& clip) {
    return clip.alphaThreshold < 1 ? std::max(clip.alphaThreshold, 0.f) : 0.f;
}

float GlRenderer::shapingThreshold() const {
    const ClipLevel* stencil = topStencil();
    return stencil ? thresholdOf(stencil->info) : 0;
}

const GlRenderer::ClipLevel* GlRenderer::topStencil() const {
    for (auto it = _clips.rbegin(); it != _clips.rend(); ++it) {
        if (it->info.kind == ClipInfo::Kind::Stencil) return &*it;
    }
    return nullptr;
}

void GlRenderer::growShapingArea(const Point* pixels, size_t count) {
    for (auto it = _clips.rbegin(); it != _clips.rend(); ++it) {
        if (it->info.kind != ClipInfo::Kind::Stencil) continue;
        for (size_t i = 0; i < count; ++i) {
            it->area.x0 = std::min(it->area.x0, pixels[i].x);
            it->area.y0 = std::min(it->area.y0, pixels[i].y);
            it->area.x1 = std::max(it->area.x1, pixels[i].x);
            it->area.y1 = std::max(it->area.y1, pixels[i].y);
        }
        return;
    }
}

void GlRenderer::drawQuad(const Texture2D* texture, const Quad& quad, const BlendFunc& blend,
                          const DrawSource& source) {
    if (!_ready) return;
    Point pixels[4];
    if (!cornersInPixels(quad, pixels, _targetW, _targetH)) return;
    const Slot* slot = texture ? slotFor(texture) : nullptr;
    if (texture && !slot) return;
    Pending op;
    op.kind = Pending::Kind::Quad;
    op.blend = blend.mode == BlendFunc::Mode::Additive ? Blend::Additive : Blend::Normal;
    op.color = quad.color;
    std::copy(pixels, pixels + 4, op.pixels);
    std::copy(quad.texCoords, quad.texCoords + 4, op.uv);
    FramePlan::Draw draw;
    std::copy(pixels, pixels + 4, draw.pixels);
    std::copy(quad.texCoords, quad.texCoords + 4, draw.uv);
    if (slot) {
        op.texture = slot->id;
        op.picture = texture;
        op.smooth = slot->linear;
        op.opaquePicture = slot->opaque;
        op.textureW = slot->width;
        op.textureH = slot->height;
        draw.textured = true;
        draw.coverage = slot->coverage.get();
        draw.opaquePicture = slot->opaque;
        draw.textureWidth = slot->width;
        draw.textureHeight = slot->height;
    }
    draw.covers = op.blend == Blend::Normal && quad.color.a == 255;
    draw.alpha = quad.color.a;
    // As BatchKey::sameBatch tells batches apart (a stencil's threshold is one a clip).
    draw.batch = op.texture * 2 + uint32_t(op.blend);
    _pending.push_back(op);
    _plan.addDraw(draw);
}

void GlRenderer::drawQuadNow(const Pending& op, const FramePlan::Piece* pieces, size_t count) {
    if (scissoredAway()) return;
    FramePlan::Piece whole;
    if (!pieces) {
        std::copy(op.pixels, op.pixels + 4, whole.pixels);
        std::copy(op.uv, op.uv + 4, whole.uv);
        pieces = &whole;
        count = 1;
    }
    BatchKey key;
    key.texture = op.texture;
    uint8_t color[4] = {255, 255, 255, 255};
    const ClipLevel* stencil = topStencil();
    if (stencil && stencil->shaping) {
        float threshold = shapingThreshold();
        // A flat stencil counts whole or not at all; a picture counts where its own
        // alpha is above the threshold.
        if (!op.texture && op.color.a / 255.f <= threshold) return;
        if (op.texture) key.threshold = threshold;
        key.crisp = true;
        for (size_t i = 0; i < count; ++i) {
            if (!stencil->info.inverted) growShapingArea(pieces[i].pixels, 4);
            queueQuad(key, pieces[i].pixels, pieces[i].uv, color);
        }
    } else {
        key.blend = op.blend;
        key.opaque =
            key.blend == Blend::Normal && op.color.a == 255 && (!op.texture || op.opaquePicture);
        key.crisp = op.texture && texelExact(op.pixels, op.uv, op.textureW, op.textureH);
        premultiplied(op.color, color);
        key.tinted = !(color[0] == 255 && color[1] == 255 && color[2] == 255 && color[3] == 255);
        ResampledCopies::Placement placement;
        unsigned copy = 0;
        if (op.picture && op.smooth && !key.crisp &&
            ResampledCopies::place(op.pixels, op.uv, op.textureW, op.textureH, _targetW, _targetH,
                                   placement))
            copy = resampledCopy(op, placement);
        if (copy) {
            key.texture = copy;
            key.crisp = true;
            ++_stats.resampled;
        }
        for (size_t i = 0; i < count; ++i) {
            const Point* corners = pieces[i].pixels;
            const Point* uv = pieces[i].uv;
            Point copyCorners[4], copyUv[4];
            if (copy) {
                if (!onCopy(corners, placement, copyCorners, copyUv)) continue;
                corners = copyCorners;
                uv = copyUv;
            }
            if (_clearPending && key.opaque && clipsSpanTarget() && coverRows(corners)) {
                HeldQuad held{key, {}, {}, {color[0], color[1], color[2], color[3]}};
                std::copy(corners, corners + 4, held.pixels);
                std::copy(uv, uv + 4, held.uv);
                _held.push_back(held);
                continue;
            }
            resolveClear();
            queueQuad(key, corners, uv, color);
        }
    }
    ++_stats.quads;
}

unsigned GlRenderer::resampledCopy(const Pending& op, const ResampledCopies::Placement& placement) {
    bool make = false;
    unsigned copy = _copies.find(op.texture, placement, make);
    if (!make) return copy;
    const auto& pixels = op.picture->getPixels();
    if (pixels.size() < size_t(op.textureW) * size_t(op.textureH) * 4) return 0;
    ResampledCopies::resample(pixels.data(), op.picture->hasPremultipliedAlpha(), op.textureW,
                              op.textureH, placement, _resampled);
    glGenTextures(1, &copy);
    glBindTexture(GL_TEXTURE_2D, copy);
    _boundTexture = copy;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, placement.width, placement.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, _resampled.data());
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        // Drawn from the picture instead; the copy is tried again next frame.
        glDeleteTextures(1, &copy);
        _boundTexture = 0;
        return 0;
    }
    _copies.made(op.texture, placement, copy);
    return copy;
}

void GlRenderer::releaseCopy(unsigned copy) {
    // The renderer's context may be gone at the end.
    if (SDL_GL_GetCurrentContext() != _context) return;
    if (_batch.texture == copy) {
        flush();
        _batch.texture = 0;
    }
    glDeleteTextures(1, &copy);
    if (_boundTexture == copy) _boundTexture = 0;
}

void GlRenderer::drawTriangles(const std::vector<Vertex>& vertices, const BlendFunc& blend,
                               const DrawSource& source) {
    if (!_ready || vertices.size() < 3) return;
    Pending op;
    op.kind = Pending::Kind::Triangles;
    op.blend = blend.mode == BlendFunc::Mode::Additive ? Blend::Additive : Blend::Normal;
    op.firstVertex = _pendingVertices.size();
    op.vertexCount = vertices.size() - vertices.size() % 3;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = 0; i < op.vertexCount; ++i) {
        Point p = _toPixels.apply(vertices[i].position);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
        _pendingVertices.push_back(vertices[i]);
    }
    _pending.push_back(op);
    _plan.addTriangles(x0, y0, x1, y1, uint32_t(op.blend));
}

void GlRenderer::drawTrianglesNow(const Vertex* vertices, size_t count, Blend blend) {
    if (scissoredAway()) return;
    const ClipLevel* stencil = topStencil();
    bool shaping = stencil && stencil->shaping;
    float threshold = shaping ? shapingThreshold() : 0;
    BatchKey key;
    if (!shaping) {
        resolveClear();
        key.blend = blend;
    }
    static constexpr Point kNoUv[4] = {};
    for (size_t i = 0; i + 2 < count; i += 3) {
        if (shaping && vertices[i].color.a / 255.f <= threshold) continue;
        // A triangle is a quad whose last two corners meet.
        Point pixels[4];
        for (int k = 0; k < 3; ++k) pixels[k] = _toPixels.apply(vertices[i + size_t(k)].position);
        pixels[3] = pixels[2];
        if (shaping && !stencil->info.inverted) growShapingArea(pixels, 3);
        if (!key.sameBatch(_batch) || _vertices.size() + 4 > kMaxQuads * 4) {
            flush();
            _batch = key;
        }
        for (int k = 0; k < 4; ++k) {
            uint8_t c[4] = {255, 255, 255, 255};
            if (!shaping) premultiplied(vertices[i + size_t(std::min(k, 2))].color, c);
            _vertices.push_back(
                {pixels[k].x, pixels[k].y, kNoUv[k].x, kNoUv[k].y, c[0], c[1], c[2], c[3]});
        }
    }
}

void GlRenderer::drawPending() {
    if (_pending.empty() || !makeCurrent()) return;
    _plan.decide();
    if (_clearPending && _plan.coversTarget()) _clearHidden = true;
    for (size_t i = 0; i < _pending.size(); ++i) {
        if (_pending[i].kind == Pending::Kind::Quad && _plan.fate(i) == FramePlan::Fate::Nothing)
            ++_stats.hidden;
    }
    for (uint32_t i : _plan.order()) {
        const Pending& op = _pending[i];
        switch (op.kind) {
            case Pending::Kind::Quad: {
                size_t count = 0;
                const FramePlan::Piece* pieces = _plan.pieces(i, count);
                if (pieces) ++_stats.trimmed;
                drawQuadNow(op, pieces, count);
                break;
            }
            case Pending::Kind::Triangles:
                drawTrianglesNow(&_pendingVertices[op.firstVertex], op.vertexCount, op.blend);
                break;
            case Pending::Kind::PushClip:
                pushClipNow(op.clip);
                break;
            case Pending::Kind::BeginContent:
                beginClippedContentNow();
                break;
            case Pending::Kind::PopClip:
                popClipNow();
                break;
        }
    }
    _pending.clear();
    _pendingVertices.clear();
}

void GlRenderer::applyScissor() {
    if (_scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    const auto& r = _scissors.back();
    if (r[2] <= 0) {
        glScissor(0, 0, 0, 0);
    } else {
        glScissor(r[0], _targetH - (r[1] + r[3]), r[2], r[3]);
    }
}

void GlRenderer::applyStencil() {
    const ClipLevel* top = topStencil();
    if (!top) {
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    int n = _stencilDepth;
    if (!top->shaping) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_EQUAL, n, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else if (top->info.inverted) {
        // Within the raised area the stencil's pixels go back down.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_EQUAL, n, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    } else {
        // The stencil's pixels that the parent lets through go up; one already up
        // (overdrawn) fails the test and stays.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_EQUAL, n - 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    }
}

// Raises (from ref to ref + 1) or lowers (from ref to ref - 1) the stencil over an area.
void GlRenderer::stencilPass(const Bounds& area, bool raise, int ref) {
    flush();
    float x0 = std::max(std::floor(area.x0), 0.f), y0 = std::max(std::floor(area.y0), 0.f);
    float x1 = std::min(std::ceil(area.x1), float(_targetW));
    float y1 = std::min(std::ceil(area.y1), float(_targetH));
    if (x1 <= x0 || y1 <= y0 || scissoredAway()) return;
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_EQUAL, ref, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, raise ? GL_INCR : GL_DECR);
    const Point pixels[4] = {{x0, y1}, {x1, y1}, {x0, y0}, {x1, y0}};
    static constexpr Point kNoUv[4] = {};
    static constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
    queueQuad(BatchKey{}, pixels, kNoUv, kWhite);
    flush();
}

GlRenderer::Bounds GlRenderer::parentArea() const {
    const ClipLevel* parent = topStencil();
    if (parent) return parent->area;
    return {0, 0, float(_targetW), float(_targetH)};
}

void GlRenderer::pushClip(const ClipInfo& clip) {
    if (!_ready) return;
    Pending op;
    op.kind = Pending::Kind::PushClip;
    op.clip = clip;
    _pending.push_back(op);
    if (clip.kind == ClipInfo::Kind::Scissor) {
        int rect[4];
        clipRectInPixels(clip, rect);
        _plan.pushScissor(rect[0], rect[1], rect[2], rect[3]);
    } else {
        _plan.pushStencil(clip.inverted, thresholdOf(clip));
    }
}

void GlRenderer::beginClippedContent() {
    if (!_ready) return;
    Pending op;
    op.kind = Pending::Kind::BeginContent;
    _pending.push_back(op);
    _plan.beginContent();
}

void GlRenderer::popClip() {
    if (!_ready) return;
    Pending op;
    op.kind = Pending::Kind::PopClip;
    _pending.push_back(op);
    _plan.pop();
}

void GlRenderer::pushClipNow(const ClipInfo& clip) {
    // Quads held for the clear were drawn outside this stencil.
    if (clip.kind == ClipInfo::Kind::Stencil) resolveClear();
    flush();
    ClipLevel level;
    level.info = clip;
    if (clip.kind == ClipInfo::Kind::Scissor) {
        int rect[4];
        clipRectInPixels(clip, rect);
        std::array<int, 4> r{rect[0], rect[1], rect[2], rect[3]};
        if (!_scissors.empty()) {
            const auto& outer = _scissors.back();
            int x0 = std::max(r[0], outer[0]), y0 = std::max(r[1], outer[1]);
            int x1 = std::min(r[0] + r[2], outer[0] + outer[2]);
            int y1 = std::min(r[1] + r[3], outer[1] + outer[3]);
            r = {x0, y0, x1 - x0, y1 - y0};
        }
        if (r[2] <= 0 || r[3] <= 0) r = {0, 0, 0, 0};  // nothing shows inside an empty clip
        _scissors.push_back(r);
        _clips.push_back(level);
        applyScissor();
        return;
    }
    if (_stencilDepth >= 255) log("Renderer: more than 255 stencil clips inside each other");
    if (!_stencilCleared) {
        // Once a frame, before its first stencil clip.
        glDisable(GL_SCISSOR_TEST);
        glStencilMask(0xff);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        applyScissor();
        _stencilCleared = true;
    }
    Bounds parent = parentArea();
    level.shaping = true;
    ++_stencilDepth;
    if (clip.inverted) {
        level.area = parent;
        stencilPass(parent, true, _stencilDepth - 1);
    } else {
        level.area = {1e30f, 1e30f, -1e30f, -1e30f};
    }
    level.parent = parent;
    _clips.push_back(level);
    applyStencil();
}

void GlRenderer::beginClippedContentNow() {
    if (_clips.empty() || _clips.back().info.kind != ClipInfo::Kind::Stencil ||
        !_clips.back().shaping) {
        log("Renderer: beginClippedContent without a stencil clip being shaped");
        return;
    }
    flush();
    ClipLevel& level = _clips.back();
    level.shaping = false;
    Bounds& a = level.area;
    a = {std::max(a.x0, level.parent.x0), std::max(a.y0, level.parent.y0),
         std::min(a.x1, level.parent.x1), std::min(a.y1, level.parent.y1)};
    applyStencil();
}

void GlRenderer::popClipNow() {
    if (_clips.empty()) {
        log("Renderer: popClip without pushClip");
        return;
    }
    flush();
    ClipLevel level = _clips.back();
    _clips.pop_back();
    if (level.info.kind == ClipInfo::Kind::Scissor) {
        if (!_scissors.empty()) _scissors.pop_back();
        applyScissor();
        return;
    }
    if (_stencilDepth == 1) {
        // Back outside every stencil clip nothing tests the stencil: the next clip this
        // frame clears it, which costs less than lowering this one's area.
        _stencilDepth = 0;
        _stencilCleared = false;
        applyStencil();
        return;
    }
    // What this clip raised goes back down, so the next clip at its depth starts clean.
    const Bounds& a = level.area;
    Bounds area{std::max(a.x0, level.parent.x0), std::max(a.y0, level.parent.y0),
                std::min(a.x1, level.parent.x1), std::min(a.y1, level.parent.y1)};
    stencilPass(area, false, _stencilDepth);
    --_stencilDepth;
    applyStencil();
}

void GlRenderer::beginFrame() {
    if (!_ready || !makeCurrent()) return;
    // A frame never ended still draws what it was given.
    drawPending();
    if (!_clips.empty()) {
        log("Renderer: %zu clips left open by the last frame", _clips.size());
        while (!_clips.empty()) popClipNow();
    }
    flush();
    _copies.beginFrame();
    _scissors.clear();
    _stencilDepth = 0;
    _stats = {};
    SDL_GL_GetDrawableSize(_window, &_targetW, &_targetH);
    glViewport(0, 0, _targetW, _targetH);
    applyScissor();
    applyStencil();
    _clearPending = true;
    _rowsCovered.assign(size_t(std::max(_targetH, 0)), false);
    _held.clear();
    _stencilCleared = false;
    _clearHidden = false;
    _plan.beginFrame(_targetW, _targetH);
}

void GlRenderer::endFrame() {
    if (!_ready || !makeCurrent()) return;
    drawPending();
    if (!_clips.empty()) {
        log("Renderer: %zu clips left open at the end of the frame", _clips.size());
        while (!_clips.empty()) popClipNow();
    }
    resolveClear();
    flush();
    if (_finishEachFrame) {
        glFinish();
    } else {
        glFlush();
    }
}

void GlRenderer::present() {
    if (!_ready || !makeCurrent()) return;
    drawPending();
    resolveClear();
    flush();
    SDL_GL_SwapWindow(_window);
}

bool GlRenderer::readPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    width = _targetW;
    height = _targetH;
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    if (!_ready || !makeCurrent()) {
        log("Renderer: cannot read the frame: no OpenGL context");
        return false;
    }
    drawPending();
    resolveClear();
    flush();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        log("Renderer: cannot read the frame: OpenGL error 0x%x", error);
        return false;
    }
    // OpenGL's rows run bottom-up.
    const size_t row = size_t(width) * 4;
    std::vector<unsigned char> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* top = rgba.data() + size_t(y) * row;
        unsigned char* bottom = rgba.data() + size_t(height - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return true;
}

}  // namespace fe
