#pragma once
#include "BaseGarnish.h"
#include "CallFunc.h"

// A shooting star: it falls at 45 degrees to the left or right, fading in as it starts
// and out before it ends, then tells its owner it is done.
class Meteor : public BaseGarnish {
public:
    std::string getClassName() const override { return "Meteor"; }

    // Points a second along the fall.
    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }
    // Called with the meteor when its fall has ended. The target is not retained: its
    // owner outlives the fall or clears the call-back first.
    void setCallback(fe::Ref* target, fe::SEL_CallFuncN selector);
    template <typename T>
    void setCallback(T* target, void (T::*selector)(fe::Node*)) {
        setCallback(static_cast<fe::Ref*>(target), static_cast<fe::SEL_CallFuncN>(selector));
    }
    // Picks a fall of 600 to 899 points and starts it from where the meteor stands.
    void randomDestination();
    void meteorActionDidFinished();
    const fe::Point& getDestination() const { return _destination; }

protected:
    Meteor() = default;
    friend BaseGarnish* ReflectGarnish(int kind);

private:
    fe::Point _destination;
    float _speed = 0;
    fe::Ref* _target = nullptr;  // not owned
    fe::SEL_CallFuncN _selector = nullptr;
};
