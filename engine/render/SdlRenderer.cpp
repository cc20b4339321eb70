/*
 * Turns the scene's draws into batches of triangles for SDL. Quads and triangles are carried to
 * target pixels and gathered by queue() while texture and blend stay the same; flush() hands them
 * over, and it must run before the target or the clip rectangle changes, or waiting draws would
 * land in the wrong place. Scissor clips become SDL clip rectangles. A stencil clip draws its
 * shape into one offscreen target and its content into another, and popClip() multiplies the two
 * and lays the result over the target that was current before. SDL's software driver takes a path
 * of its own, with straight alpha and the multiplication done on the CPU.
 */
#include "SdlRenderer.h"

#include "Log.h"
#include "Texture2D.h"
#include "TextureHandles.h"

#include <algorithm>
#include <cmath>

namespace fe {
namespace {

// At four vertices a quad, a batch holds up to 12000 quads.
constexpr size_t kMaxBatchVertices = 48000;
// The handle's slot part for a texture that could not be uploaded.
constexpr uint64_t kRefusedUpload = 0xffffffffu;

SDL_BlendMode custom(SDL_BlendFactor src, SDL_BlendFactor dst, SDL_BlendFactor srcA,
                     SDL_BlendFactor dstA) {
    return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, srcA, dstA,
                                      SDL_BLENDOPERATION_ADD);
}

// The source factor is one because the colours already carry their alpha; multiplying again would
// darken soft edges.
SDL_BlendMode premultipliedOver() {
    return custom(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                  SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
}

// dst *= src alpha, for laying a mask over content.
SDL_BlendMode multiplyByAlpha() {
    return custom(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ZERO,
                  SDL_BLENDFACTOR_SRC_ALPHA);
}

// Scales the colour by its own alpha, rounded, for the premultiplied blends: 200 at alpha 128
// gives (25600 + 127) / 255 = 100. Alpha 255 would change nothing, so it skips the work.
SDL_Color toSdl(Color4B c, bool premultiply) {
    if (!premultiply || c.a == 255) return {c.r, c.g, c.b, c.a};
    auto mul = [&](unsigned char v) { return static_cast<Uint8>((v * c.a + 127) / 255); };
    return {mul(c.r), mul(c.g), mul(c.b), c.a};
}

// Divides the colours by alpha in place: 100 at alpha 128 gives (25500 + 64) / 128 = 199. Alpha 0
// has no colour to recover and would divide by zero. The cap at 255 catches a channel larger than
// its alpha, which would otherwise wrap round in a byte.
void unpremultiply(std::vector<unsigned char>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k) {
            rgba[i + k] =
                static_cast<unsigned char>(std::min(255u, (rgba[i + k] * 255 + a / 2) / a));
        }
    }
}

}  // namespace

// The registered callback holds this object's address, so the registration must end with the
// object, as the destructor sees to. The number it returns marks the handles this renderer gives
// out.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : _renderer(renderer),
      _generation(TextureHandles::registerOwner([this](uint64_t h) { releaseHandle(h); })) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) _software = std::string(info.name) == "software";
}

// The SDL_Renderer is not destroyed here. It must outlive this object, because destroying it frees
// its textures too. Released slots are null and are passed over.
SdlRenderer::~SdlRenderer() {
    for (SDL_Texture* t : _textures) {
        if (t) SDL_DestroyTexture(t);
    }
    for (auto& [key, t] : _thresholded) SDL_DestroyTexture(t);
    for (SDL_Texture* t : _targetPool) SDL_DestroyTexture(t);
    TextureHandles::unregisterOwner(_generation);
}

