#pragma once
// The renderer's GL side: shaders, textures, meshes. Only app/window sees GL.
#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Mesh;
class Texture;

namespace gpu {

GLuint Program(const char* vertex, const char* fragment); // throws std::runtime_error with the log
// The mesh's normals, or where it has none, each vertex's from the triangles
// round it, weighted by their areas: flat faces where it shares no vertices.
std::vector<glm::vec3> Normals(const Mesh& mesh);
// Position, normal, uv: eight floats a vertex, for the bound vertex array and buffer.
void MeshVertexLayout();
// The attributes of a merged vertex's colours: its material's, and its plain one
// (times its texture's average). A mesh drawn alone has none: both stay white.
constexpr GLuint kColour = 3, kPlainColour = 4;

// A material measured in metres (tile_metres) lies on a face by box projection:
// the point's metres from the mesh's lowest corner `low`, on the object's surface
// as `scale` (along its own axes) stretches it, across and up the face seen from
// outside (along x and z on a level face), whichever axis the face's normal on
// that surface leans to most. So a texel is the same size on every face of every
// object, and nothing stretches. The lit vertex shader does the same for objects
// drawn alone; the scenery does it as it merges them.
glm::vec2 BoxProjection(glm::vec3 position, glm::vec3 normal, glm::vec3 scale, glm::vec3 low);
// How far `world` stretches each of the object's own axes.
glm::vec3 AxisScale(const glm::mat4& world);

struct MeshBuffers
{
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<GLsizei, GLsizei>> ranges; // first index, count, per sub-mesh
    glm::vec3 centre{0};                             // a sphere round every vertex, for culling
    float radius = 0;
    glm::vec3 low{0}, high{0}; // the box round every vertex
};

// Uploads what the engine describes, once per asset. Textures are kept for the
// run, repeating and mipmapped; a mesh's buffers go with the mesh (a cut or a shattered object leaves
// meshes behind, and a new one may be made where an old one was).
class Cache
{
public:
    ~Cache();
    GLuint TextureName(const Texture* texture);      // a white pixel for none or one that cannot be read
    glm::vec3 AverageColour(const Texture* texture); // of all its texels: white for none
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

    struct Surface
    {
        GLuint name = 0;
        glm::vec3 average{1};
    };
    const Surface& Upload(const Texture* texture);

    std::map<const Texture*, Surface> textures;
    std::map<const Mesh*, Uploaded> meshes;
    GLuint white = 0;
};

} // namespace gpu
