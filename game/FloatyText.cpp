#include "game/FloatyText.h"

#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(FloatyText);

void FloatyText::Load(const std::string& val, engine::Color c) {
    engine::Text* label = text.get();
    if (!label) return;
    label->text = val;
    label->color = c;
}