// A handle holds the owner's generation in its upper 32 bits and the slot plus one in its lower
// 32, so a lower part of 3 means slot 2. Handles of another generation are ignored, since their
// slot numbers belong to a different table.
void SdlRenderer::releaseHandle(uint64_t handle) {
    if ((handle >> 32) != _generation) return;
    size_t index = (handle & 0xffffffffu) - 1;
    // A lower part of 0 wraps round to a huge index and the refused-upload mark also lies far
    // beyond the table, so both stop here.
    if (index >= _textures.size() || !_textures[index]) return;
    // The batch still waiting may draw this picture, or a thresholded copy of it in a
    // stencil: it goes out before either is destroyed.
    bool queued = _batchTexture == _textures[index];
    for (const auto& [key, copy] : _thresholded)
        queued |= (key >> 8) == index && copy == _batchTexture;
    // The pointer is cleared even when nothing was waiting: a new texture may get the same
    // address, and queue() would then take it for the current batch's texture.
    if (queued) {
        flush();
        _batchTexture = nullptr;
    }
    SDL_DestroyTexture(_textures[index]);
    _textures[index] = nullptr;
    // Textures come and go all game long (every new label text is one): slots are
    // reused so the table stays as large as the most alive at once.
    _freeSlots.push_back(index);
    // Copies are keyed by slot, so they must go before the slot is used again, or the next picture
    // in it would be given this one's stencil shape.
    for (auto it = _thresholded.begin(); it != _thresholded.end();) {
        if ((it->first >> 8) == index) {
            SDL_DestroyTexture(it->second);
            it = _thresholded.erase(it);
        } else {
            ++it;
        }
    }
}

// Uploads the picture on its first use and afterwards finds it through the handle stored on the
// texture. Returns null when the upload was refused, and callers then leave the draw out.
SDL_Texture* SdlRenderer::textureFor(const Texture2D* texture) {
    uint64_t handle = texture->rendererHandle(_generation);
    size_t index = (handle & 0xffffffffu) - 1;
    SDL_Texture* uploaded = nullptr;
    if ((handle >> 32) == _generation) {
        // A picture the GPU refused (larger than it takes) is not tried, and logged,
        // again every frame.
        if ((handle & 0xffffffffu) == kRefusedUpload) return nullptr;
        if (index < _textures.size()) uploaded = _textures[index];
    }
    if (!uploaded) {
        int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        uploaded =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!uploaded) {
            log("Renderer: cannot upload texture '%s' (%dx%d): %s", texture->getPath().c_str(), w,
                h, SDL_GetError());
            const_cast<Texture2D*>(texture)->setRendererHandle((uint64_t(_generation) << 32) |
                                                               kRefusedUpload);
            return nullptr;
        }
        if (_software && texture->hasPremultipliedAlpha()) {
            // The software renderer has no premultiplied blending: hand it straight alpha.
            std::vector<unsigned char> straight = texture->getPixels();
            // Works on a copy, so the picture's own pixels stay premultiplied for its other
            // readers.
            unpremultiply(straight);
            SDL_UpdateTexture(uploaded, nullptr, straight.data(), w * 4);
        } else {
            SDL_UpdateTexture(uploaded, nullptr, texture->getPixels().data(), w * 4);
        }
        size_t slot = _textures.size();
        if (_freeSlots.empty()) {
            _textures.push_back(uploaded);
        } else {
            slot = _freeSlots.back();
            _freeSlots.pop_back();
            _textures[slot] = uploaded;
        }
        // The handle is a cache kept on the picture, hence the cast. One is added to the slot so
        // that a lower part of 0 never names one.
        const_cast<Texture2D*>(texture)->setRendererHandle((uint64_t(_generation) << 32) |
                                                           uint64_t(slot + 1));
    }
    // Setting the mode binds the texture on OpenGL at once, so only when it changes.
    SDL_ScaleMode want = texture->isAntiAlias() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_ScaleMode have = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(uploaded, &have) != 0 || have != want)
        SDL_SetTextureScaleMode(uploaded, want);
    return uploaded;
}

// A copy of the picture whose pixels are opaque white where alpha is above the threshold
// and clear elsewhere, sampled crisply so the edge stays hard.
SDL_Texture* SdlRenderer::thresholdTexture(const Texture2D* texture, float threshold) {
    // The upload comes first because it gives the picture the slot number that the key is built
    // from.
    if (!textureFor(texture)) return nullptr;
    size_t index = (texture->rendererHandle(_generation) & 0xffffffffu) - 1;
    int level = std::clamp(static_cast<int>(std::lround(threshold * 255)), 0, 255);
    // The slot sits above the eight bits of the level, so releaseHandle() gets it back with a
    // shift. Slot 3 at threshold 0.5 has level 128 and key 3 * 256 + 128 = 896.
    uint64_t key = (uint64_t(index) << 8) | uint64_t(level);
    auto found = _thresholded.find(key);
    if (found != _thresholded.end()) return found->second;
    int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    std::vector<unsigned char> pixels(texture->getPixels().size());
    const auto& source = texture->getPixels();
    for (size_t i = 0; i + 3 < source.size(); i += 4) {
        // Strictly above: at threshold 0.5 an alpha of 127 (0.498) goes and 128 (0.502) stays.
        bool keep = source[i + 3] / 255.0f > threshold;
        unsigned char v = keep ? 255 : 0;
        pixels[i] = pixels[i + 1] = pixels[i + 2] = pixels[i + 3] = v;
    }
    SDL_Texture* copy =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!copy) return nullptr;
    SDL_UpdateTexture(copy, nullptr, pixels.data(), w * 4);
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeNearest);
    _thresholded[key] = copy;
    return copy;
}

