#pragma once
// The renderer's GL side: shaders, textures, meshes. Only app/window sees GL.
#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Mesh;
class Sprite;

namespace gpu {

GLuint Program(const char* vertex, const char* fragment); // throws std::runtime_error with the log
// Position, normal, uv: eight floats a vertex, for the bound vertex array and buffer.
void MeshVertexLayout();

struct MeshBuffers
{
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<GLsizei, GLsizei>> ranges; // first index, count, per sub-mesh
    glm::vec3 centre{0};                             // a sphere round every vertex, for culling
    float radius = 0;
};

// Uploads what the engine describes, once per asset, and keeps it for the run.
class Cache
{
public:
    ~Cache();
    GLuint Texture(const Sprite* sprite); // a white pixel for none or one that cannot be read
    GLuint White();
    const MeshBuffers& Buffers(const Mesh& mesh);

private:
    std::map<const Sprite*, GLuint> textures;
    std::map<const Mesh*, MeshBuffers> meshes;
    GLuint white = 0;
};

} // namespace gpu
