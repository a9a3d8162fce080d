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
// The mesh's normals, or where it has none, each vertex's from the triangles
// round it, weighted by their areas: flat faces where it shares no vertices.
std::vector<glm::vec3> Normals(const Mesh& mesh);
// Position, normal, uv: eight floats a vertex, for the bound vertex array and buffer.
void MeshVertexLayout();

struct MeshBuffers
{
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<GLsizei, GLsizei>> ranges; // first index, count, per sub-mesh
    glm::vec3 centre{0};                             // a sphere round every vertex, for culling
    float radius = 0;
    glm::vec3 low{0}, high{0}; // the box round every vertex
};

// Uploads what the engine describes, once per asset. Textures are kept for the
// run; a mesh's buffers go with the mesh (a cut or a shattered object leaves
// meshes behind, and a new one may be made where an old one was).
class Cache
{
public:
    ~Cache();
    GLuint Texture(const Sprite* sprite); // a white pixel for none or one that cannot be read
    GLuint White();
    const MeshBuffers& Buffers(const std::shared_ptr<Mesh>& mesh);
    // Frees the buffers of meshes no longer alive; once a frame.
    void ForgetDeadMeshes();

private:
    struct Uploaded
    {
        std::weak_ptr<const Mesh> mesh;
        MeshBuffers buffers;
    };
    static void Free(MeshBuffers& b);

    std::map<const Sprite*, GLuint> textures;
    std::map<const Mesh*, Uploaded> meshes;
    GLuint white = 0;
};

} // namespace gpu