// On software even a premultiplied picture takes a straight blend, because textureFor() has
// already divided its colours by alpha.
SdlRenderer::Blend SdlRenderer::chooseBlend(const BlendFunc& blend,
                                            bool premultipliedSource) const {
    bool additive = blend.mode == BlendFunc::Mode::Additive;
    if (premultipliedSource && !_software)
        return additive ? Blend::AddPremultiplied : Blend::Premultiplied;
    return additive ? Blend::AddStraight : Blend::Straight;
}

SDL_BlendMode SdlRenderer::blendMode(Blend blend) const {
    switch (blend) {
        case Blend::Straight:
            return SDL_BLENDMODE_BLEND;
        case Blend::AddStraight:
            return SDL_BLENDMODE_ADD;
        case Blend::Premultiplied:
        // For a mask this joins overlapping draws without passing full cover: two draws of alpha
        // 0.5 give 0.5 + 0.5 * 0.5 = 0.75.
        case Blend::MaskUnion:
            return _software ? SDL_BLENDMODE_BLEND : premultipliedOver();
        // The alpha factors leave the target's alpha as it was, so a glow adds light without
        // making an offscreen target more opaque.
        case Blend::AddPremultiplied:
            return _software ? SDL_BLENDMODE_ADD
                             : custom(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE);
        // Each draw keeps 1 - alpha of what is there. From the opaque start pushClip() makes, two
        // draws of 0.5 leave 0.25, the exact opposite of their union.
        case Blend::MaskSubtract:
            // On software the union is drawn and inverted on the CPU afterwards.
            return _software ? SDL_BLENDMODE_BLEND
                             : custom(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    }
    return SDL_BLENDMODE_BLEND;
}

// Sends the waiting triangles and empties the lists, even when SDL refuses them, so a bad batch is
// not tried again. The batch's texture and blend stay set, and later draws of the same kind can
// carry on with them.
void SdlRenderer::flush() {
    if (_indices.empty()) return;
    SDL_BlendMode mode = blendMode(_batchBlend);
    // The blend is a property of the texture in SDL, or of the renderer for untextured geometry.
    // It is set just before the draw because one texture may be used with different blends in
    // turn.
    if (_batchTexture) {
        SDL_SetTextureBlendMode(_batchTexture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, mode);
    }
    if (SDL_RenderGeometry(_renderer, _batchTexture, _vertices.data(),
                           static_cast<int>(_vertices.size()), _indices.data(),
                           static_cast<int>(_indices.size())) != 0) {
        log("Renderer: geometry refused: %s", SDL_GetError());
    }
    ++_stats.drawCalls;
    _vertices.clear();
    _indices.clear();
}

// Joins a draw to the waiting batch if texture and blend match, and otherwise sends that batch
// first. Since a draw joins none but the latest batch, painter's order holds. A single call with
// more vertices than the limit still goes out whole, as a batch of its own.
void SdlRenderer::queue(SDL_Texture* texture, Blend blend, const SDL_Vertex* vertices, int count,
                        const int* indices, int indexCount) {
    if (texture != _batchTexture || blend != _batchBlend ||
        _vertices.size() + count > kMaxBatchVertices) {
        flush();
        _batchTexture = texture;
        _batchBlend = blend;
    }
    int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices, vertices + count);
    // Indices come in relative to the caller's vertices. For a third quad base is 8, so 0, 1, 2,
    // 2, 1, 3 become 8, 9, 10, 10, 9, 11.
    for (int i = 0; i < indexCount; ++i) _indices.push_back(base + indices[i]);
}

