#include "world/LoopObj.h"

#include "engine/Input.h"
#include "engine/World.h"

void LoopObj::OnFrame() {
    if (engine::Input::PointerDown()) GetObject().SetActive(false);
}
