#include "engine/render/Light.h"

#include "engine/core/Fields.h"
#include "engine/render/RenderService.h"

namespace engine {

ENGINE_COMPONENT(Light);

void Light::OnEnable() { RenderService::Current().Register(this); }
void Light::OnDisable() { RenderService::Current().Unregister(this); }

}  // namespace engine