void SdlRenderer::drawQuad(const Texture2D* texture, const Quad& quad, const BlendFunc& blend,
                           const DrawSource& source) {
    if (!_scissors.empty() && _scissors.back().w <= 0) return;
    Point pixels[4];
    if (!cornersInPixels(quad, pixels, _targetW, _targetH)) return;
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {pixels[i].x, pixels[i].y};
        v[i].tex_coord = {quad.texCoords[i].x, quad.texCoords[i].y};
    }
    SDL_Texture* sdlTexture = nullptr;
    Blend mode;
    Color4B color = quad.color;
    // While a stencil is being shaped only coverage matters, so the draw's own blend is ignored
    // and the clip decides how it marks the mask.
    if (shapingStencil()) {
        const ClipInfo& clip = _clips.back().info;
        bool thresholded = clip.alphaThreshold < 1;
        if (thresholded) {
            // A flat quad has one alpha, so it passes or fails the threshold as a whole and needs
            // no thresholded copy.
            if (!texture && color.a / 255.0f <= clip.alphaThreshold) return;
            // Vertex colours multiply the texels, so white keeps the copy's 0 and 255 as they are.
            color = {255, 255, 255, 255};
            if (texture) sdlTexture = thresholdTexture(texture, clip.alphaThreshold);
        } else if (texture) {
            sdlTexture = textureFor(texture);
        }
        if (texture && !sdlTexture) return;
        mode = clip.inverted ? Blend::MaskSubtract : Blend::MaskUnion;
    } else {
        if (texture) {
            sdlTexture = textureFor(texture);
            if (!sdlTexture) return;
        }
        bool premultiplied = blend.premultiplied || (texture && texture->hasPremultipliedAlpha());
        mode = chooseBlend(blend, premultiplied);
    }
    // The mask blends need no premultiplied colour, because only a mask's alpha is read when the
    // clip is combined.
    bool premultiplyColor = mode == Blend::Premultiplied || mode == Blend::AddPremultiplied;
    SDL_Color c = toSdl(color, premultiplyColor);
    for (SDL_Vertex& vertex : v) vertex.color = c;
    // The corners run bottom-left, bottom-right, top-left, top-right, so the two triangles share
    // the edge from bottom-right to top-left.
    static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
    queue(sdlTexture, mode, v, 4, kIndices, 6);
    ++_stats.quads;
}

void SdlRenderer::drawTriangles(const std::vector<Vertex>& vertices, const BlendFunc& blend,
                                const DrawSource& source) {
    if (!_scissors.empty() && _scissors.back().w <= 0) return;
    bool shaping = shapingStencil();
    float threshold = shaping ? _clips.back().info.alphaThreshold : 1;
    Blend mode = shaping ? (_clips.back().info.inverted ? Blend::MaskSubtract : Blend::MaskUnion)
                         : chooseBlend(blend, blend.premultiplied);
    bool premultiplyColor = mode == Blend::Premultiplied || mode == Blend::AddPremultiplied;
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    // Vertices left over after the last whole triangle are ignored: 7 vertices draw two triangles.
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        // The first vertex's alpha decides for the whole triangle.
        if (shaping && threshold < 1 && vertices[i].color.a / 255.0f <= threshold) continue;
        for (size_t k = i; k < i + 3; ++k) {
            Point p = _toPixels.apply(vertices[k].position);
            Color4B color =
                shaping && threshold < 1 ? Color4B{255, 255, 255, 255} : vertices[k].color;
            out.push_back({{p.x, p.y}, toSdl(color, premultiplyColor), {0, 0}});
        }
    }
    // Returning before queue() keeps an empty draw from breaking up the waiting batch.
    if (out.empty()) return;
    std::vector<int> indices(out.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
    queue(nullptr, mode, out.data(), static_cast<int>(out.size()), indices.data(),
          static_cast<int>(indices.size()));
}

// Waiting draws belong to the old target, so they go out before the switch. Null means the window.
void SdlRenderer::setTarget(SDL_Texture* target) {
    flush();
    if (SDL_SetRenderTarget(_renderer, target) != 0)
        log("Renderer: render target refused: %s", SDL_GetError());
    _target = target;
    if (!_scissors.empty() && _scissors.back().w > 0) {
        // SDL's OpenGL back end keeps the scissor it last sent when only the target
        // changes, though a target's rows run the other way: send a different one first
        // so the real one is worked out again for this target.
        SDL_Rect other = _scissors.back();
        other.w += 1;
        SDL_RenderSetClipRect(_renderer, &other);
    }
    applyScissor();
}

