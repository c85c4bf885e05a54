// Forward declarations of the base module.
#pragma once

namespace engine {
class Object;
template <class T> class Ref;
enum class LogType;
struct Vector2;
struct Vector3;
struct Color;
struct Rect;
struct Error;
template <class T> class Result;
} // namespace engine
