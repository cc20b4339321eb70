#pragma once
#include "RefMap.h"
#include "SpriteFrame.h"
#include "Value.h"

#include <map>
#include <set>
#include <string>

namespace fe {

// Sprite frames by name, loaded from atlas property lists in the TexturePacker "cocos2d"
// layout:
//
//   <dict>
//     <key>frames</key>
//     <dict>
//       <key>gem.png</key>                       frame name → frame dictionary
//       <dict>
//         format 2 (and 1):
//         <key>frame</key><string>{{x,y},{w,h}}</string>   region, top-left origin, y down;
//                                                          w × h as drawn (before rotation)
//         <key>offset</key><string>{ox,oy}</string>       trimmed centre − untrimmed centre,
//                                                          points, y up
//         <key>rotated</key><true/> or <false/>            stored turned 90° clockwise: the
//                                                          region is h wide and w high
//         <key>sourceColorRect</key><string>{{l,t},{w,h}}</string>  trimmed part inside the
//                                                          untrimmed picture (informational)
//         <key>sourceSize</key><string>{W,H}</string>     untrimmed size
//         format 3 uses instead: textureRect, textureRotated, spriteOffset, spriteSourceSize
//         (spriteSize, spriteTrimmed, aliases are ignored)
//       </dict>
//     </dict>
//     <key>metadata</key>
//     <dict>
//       <key>format</key><integer>2</integer>     1, 2 or 3; missing reads as 2
//       <key>textureFileName</key><string>atlas.png</string>   beside the plist
//     </dict>
//   </dict>
//
// Without a textureFileName the texture is the plist's name with ".png" in place of
// ".plist". The first frame registered under a name stays: a later atlas holding the same
// name does not replace it (which lets a localized atlas loaded first win).
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads every frame of the atlas once; a missing atlas or texture gives one log line
    // and no frames. A broken frame entry is logged and skipped.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Registers a frame unless the name is taken (the first one stays); names the frame.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // nullptr when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    SpriteFrame* spriteFrameByName(const std::string& name) const {
        return getSpriteFrameByName(name);
    }
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames the atlas registered (frames of the same name from elsewhere stay).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    // Drops frames nothing but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t size() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    void addFrames(const std::string& plist, const ValueMap& atlas, Texture2D* texture);
    bool readAtlas(const std::string& plist, ValueMap& atlas) const;
    Texture2D* loadTexture(const std::string& plist, const std::string& textureFile) const;
    std::string texturePathFor(const std::string& plist, const ValueMap& atlas) const;

    RefMap<SpriteFrame> _frames;
    std::map<std::string, std::set<std::string>> _framesOfFile;
};

}  // namespace fe
