#include "engine/core/Object.h"

namespace engine {

Object::Object() : id_(internal::ObjectTable::Register(this)) {}
Object::~Object() { internal::ObjectTable::Unregister(id_); }

}  // namespace engine
