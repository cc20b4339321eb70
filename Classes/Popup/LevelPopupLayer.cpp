/*
 * Adds to the base popup what depends on a level: number, score, stars and a background behind a
 * clipping mask. The builders run inside BasePopupLayer::init() and create these parts without
 * content; init() then refuses the popup if a star or label is missing, which lets
 * setLevelRecord() fill them without checks. That call must come before sharing, which reads the
 * kept record. The mask hangs from the popup and not from the content layer, so it stays in place
 * when a subclass moves the panel.
 */
#include "LevelPopupLayer.h"

#include "DeploymentSettings.h"
#include "GameScene.h"
#include "ImageHelper.h"
#include "LevelModel.h"
#include "Log.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"

#include <cstdio>

namespace {

constexpr float kBackgroundRotation = 90;
// The stars (2) lie between the back (1) and the front (3) of their frame. The back shares order 1
// with the panel and is drawn over it because it is added later.
constexpr int kStarBackZOrder = 1, kStarFrontZOrder = 3;
constexpr int kLevelLabelZOrder = 2, kHighScoreZOrder = 3, kStarZOrder = 2;
const fe::Point kStarFrameOffset(0, 60);
const fe::Point kLevelLabelOffset(0, 256);
const fe::Point kHighScoreOffset(0, -36);
const fe::Point kStarOffsets[LevelPopupLayer::kStarCount] = {
    {-118.5f, 58.5f}, {4, 83}, {114, 58.5f}};
// The deployment setting holding the game's store page, appended to every share.
constexpr const char* kShareLinkKey = "share_link";
constexpr const char* kShareNormalFrame = "popup-btn-share-normal.png";
constexpr const char* kShareSelectedFrame = "popup-btn-share-selected.png";
const fe::Point kShareAnchor(0, 0.8614f);
const fe::Point kShareOffset(130, -15);

}  // namespace

LevelPopupLayer::~LevelPopupLayer() = default;

bool LevelPopupLayer::init() {
    if (!BasePopupLayer::init()) return false;
    for (const auto& star : _stars)
        if (!star) return false;
    if (!_levelLabel || !_highScoreLabel) {
        fe::log("LevelPopupLayer: the popup's labels could not be built");
        return false;
    }
    return true;
}

void LevelPopupLayer::initBackground() {
    BasePopupLayer::initBackground();
    const fe::Size size = getContentSize();
    const fe::Point c = contentCentre();
    // It has no picture until setLevelRecord() picks one by the level.
    _levelBackground = fe::Sprite::create();
    _levelBackground->setPosition(c);
    _levelBackground->setRotation(kBackgroundRotation);
    _stencil = spriteWithFrameName("popup-back-stencil.png");
    _stencil->setPosition(c);
    _mask = fe::ClippingNode::create(_stencil);
    _mask->setContentSize(size);
    // With anchor and position at the origin the mask shares the popup's coordinates, so c centres
    // both the stencil and the background inside it.
    _mask->setAnchorPoint(fe::Point());
    _mask->setPosition(fe::Point());
    _mask->setAlphaThreshold(0);
    _mask->addChild(_levelBackground);
    _mask->setVisible(false);
    addChild(_mask, kMaskZOrder);
}

void LevelPopupLayer::initContents() {
    BasePopupLayer::initContents();
    fe::Node* content = contentLayer();
    const fe::Point c = contentCentre();

    _starBack = spriteWithFrameName("popup-level-star-back.png");
    _starBack->setPosition(c + kStarFrameOffset);
    content->addChild(_starBack, kStarBackZOrder);
    _starFront = spriteWithFrameName("popup-level-star-front.png");
    _starFront->setPosition(c + kStarFrameOffset);
    content->addChild(_starFront, kStarFrontZOrder);

    _levelLabel = LevelLabel::create();
    if (_levelLabel) {
        _levelLabel->setAnchorPoint(fe::Point(0.5f, 0.5f));
        _levelLabel->setPosition(c + kLevelLabelOffset);
        content->addChild(_levelLabel, kLevelLabelZOrder);
    }
    _highScoreLabel = HighScoreLabel::create();
    if (_highScoreLabel) {
        _highScoreLabel->setAnchorPoint(fe::Point(0.5f, 0.5f));
        _highScoreLabel->setPosition(c + kHighScoreOffset);
        content->addChild(_highScoreLabel, kHighScoreZOrder);
    }
    for (int i = 0; i < kStarCount; ++i) {
        // Stars are created with numbers from 1, while _stars, star() and starPosition() count
        // from 0.
        _stars[i] = PopupStarLayer::create(i + 1);
        if (!_stars[i]) continue;
        _stars[i]->setPosition(starPosition(i));
        content->addChild(_stars[i], kStarZOrder);
    }
}

