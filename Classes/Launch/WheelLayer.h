#pragma once
#include "BaseButton.h"
#include "ItemModel.h"
#include "ItemShowBoxLayer.h"
#include "Layer.h"
#include "RefPtr.h"
#include "Sprite.h"

#include <ctime>
#include <optional>
#include <string>

namespace fe {
class HttpClient;
class HttpResponse;
class Menu;
}  // namespace fe

// The lucky wheel over the level map: Start asks the check-in server for the time, and
// on a day (the server's, in local time) other than that of the last spin the wheel turns
// once and gives the prize it stops at - boosters or lives - shown in a box that a tap
// closes. On the same day a short message says the spin has been had. Close leaves at
// any moment; a prize decided before that is never lost.
class WheelLayer : public fe::Layer {
public:
    // The map keeps at most one wheel, under this tag.
    static constexpr int kTag = 70;
    static constexpr const char* kCheckinKey = "checkin";
    // Overlays claim touches from -1000 down; the wheel's own buttons come first.
    static constexpr int kTouchPriority = -1000;
    static constexpr int kMenuTouchPriority = -1001;
    static constexpr int kLifeEid = 11;

    struct Prize {
        int index;  // the sector, 0 to 15
        int eid;    // 1 cannon, 2 laser, 3 shuffle, 11 a life
        int count;
    };
    // The sector a turn of that many degrees stops at. The angle is taken modulo 365, so
    // the last sector covers 27.5 of the 365 possible values and the others 22.5.
    static Prize prizeForDegrees(int degrees);
    // The day key of a Unix time in the device's local time zone as it is now: day of
    // month + 100 × month (from 0) + 10000 × (year − 1900); none for a time the calendar
    // cannot hold.
    static std::optional<int> dayKey(std::time_t seconds);
    // The server's time from an answer's body: decimal digits, blanks around them allowed;
    // anything else is not a time.
    static std::optional<std::time_t> parseServerTime(const std::string& body);

    // Returns an autoreleased wheel as large as the window, or nullptr (logged) when its
    // buttons' pictures are missing.
    static WheelLayer* create();
    bool init() override;
    std::string getClassName() const override { return "WheelLayer"; }

    void btnStartSelected(fe::Ref* sender);
    void btnCloseSelected(fe::Ref* sender);
    // Sends the check-in request; the request keeps the wheel alive until its answer is in.
    void checkin();
    void onHttpRequestCompleted(fe::HttpClient* client, fe::HttpResponse* response);
    void startRotate();
    void onRotateEnded(fe::Node* node);
    void setButtonEnable(bool enabled);
    // A message in the map under the wheel; it outlives the wheel.
    void showToast(const std::string& text, float seconds);
    void onToastDismiss(fe::Node* node);

    bool onTouchBegan(fe::Touch* touch) override;
    void onTouchEnded(fe::Touch* touch) override;
    // A wheel taken away while it turns still credits the prize it is turning to.
    void onExit() override;

    int rotateDegress() const { return m_rotateDegress; }
    fe::Sprite* wheel() const { return _wheel.get(); }
    fe::Layer* container() const { return _container.get(); }
    ItemShowBoxLayer* prizeBox() const { return _prizeBox.get(); }
    BaseButton* startButton() const { return _startButton.get(); }
    BaseButton* closeButton() const { return _closeButton.get(); }
    // A turn has decided a prize that has not been credited yet.
    bool hasPendingPrize() const { return _prizePending; }

protected:
    WheelLayer() = default;

private:
    bool initContainer();
    // Credits the prize of the last turn, once.
    void creditPrize();
    void checkinFailed();

    fe::RefPtr<fe::Sprite> _wheel;
    int m_rotateDegress = 0;
    fe::RefPtr<fe::Layer> _container;
    fe::RefPtr<ItemShowBoxLayer> _prizeBox;
    fe::RefPtr<BaseButton> _startButton;
    fe::RefPtr<BaseButton> _closeButton;
    fe::RefPtr<ItemModel> _prizeItem;
    bool _prizePending = false;
    int _prizeDay = 0;  // the check-in day the pending prize spends
};
