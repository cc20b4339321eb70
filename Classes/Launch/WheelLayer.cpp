/*
 * Runs the daily lucky wheel, from the Start button to the credited prize. Start asks a server for
 * the time, and the answer, turned into a local day key, is compared with the stored day of the
 * last spin. On a new day startRotate draws the angle, which already settles the prize, and the
 * turn ends in onRotateEnded, which shows it. creditPrize pays it out and stores the day; it is
 * reached from the end of the turn or from onExit, whichever comes first, and _prizePending makes
 * sure it pays only once.
 */
#include "WheelLayer.h"

#include "Actions.h"
#include "DeploymentSettings.h"
#include "Director.h"
#include "ElementModelProvider.h"
#include "FrameSprite.h"
#include "GameData.h"
#include "GameScene.h"
#include "HttpClient.h"
#include "HttpRequest.h"
#include "HttpResponse.h"
#include "LabelTTF.h"
#include "LayerColor.h"
#include "LocalizedString.h"
#include "Log.h"
#include "Menu.h"
#include "Random.h"
#include "SpriteFrameCache.h"
#include "UserDefault.h"
#include "WebAddress.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kWheelAtlas = "popup/wheel.plist";
constexpr const char* kItemsAtlas = "game/items.plist";
// Sixteen sectors of this width make up 360 degrees.
constexpr float kSectorDegrees = 22.5f;
constexpr float kTurnSeconds = 1.0f;
constexpr float kPauseSeconds = 1.0f;
constexpr float kMessageSeconds = 1.0f;
constexpr float kToastY = 200;
constexpr int kToastZ = 1000;
constexpr int kPrizeBoxZ = 100;
// Up to the last second of year 9999, which every calendar conversion holds.
constexpr std::time_t kLatestTime = 253402300799;

struct Sector {
    int eid;
    int count;
};
// Counter-clockwise from the pointer: a life, lasers, shuffles, cannons, two lives, ...
constexpr Sector kSectors[16] = {{11, 1}, {2, 1}, {2, 1}, {3, 2}, {3, 2}, {1, 2}, {1, 2}, {11, 2},
                                 {11, 2}, {1, 1}, {1, 1}, {3, 1}, {3, 1}, {2, 2}, {2, 2}, {11, 1}};

// The body as one log line: printable characters only, and not too many of them.
std::string bodyForLog(const std::string& body) {
    constexpr size_t kMost = 64;
    std::string out;
    // isprint needs a value in the range of unsigned char, so a byte above 127 is cast before the
    // call.
    for (char c : body.substr(0, kMost))
        out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    if (body.size() > kMost) out += "...";
    return out;
}

fe::UserDefault& store() {
    return fe::UserDefault::getInstance();
}

}  // namespace

WheelLayer::Prize WheelLayer::prizeForDegrees(int degrees) {
    const int angle = ((degrees % 365) + 365) % 365;
    const int index = std::clamp(static_cast<int>(angle / kSectorDegrees), 0, 15);
    return {index, kSectors[index].eid, kSectors[index].count};
}

std::optional<int> WheelLayer::dayKey(std::time_t seconds) {
    // The zone is read afresh, so a zone changed since the last spin counts.
    tzset();
    std::tm local{};
    if (seconds < 0 || seconds > kLatestTime || !localtime_r(&seconds, &local)) return std::nullopt;
    // tm_mon counts from 0 and tm_year from 1900, so 5 March 2024 gives 5 + 200 + 1240000 =
    // 1240205. Day and month never reach into the next part, so different days get different keys,
    // and no key is 0, the default for a store without a spin.
    return local.tm_mday + 100 * local.tm_mon + 10000 * local.tm_year;
}

