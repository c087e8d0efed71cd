#include "world/LoopObj.h"

#include "engine/Input.h"
#include "engine/Joystick.h"
#include "engine/World.h"

void LoopObj::OnFrame() {
    bool steered = engine::Input::PointerDown();
    for (const engine::Joystick* stick : engine::FindAll<engine::Joystick>())
        steered = steered || glm::length(stick->Direction()) > 0.0f;
    if (steered) GetObject().SetActive(false);
}
