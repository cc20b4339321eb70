#pragma once
#include "ScreenRenderer.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace fe {

// Draws through SDL_RenderGeometry, so every quad keeps its full affine transform, its
// colour and opacity. Consecutive draws with the same texture and blend go out as one
// geometry call; quads wholly outside the target are dropped before they cost anything.
//
// Stencil clips are drawn into render targets: the stencil subtree into a mask (a union
// of alphas, or an opaque mask the stencil is subtracted from when inverted), the
// children into a content target, which blending from clear leaves premultiplied; the
// content is multiplied by the mask's alpha and laid onto its parent premultiplied-over.
// On SDL's software renderer, which refuses custom blend modes, the combining is done on
// the CPU instead.
class SdlRenderer : public ScreenRenderer {
public:
    // The SDL renderer stays owned by the caller and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame() override;
    void drawQuad(const Texture2D* texture, const Quad& quad, const BlendFunc& blend,
                  const DrawSource& source) override;
    void drawTriangles(const std::vector<Vertex>& vertices, const BlendFunc& blend,
                       const DrawSource& source) override;
    void pushClip(const ClipInfo& clip) override;
    void beginClippedContent() override;
    void popClip() override;
    void endFrame() override;
    void present() override;
    bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height) override;
    const char* name() const override { return "SdlRenderer"; }

    bool isSoftware() const { return _software; }
    SDL_Renderer* sdl() const { return _renderer; }
    // Places for uploaded textures, alive or free for reuse.
    size_t textureSlots() const { return _textures.size(); }

    // The uploaded copy of a texture (uploading it on first use).
    SDL_Texture* textureFor(const Texture2D* texture);

private:
    enum class Blend {
        Straight,
        Premultiplied,
        AddStraight,
        AddPremultiplied,
        MaskUnion,
        MaskSubtract
    };
    struct ClipLevel {
        ClipInfo info;
        SDL_Texture* mask = nullptr;
        SDL_Texture* content = nullptr;
        SDL_Texture* parentTarget = nullptr;
        bool shaping = true;
        SDL_Rect savedScissor{};
        bool hadScissor = false;
    };

    void flush();
    void queue(SDL_Texture* texture, Blend blend, const SDL_Vertex* vertices, int count,
               const int* indices, int indexCount);
    SDL_BlendMode blendMode(Blend blend) const;
    Blend chooseBlend(const BlendFunc& blend, bool premultipliedSource) const;
    bool shapingStencil() const { return !_clips.empty() && _clips.back().shaping; }
    SDL_Texture* thresholdTexture(const Texture2D* texture, float threshold);
    SDL_Texture* acquireTarget();
    void releaseTarget(SDL_Texture* target);
    void setTarget(SDL_Texture* target);
    void applyScissor();
    void combineOnCpu(const ClipLevel& level);
    void releaseHandle(uint64_t handle);

    SDL_Renderer* _renderer;
    bool _software = false;
    int _targetW = 0, _targetH = 0;
    SDL_Texture* _target = nullptr;  // null = the window's drawable

    // Textures we uploaded: handle = owner << 32 | (index + 1).
    uint32_t _generation;
    std::vector<SDL_Texture*> _textures;
    std::vector<size_t> _freeSlots;  // indices into _textures whose texture died
    std::unordered_map<uint64_t, SDL_Texture*> _thresholded;  // (index << 8 | threshold)
    std::vector<SDL_Texture*> _targetPool;
    int _poolW = 0, _poolH = 0;

    std::vector<ClipLevel> _clips;
    std::vector<SDL_Rect> _scissors;

    SDL_Texture* _batchTexture = nullptr;
    Blend _batchBlend = Blend::Straight;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace fe
