#pragma once
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

// Something the UI draws. With raycast_target it also catches the pointer, so a
// panel in front covers the controls behind it.
class Graphic : public Component
{
public:
    Color color;
    bool raycast_target = true;
};

template <class T> void BindGraphicFields(Binder<T>& b)
{
    b.Field("color", &Graphic::color).Field("raycast_target", &Graphic::raycast_target);
}
