/*
 * Numbers objects from 1 and empties the shared handle cell on destruction.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : handle_(std::make_shared<Object*>(this)), id_(g_nextId++) {}
Object::~Object() { *handle_ = nullptr; }

}  // namespace engine
