#include "engine/ui/Text.h"

#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(Text);

}  // namespace engine
