#pragma once

#include <string>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/SceneObject.h"
#include "engine/step/Collider.h"

namespace testing_support {

// Writes every contact its object hears as "self enter other" or "self stay other" to the log
// that is open (one test's lines at a time).
class ContactLog : public engine::Behaviour {
  public:
    static inline std::vector<std::string>* lines = nullptr;

    void OnContactEnter(engine::Collider& other) override { Write("enter", other); }
    void OnContactStay(engine::Collider& other) override { Write("stay", other); }

  private:
    void Write(const char* what, engine::Collider& other) {
        if (lines)
            lines->push_back(GetObject().Name() + " " + what + " " + other.GetObject().Name());
    }
};

}  // namespace testing_support
