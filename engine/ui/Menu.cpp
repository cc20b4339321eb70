/*
 * Turns the movement of one finger into the selection and activation of the menu's items. A touch
 * that begins on an item sets _tracking and _selectedItem; each move runs itemForTouch() again and
 * swaps the selection when the answer changes. The end and the cancel both clear that state, but
 * just the end goes on to activate the item. dropSelection() is the common way out of a selection,
 * so an item that was told it is selected is also told when it no longer is.
 */
#include "Menu.h"

#include "Director.h"
#include "Log.h"
#include "Touch.h"

namespace fe {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* m = new Menu();
    if (m->initWithArray(items)) return autoreleased(m);
    delete m;
    return nullptr;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    _touchPriority = kMenuHandlerPriority;
    _touchEnabled = true;
    const Size win = Director::getInstance().getWinSize();
    setPosition(win.width / 2, win.height / 2);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    int z = 0;
    for (MenuItem* item : items) {
        FE_ASSERT(item, "Menu: null item");
        // Later items get a higher z, so the list runs from back to front; a null item uses up no
        // number.
        if (item) addChild(item, z++);
    }
    return true;
}

void Menu::alignItemsVertically(float padding) {
    // Starting at -padding cancels the one padding too many that the loop adds. Heights 40 and 20
    // with padding 5 give 65, so y starts at 32.5 and the centres land at 12.5 and -22.5.
    float height = -padding;
    for (const auto& c : _children) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (const auto& c : _children) {
        const float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (const auto& c : _children) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (const auto& c : _children) {
        const float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::dropSelection() {
    // The field is emptied before unselected() runs, and the local reference keeps the item alive
    // during that call.
    RefPtr<MenuItem> item = std::move(_selectedItem);
    _selectedItem = nullptr;
    if (item) item->unselected();
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child && child == _selectedItem.get()) dropSelection();
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    if (_tracking) {
        dropSelection();
        _tracking = false;
    }
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const Point world = touch->getLocation();
    // Goes from the last child to the first, so the later of two overlapping items wins. Testing i
    // before lowering it keeps the unsigned index from wrapping, also with no children.
    for (size_t i = _children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(_children.at(i));
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (_tracking || !_enabled) return false;
    // itemForTouch() checks just the item's own visible flag, so hidden ancestors have to be ruled
    // out here.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    _tracking = true;
    _selectedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!_tracking) return;
    MenuItem* current = itemForTouch(touch);
    if (current == _selectedItem.get()) return;
    dropSelection();
    _selectedItem = current;
    if (current) current->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!_tracking) return;
    _tracking = false;
    // This second reference outlives dropSelection(). The item is unselected and tracking is over
    // before activate() runs the call-back.
    RefPtr<MenuItem> item = _selectedItem;
    dropSelection();
    if (item && _enabled) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (!_tracking) return;
    _tracking = false;
    dropSelection();
}

}  // namespace fe
