#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A one-line text entry. The text is UTF-8; control characters (line breaks included) are
// left out, and a character limit counts characters, never splitting one.
class InputField : public Selectable {
  public:
    EventList<const std::string&> onEndEdit;
    size_t characterLimit = 0;  // 0: no limit
    std::string placeholder;    // shown while the text is empty

    const std::string& Text() const { return text_; }
    // By code: no event fires.
    void SetText(std::string_view text);

    // The player's editing, while the field accepts input. Each returns whether it did anything.
    bool Type(std::string_view typed);
    bool Backspace();
    // The player finished editing (Enter, or the field lost focus): fires onEndEdit.
    bool EndEdit();

  private:
    std::string text_;
};

}  // namespace engine
