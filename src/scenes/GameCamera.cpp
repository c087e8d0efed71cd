/*
 * Combines the fixed camera pose with a 1080 by 1920 portrait view.
 */
#include "scenes/GameCamera.h"

namespace scenes {

Varn::GeneratorNameSpace::ViewCheck GameCamera::StartView() {
    return {LookOffset, Angle, FieldOfView, engine::Vec2{1080.0f, 1920.0f}};
}

}  // namespace scenes