std::optional<std::time_t> WheelLayer::parseServerTime(const std::string& body) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t begin = 0, end = body.size();
    while (begin < end && isBlank(body[begin])) ++begin;
    while (end > begin && isBlank(body[end - 1])) --end;
    // Twelve digits are enough for kLatestTime and too few to overflow the sum below.
    if (begin == end || end - begin > 12) return std::nullopt;
    std::time_t value = 0;
    for (size_t i = begin; i < end; ++i) {
        // Signs, dots and inner blanks are refused too: "1700000000" followed by a line break is
        // accepted, "-5" is not.
        if (body[i] < '0' || body[i] > '9') return std::nullopt;
        value = value * 10 + (body[i] - '0');
    }
    if (value > kLatestTime) return std::nullopt;
    return value;
}

WheelLayer* WheelLayer::create() {
    auto* wheel = new WheelLayer();
    if (wheel->init()) return fe::autoreleased(wheel);
    wheel->release();
    return nullptr;
}

bool WheelLayer::init() {
    if (!fe::Layer::init()) return false;
    auto* frames = fe::SpriteFrameCache::getInstance();
    // Both atlases must be loaded before initContainer looks up its frames.
    frames->addSpriteFramesWithFile(kWheelAtlas);
    frames->addSpriteFramesWithFile(kItemsAtlas);

    const fe::Size size = fe::Director::getInstance().getVisibleSize();
    setContentSize(size);
    setTouchMode(fe::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);

    addChild(fe::LayerColor::create(fe::Color4B(0, 0, 0, 166), size.width, size.height));
    return initContainer();
}

bool WheelLayer::initContainer() {
    const fe::Size size = getContentSize();
    fe::Sprite* border = createFrameSprite("wheel_border.png");
    const fe::Size cs = border->getContentSize();
    const fe::Point centre(cs.width / 2, cs.height / 2);
    // Border, wheel and buttons all hang on this one node, so onRotateEnded can clear them away
    // together and leave the dark background for the prize.
    _container = fe::Layer::create();
    _container->setContentSize(cs);
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _container->setPosition(size.width / 2, size.height / 2);
    addChild(_container.get());

    border->setPosition(centre);
    _container->addChild(border);
    _wheel = createFrameSprite("wheel_circle.png");
    _wheel->setPosition(centre);
    _container->addChild(_wheel.get());

    _closeButton = BaseButton::createWithSpriteFrameName("wheel_btn_close.png");
    _startButton = BaseButton::createWithSpriteFrameName("wheel_start_normal.png");
    // Returning false makes init fail, so create returns nullptr and the caller must test for it.
    if (!_closeButton || !_startButton) {
        fe::log("WheelLayer: the wheel's buttons have no pictures; no wheel");
        return false;
    }
    _closeButton->setTarget(this, static_cast<fe::SEL_MenuHandler>(&WheelLayer::btnCloseSelected));
    _closeButton->setPosition(cs.width - 71, cs.height - 56);
    _closeButton->setEnabled(true);
    _startButton->setTarget(this, static_cast<fe::SEL_MenuHandler>(&WheelLayer::btnStartSelected));
    _startButton->setPosition(centre + fe::Point(0, 20));

    fe::Menu* menu = fe::Menu::create({_closeButton.get(), _startButton.get()});
    menu->setPosition(0, 0);
    menu->setTouchPriority(kMenuTouchPriority);
    _container->addChild(menu, 4);
    return true;
}

void WheelLayer::btnStartSelected(fe::Ref*) {
    // Disabled before the request goes out, so a second tap cannot send another; the answer's
    // handler decides when it is enabled again.
    setButtonEnable(false);
    checkin();
}

void WheelLayer::btnCloseSelected(fe::Ref*) {
    // Leaving the stage runs onExit, which still pays a prize whose turn was under way.
    if (getParent()) removeFromParent();
}

void WheelLayer::setButtonEnable(bool enabled) {
    _startButton->setEnabled(enabled);
}

void WheelLayer::checkin() {
    const std::string url = fe::DeploymentSettings::getInstance().checkinUrl();
    fe::log("WheelLayer::checkin %s",
            url.empty() ? "(no check-in server set)" : fe::addressForLog(url).c_str());
    fe::HttpRequest* request = fe::HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(fe::HttpRequest::Type::Get);
    request->setTag("checkin");
    request->setResponseCallback(this, &WheelLayer::onHttpRequestCompleted);
    fe::HttpClient::getInstance()->send(request);
}

