/*
 * Deactivates its object once the pointer is down or the stick tilts.
 */
#include "world/LoopObj.h"

#include "engine/world/Input.h"

void LoopObj::OnFrame() {
    const bool steered =
        engine::Input::PointerDown() || (stick && glm::length(stick->Direction()) > 0.0f);
    if (steered) GetObject().SetActive(false);
}
