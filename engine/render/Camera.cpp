/*
 * Binds the camera's four settings as fields, so scene data can override their defaults.
 */
#include "engine/render/Camera.h"
#include "engine/reflect/Binder.h"

void Camera::Bind(Binder<Camera>& b)
{
    b.Field("field_of_view", &Camera::field_of_view).Field("near_clip", &Camera::near_clip);
    b.Field("far_clip", &Camera::far_clip).Field("background", &Camera::background);
}
