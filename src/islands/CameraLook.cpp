/*
 * Moves the camera by a fixed share of the remaining gap at each fixed step, so it slows as it
 * arrives.
 */
#include "islands/CameraLook.h"

#include "engine/objects/SceneObject.h"

namespace Varn::Utility {

void CameraLook::OnFixedStep() {
    if (!cameraTransform) return;
    const engine::Vec3 p = cameraTransform->Position();
    if (isBattle) {
        cameraTransform->SetPosition(p + (battleTarget + BaseLookOffset - p) * 0.05f);
        return;
    }
    if (!lookTarget) return;
    // A gap of 10 shrinks to 8.5, then 7.225.
    cameraTransform->SetPosition(p + (lookTarget->Position() + lookOffset - p) * 0.15f);
    cameraTransform->SetEulerAngles(angle);
}

}  // namespace Varn::Utility