fe::Point LevelPopupLayer::starPosition(int index) {
    if (index < 0 || index >= kStarCount) return fe::Point();
    return contentCentre() + kStarOffsets[index];
}

PopupStarLayer* LevelPopupLayer::star(int index) const {
    if (index < 0 || index >= kStarCount) return nullptr;
    return _stars[index].get();
}

void LevelPopupLayer::setLevelRecord(LevelRecord* record) {
    // Without a new record the popup keeps the one it already shows.
    if (!record) {
        fe::log("LevelPopupLayer: no record to show");
        return;
    }
    _record = record;
    _levelLabel->setLevelNumber(record->eid());
    _highScoreLabel->setScore(record->score());
    const LevelModel* level = record->levelModel();
    // A record without a level is still shown, with background type 0.
    const int backgroundType = level ? level->backgroundType() : 0;
    _levelBackground->setTexture(fe::TextureCache::getInstance()->addImage(
        ImageHelper::gameBackgroundImageName(backgroundType)));
    _levelBackground->setRotation(kBackgroundRotation);
    // With star() at 2, indices 0 and 1 light up and 2 goes dark. Every star is set on each call,
    // so nothing remains from the record shown before.
    for (int i = 0; i < kStarCount; ++i) _stars[i]->setIsHighlight(i < record->star());
}

std::string LevelPopupLayer::shareText(int score) {
    // The sentence has 55 characters besides the number, and a 32-bit int adds at most 11, so it
    // fits with its end mark.
    char text[96];
    std::snprintf(text, sizeof text, "I got %d scores in Fondelia! Come play and beat my score!",
                  score);
    const std::string link = fe::DeploymentSettings::getInstance().get(kShareLinkKey);
    // A build without a store page shares the boast alone.
    return link.empty() ? std::string(text) : std::string(text) + " " + link;
}

void LevelPopupLayer::shareRecord() {
    if (!_record) {
        fe::log("LevelPopupLayer: nothing to share before a record is shown");
        return;
    }
    // The string is a temporary that lives until share() returns, so the pointer is valid only
    // during the call.
    GameScene::singletonScene()->share(shareText(_record->score()).c_str());
}

fe::MenuItemImage* LevelPopupLayer::createShareButton(fe::MenuItem::Callback callback) {
    auto* frames = fe::SpriteFrameCache::getInstance();
    fe::SpriteFrame* normal = frames->getSpriteFrameByName(kShareNormalFrame);
    fe::SpriteFrame* selected = frames->getSpriteFrameByName(kShareSelectedFrame);
    if (!normal || !selected) {
        fe::log("LevelPopupLayer: the share button's frames are missing");
        return nullptr;
    }
    fe::MenuItemImage* button = fe::MenuItemImage::create();
    button->setNormalSpriteFrame(normal);
    button->setSelectedSpriteFrame(selected);
    // The anchor ties the button's left edge, about 86 percent of the way up, to a point 130 right
    // of and 15 below the centre.
    button->setAnchorPoint(kShareAnchor);
    button->setPosition(contentCentre() + kShareOffset);
    button->setCallback(std::move(callback));
    // Sharing is not offered: the button is built for the layout and stays hidden.
    button->setVisible(false);
    return button;
}