// An empty clip also turns SDL's clipping off. What keeps it empty is that drawQuad() and
// drawTriangles() return early while the innermost scissor has no width.
void SdlRenderer::applyScissor() {
    if (_scissors.empty() || _scissors.back().w <= 0) {
        SDL_RenderSetClipRect(_renderer, nullptr);
    } else {
        SDL_RenderSetClipRect(_renderer, &_scissors.back());
    }
}

// Hands out a target of the frame's size, from the pool if one is free. The pool holds a single
// size, so it is thrown away when the frame's size changes. A reused target still shows its last
// picture, so the caller must clear it before drawing.
SDL_Texture* SdlRenderer::acquireTarget() {
    if (_poolW != _targetW || _poolH != _targetH) {
        for (SDL_Texture* t : _targetPool) SDL_DestroyTexture(t);
        _targetPool.clear();
        _poolW = _targetW;
        _poolH = _targetH;
    }
    if (!_targetPool.empty()) {
        SDL_Texture* t = _targetPool.back();
        _targetPool.pop_back();
        return t;
    }
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                       std::max(_targetW, 1), std::max(_targetH, 1));
    if (!t) {
        log("Renderer: cannot create a clipping target: %s", SDL_GetError());
        return nullptr;
    }
    // Targets are laid back pixel for pixel, so no smoothing is wanted.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

// Each open stencil clip holds two targets, so the pool grows with the deepest nesting and not
// with the number of clips in a frame.
void SdlRenderer::releaseTarget(SDL_Texture* target) {
    if (target) _targetPool.push_back(target);
}

void SdlRenderer::pushClip(const ClipInfo& clip) {
    // Draws made before the clip must not be cut by it.
    flush();
    if (clip.kind == ClipInfo::Kind::Scissor) {
        int rect[4];
        clipRectInPixels(clip, rect);
        SDL_Rect r{rect[0], rect[1], rect[2], rect[3]};
        // Each entry is already cut by those around it, so the top one alone is the clip in force
        // and popping brings back the outer one. (0, 0, 100, 100) around (50, 50, 100, 100) leaves
        // (50, 50, 50, 50).
        if (!_scissors.empty()) {
            SDL_Rect both;
            if (!SDL_IntersectRect(&r, &_scissors.back(), &both)) both = {0, 0, 0, 0};
            r = both;
        }
        // Zeroing both sides lets the rest of the code test the width alone: a clip 40 wide and 0
        // high would otherwise pass as open.
        if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};  // nothing shows inside an empty clip
        _scissors.push_back(r);
        ClipLevel level;
        level.info = clip;
        level.shaping = false;
        _clips.push_back(level);
        applyScissor();
        return;
    }
    ClipLevel level;
    level.info = clip;
    // Kept so that a stencil clip inside another is laid into the outer clip's target and not
    // straight into the window.
    level.parentTarget = _target;
    level.mask = acquireTarget();
    level.content = acquireTarget();
    _clips.push_back(level);
    setTarget(level.mask);
    // An inverted mask starts full and its draws take away from it. On software it starts clear
    // like a normal one, and combineOnCpu() turns it round.
    bool opaqueStart = clip.inverted && !_software;
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, opaqueStart ? 255 : 0);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::beginClippedContent() {
    if (_clips.empty() || !_clips.back().shaping) {
        log("Renderer: beginClippedContent without a stencil clip being shaped");
        return;
    }
    _clips.back().shaping = false;
    // The last stencil draws may still be waiting; setTarget() sends them to the mask before it
    // switches.
    setTarget(_clips.back().content);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
}

