#include "qv/object.h"

namespace qv {

Object::~Object() = default;

}  // namespace qv