void WheelLayer::checkinFailed() {
    // Nothing has been spent at this point, so the player may try again.
    setButtonEnable(true);
    showToast(LocalizedString("checkin_network_fail", ""), kMessageSeconds);
}

void WheelLayer::onHttpRequestCompleted(fe::HttpClient*, fe::HttpResponse* response) {
    fe::log("WheelLayer::onHttpRequestCompleted");
    if (!response) {
        checkinFailed();
        return;
    }
    fe::log("response code: %d", static_cast<int>(response->getResponseCode()));
    if (!response->isSucceed()) {
        checkinFailed();
        fe::log("response failed");
        fe::log("error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    const std::string body = response->getResponseText();
    fe::log("response: %s", bodyForLog(body).c_str());
    // A body that is not a time is a failed check-in, not the day of 1 January 1970.
    const std::optional<std::time_t> serverTime = parseServerTime(body);
    // Both a body that does not parse and a time that has no local date end up without a key.
    const std::optional<int> key = serverTime ? dayKey(*serverTime) : std::nullopt;
    if (!key) {
        fe::log("WheelLayer: the check-in answer is not a time");
        checkinFailed();
        return;
    }
    std::tm local{};
    // dayKey has already converted this same time, so the result is not tested again.
    localtime_r(&*serverTime, &local);
    fe::log("timeinfo year: %d, month: %d, day: %d, tt: %d", local.tm_year, local.tm_mon,
            local.tm_mday, *key);
    fe::log("timeinfo hour: %d, minute: %d, second: %d", local.tm_hour, local.tm_min, local.tm_sec);

    if (*key == store().getIntegerForKey(kCheckinKey, 0)) {
        showToast(LocalizedString("checkin_had", ""), kMessageSeconds);
    } else if (!getParent()) {
        // Closed before the answer came: nobody saw a turn, so the day's spin is kept.
        fe::log("WheelLayer: the wheel closed before the check-in answer; today's spin is kept");
    } else {
        // The day is spent only when the prize is credited: a game killed mid-turn keeps
        // the day's spin rather than losing the prize.
        _prizeDay = *key;
        // _prizeDay has to be set before the turn starts, because creditPrize stores it.
        startRotate();
    }
    // A second check-in during the turn could start another turn past midnight and
    // overwrite the prize this one is turning to, so Start rests until the prize shows.
    setButtonEnable(!_prizePending);
}

void WheelLayer::startRotate() {
    // Gives 365 to 729 degrees, so the wheel makes at least one full turn.
    m_rotateDegress = static_cast<int>(fe::random32() % 365) + 365;
    // From here the prize is the player's, whether or not the wheel is watched to the end.
    _prizePending = true;
    _wheel->runAction(fe::Sequence::create(
        {fe::RotateBy::create(kTurnSeconds, static_cast<float>(-m_rotateDegress)),
         fe::DelayTime::create(kPauseSeconds),
         fe::CallFuncN::create(this, &WheelLayer::onRotateEnded)}));
    fe::log("btnStartSelected m_rotateDegress: %d", m_rotateDegress);
}

void WheelLayer::onRotateEnded(fe::Node*) {
    const Prize prize = prizeForDegrees(m_rotateDegress);
    fe::log("btnStartSelected index: %d, eid: %d, count: %d, m_rotateDegress%%365 %d", prize.index,
            prize.eid, prize.count, m_rotateDegress % 365);
    // The wheel and its buttons make room for the prize box.
    if (_container) {
        _container->removeFromParent();
        _container = nullptr;
    }
    auto* model = static_cast<ItemModel*>(
        ElementModelProvider::createElementMode(prize.eid, ElementTypeItem));
    _prizeItem = model;
    // Gives up the factory's reference; _prizeItem took its own just before, and in the other
    // order the item could be gone already.
    if (model) model->release();
    // The count goes in before the box below receives the item.
    if (_prizeItem) _prizeItem->setCountPerProduct(prize.count);

    _prizeBox = ItemShowBoxLayer::create();
    if (_prizeBox) {
        if (_prizeItem) _prizeBox->setItem(_prizeItem.get());
        _prizeBox->setIgnoreAnchorPointForPosition(false);
        _prizeBox->setAnchorPoint(fe::Point(0.5f, 0.5f));
        _prizeBox->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(_prizeBox.get(), kPrizeBoxZ);
    }
    // Outside the tests above, so the prize is paid even when its item or box could not be made.
    creditPrize();
}

void WheelLayer::creditPrize() {
    if (!_prizePending) return;
    // Cleared before paying, so the later call from onExit finds nothing left to do.
    _prizePending = false;
    // Worked out again from the stored angle, so this is the prize onRotateEnded shows, and it is
    // also known when the turn was cut short.
    const Prize prize = prizeForDegrees(m_rotateDegress);
    if (prize.eid == kLifeEid) {
        // Lives won may go above five.
        GameData::getInstance()->addLifeCount(prize.count);
    } else if (prize.eid <= 10) {
        GameScene::currentPlayer()->getResourceInfo()->addResource(prize.eid, prize.count);
    }
    // The spent day and the prize reach storage together.
    store().setIntegerForKey(kCheckinKey, _prizeDay);
    store().flush();
}

bool WheelLayer::onTouchBegan(fe::Touch*) {
    // Claiming the touch is what brings onTouchEnded its end.
    return true;
}

void WheelLayer::onTouchEnded(fe::Touch* touch) {
    // Until the prize is shown, a tap on the layer does nothing; afterwards a tap inside the box
    // closes the whole wheel.
    if (!_prizeBox || !isTouchEnabled()) return;
    if (_prizeBox->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch)))
        removeFromParent();
}