// Reads mask and content back, multiplies them and draws the result over the parent target.
// Blending onto a clear target has left the content premultiplied, so all four channels take the
// mask's alpha. White at half alpha (128 in each channel) under a mask of 128 becomes 64 in each.
void SdlRenderer::combineOnCpu(const ClipLevel& level) {
    std::vector<unsigned char> mask(size_t(_targetW) * _targetH * 4), content(mask.size());
    setTarget(level.mask);
    SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, mask.data(), _targetW * 4);
    setTarget(level.content);
    SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, content.data(), _targetW * 4);
    for (size_t i = 0; i + 3 < content.size(); i += 4) {
        unsigned m = level.info.inverted ? 255u - mask[i + 3] : mask[i + 3];
        for (int k = 0; k < 4; ++k)
            content[i + k] = static_cast<unsigned char>((content[i + k] * m + 127) / 255);
    }
    // The result is drawn with a straight blend, so the colours are divided again: 64 at alpha 64
    // goes back to 255.
    unpremultiply(content);
    SDL_Texture* combined = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_STATIC, _targetW, _targetH);
    // The parent comes back before the early return, so later draws reach it even if the combined
    // texture could not be made.
    setTarget(level.parentTarget);
    if (!combined) return;
    SDL_UpdateTexture(combined, nullptr, content.data(), _targetW * 4);
    SDL_SetTextureBlendMode(combined, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(_renderer, combined, nullptr, nullptr);
    SDL_DestroyTexture(combined);
}

void SdlRenderer::popClip() {
    if (_clips.empty()) {
        log("Renderer: popClip without pushClip");
        return;
    }
    // Must come before the clip is taken off, so its last draws still go out under it.
    flush();
    ClipLevel level = _clips.back();
    _clips.pop_back();
    if (level.info.kind == ClipInfo::Kind::Scissor) {
        if (!_scissors.empty()) _scissors.pop_back();
        applyScissor();
        return;
    }
    if (level.shaping) {
        // No children were drawn: the content is empty.
        setTarget(level.content);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
    }
    if (_software) {
        combineOnCpu(level);
    } else if (level.mask && level.content) {
        // The mask's alpha scales the content's colours and alpha together, which keeps it
        // premultiplied: alpha 200 under a mask of 128 becomes about 100. That is why it can then
        // go over the parent with the premultiplied blend.
        setTarget(level.content);
        SDL_SetTextureBlendMode(level.mask, multiplyByAlpha());
        SDL_RenderCopy(_renderer, level.mask, nullptr, nullptr);
        setTarget(level.parentTarget);
        SDL_SetTextureBlendMode(level.content, premultipliedOver());
        SDL_RenderCopy(_renderer, level.content, nullptr, nullptr);
    } else {
        setTarget(level.parentTarget);
    }
    releaseTarget(level.mask);
    releaseTarget(level.content);
}

void SdlRenderer::beginFrame() {
    // Leftover clips are closed before the size is read again, because combining them relies on
    // _targetW and _targetH still matching their targets.
    if (!_clips.empty()) {
        log("Renderer: %zu clips left open by the last frame", _clips.size());
        while (!_clips.empty()) popClip();
    }
    _scissors.clear();
    _stats = {};
    // The window must be the target before the size is asked for, since SDL reports the size of
    // the current target.
    setTarget(nullptr);
    SDL_GetRendererOutputSize(_renderer, &_targetW, &_targetH);
    SDL_SetRenderDrawColor(_renderer, _clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    SDL_RenderClear(_renderer);
    ++_stats.clears;
}

void SdlRenderer::endFrame() {
    if (!_clips.empty()) {
        log("Renderer: %zu clips left open at the end of the frame", _clips.size());
        while (!_clips.empty()) popClip();
    }
    // Two queues empty in turn: first this class's batch into SDL, then SDL's own commands into
    // the driver.
    flush();
    // Headless frames are never presented; without this SDL would keep queueing every
    // frame's commands.
    SDL_RenderFlush(_renderer);
    if (_finishEachFrame) {
        // Reading a pixel back waits until the frame is drawn.
        SDL_Rect one{0, 0, 1, 1};
        unsigned char pixel[4];
        SDL_RenderReadPixels(_renderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    }
}

void SdlRenderer::present() {
    flush();
    SDL_RenderPresent(_renderer);
}

// Reads the current target, which is the window once endFrame() has closed the clips. On failure
// the size is still set and the pixels are all zero.
bool SdlRenderer::readPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    flush();
    width = _targetW;
    height = _targetH;
    rgba.assign(size_t(width) * height * 4, 0);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) !=
        0) {
        log("Renderer: cannot read the frame: %s", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace fe
