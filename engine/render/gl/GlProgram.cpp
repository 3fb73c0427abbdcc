/*
 * Compiles and links GLSL programs and sets their uniforms by name. Build compiles both stages
 * with the same header, links them into id and passes the driver's log back on failure. After
 * that, Use makes the program current, and the Set overloads find their location through the cache
 * in Location. Since glUniform calls act on the current program, Use must come before Set.
 */
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine::gl
{

namespace
{
// Hands the driver header and source as two strings, which it reads as one text, so the header's
// version line comes first. Returns 0 on failure, which GL never gives a real shader.
GLuint Compile(GLenum _type, const std::string& _header, const std::string& _source, std::string* _error)
{
    const GLuint shader = glCreateShader(_type);
    const char* parts[2] = {_header.c_str(), _source.c_str()};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        if (_error)
        {
            *_error = std::string("shader compile failed: ") + log;
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

Program::~Program()
{
    if (id)
    {
        glDeleteProgram(id);
    }
}

bool Program::Build(const std::string& _header, const std::string& _vertex, const std::string& _fragment,
                    std::string* _error)
{
    const GLuint vs = Compile(GL_VERTEX_SHADER, _header, _vertex, _error);
    // The fragment stage is skipped after a vertex failure, so _error keeps the vertex message.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, _header, _fragment, _error) : 0;
    if (!vs || !fs)
    {
        // Either name may be 0 here; glDeleteShader ignores 0.
        glDeleteShader(vs);
        return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetProgramInfoLog(id, sizeof(log) - 1, nullptr, log);
        if (_error)
        {
            *_error = std::string("shader link failed: ") + log;
        }
        return false;
    }
    return true;
}

void Program::Use() const
{
    glUseProgram(id);
}

std::int32_t Program::UniformLocation(const std::string& _name) const
{
    return glGetUniformLocation(id, _name.c_str());
}

std::int32_t Program::Location(const char* _name)
{
    const auto it = locations.find(_name);
    if (it != locations.end())
    {
        return it->second;
    }
    // A miss (-1) is cached too, so an absent name costs one driver query.
    const GLint at = glGetUniformLocation(id, _name);
    locations.emplace(_name, at);
    return at;
}

void Program::Set(const char* _name, float _v)
{
    glUniform1f(Location(_name), _v);
}
void Program::Set(const char* _name, int _v)
{
    glUniform1i(Location(_name), _v);
}
void Program::Set(const char* _name, const Vector2& _v)
{
    glUniform2f(Location(_name), _v.x, _v.y);
}
void Program::Set(const char* _name, const Vector3& _v)
{
    glUniform3f(Location(_name), _v.x, _v.y, _v.z);
}
void Program::Set(const char* _name, const Vector4& _v)
{
    glUniform4f(Location(_name), _v.x, _v.y, _v.z, _v.w);
}
void Program::Set(const char* _name, const Color& _c)
{
    glUniform4f(Location(_name), _c.r, _c.g, _c.b, _c.a);
}
void Program::Set(const char* _name, const glm::mat3& _m)
{
    glUniformMatrix3fv(Location(_name), 1, GL_FALSE, glm::value_ptr(_m));
}
void Program::Set(const char* _name, const Matrix4& _m)
{
    glUniformMatrix4fv(Location(_name), 1, GL_FALSE, glm::value_ptr(_m));
}

} // namespace engine::gl