void WheelLayer::onExit() {
    // Covers a wheel closed in mid-turn, whose sequence would no longer reach onRotateEnded.
    creditPrize();
    fe::Layer::onExit();
}

void WheelLayer::showToast(const std::string& text, float seconds) {
    fe::Node* map = getParent();
    // The toast is added to the wheel's parent, so without one, or off stage, there is nowhere to
    // show it.
    if (!isRunning() || !map) return;
    fe::Node* toast = fe::Node::create();
    fe::Sprite* back = fe::Sprite::create("popup/bg_toast.png");
    // Without the picture the text still gets an area to be centred in.
    const fe::Size size = back ? back->getContentSize() : fe::Size(400, 60);
    toast->setContentSize(size);
    toast->setAnchorPoint(fe::Point(0.5f, 0.5f));
    // Lets the fades on the bare node reach the picture and the label.
    toast->setCascadeOpacityEnabled(true);
    const fe::Point centre(size.width / 2, size.height / 2);
    if (back) {
        back->setPosition(centre);
        toast->addChild(back);
    }
    fe::LabelTTF* label = fe::LabelTTF::create(
        text, "Helvetica", 20, size, fe::TextHAlignment::Center, fe::TextVAlignment::Center);
    label->setColor(fe::Color3B::WHITE);
    label->setPosition(centre);
    toast->addChild(label);
    toast->setPosition(fe::Director::getInstance().getVisibleSize().width / 2, kToastY);
    toast->setOpacity(0);
    map->addChild(toast, kToastZ);
    // With one second of text the toast lasts 1.5 seconds, fades included, and is then removed.
    toast->runAction(fe::Sequence::create(
        {fe::FadeIn::create(0.25f), fe::DelayTime::create(seconds), fe::FadeOut::create(0.25f),
         fe::CallFuncN::create(this, &WheelLayer::onToastDismiss)}));
}

void WheelLayer::onToastDismiss(fe::Node* node) {
    if (node) node->removeFromParent();
}
