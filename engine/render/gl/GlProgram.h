#pragma once

// A linked GLSL program with its uniform locations looked up once by name. Needs the GL
// context current; owned by the backend that built it.

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine::gl
{

class Program
{
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // _header goes before both sources (version line, precision, defines). False with the
    // compiler's or linker's message on failure.
    bool Build(const std::string& _header, const std::string& _vertex, const std::string& _fragment,
               std::string* _error);
    void Use() const;
    // -1 for a name the program does not use. Cost: a query of the driver; keep the answer.
    std::int32_t UniformLocation(const std::string& _name) const;

    // Uniforms by name; a name the program does not use is ignored. Cost: a hash look-up.
    void Set(const char* _name, float _v);
    void Set(const char* _name, int _v);
    void Set(const char* _name, const Vector2& _v);
    void Set(const char* _name, const Vector3& _v);
    void Set(const char* _name, const Vector4& _v);
    void Set(const char* _name, const Color& _c);
    void Set(const char* _name, const glm::mat3& _m);
    void Set(const char* _name, const Matrix4& _m);

private:
    std::int32_t Location(const char* _name);

    std::uint32_t id = 0;
    std::unordered_map<std::string, std::int32_t> locations;
};

} // namespace engine::gl
