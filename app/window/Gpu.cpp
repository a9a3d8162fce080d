/*
 * Turns shader source, picture files and meshes into OpenGL objects, with the vertex arithmetic
 * that goes with them. A Cache makes a texture or a mesh's buffers at the first request and finds
 * them by the asset's address afterwards. For a mesh it fills in missing normals, interleaves the
 * vertices, joins the sub-meshes' indices and records the attribute layout. Textures last as long
 * as the Cache, while mesh entries hold weak references and are freed once their mesh is dead.
 * Whatever calls GL needs a current context, the Cache's destructor included.
 */
#include "app/window/Gpu.h"

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <stb_image.h> // the implementation is in Debian's libstb
#include <stdexcept>

namespace gpu {

namespace {
// Throws std::runtime_error with the compile log, cut to fit 2048 bytes.
GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader: ") + log);
    }
    return shader;
}
} // namespace

GLuint Program(const char* vertex, const char* fragment)
{
    const GLuint program = glCreateProgram();
    const GLuint v = Compile(GL_VERTEX_SHADER, vertex), f = Compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; it goes when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader program: ") + log);
    }
    return program;
}

std::vector<glm::vec3> Normals(const Mesh& mesh)
{
    // A mesh with fewer normals than positions has them all worked out afresh, not just the
    // missing ones.
    if (mesh.normals.size() >= mesh.positions.size())
        return mesh.normals;
    std::vector<glm::vec3> normals(mesh.positions.size(), glm::vec3(0));
    for (const auto& sub : mesh.sub_meshes)
        for (size_t t = 0; t + 2 < sub.indices.size(); t += 3) {
            // An index past the last position would write outside `normals`, so its triangle is
            // skipped.
            const uint32_t a = sub.indices[t], b = sub.indices[t + 1], c = sub.indices[t + 2];
            if (std::max({a, b, c}) >= mesh.positions.size())
                continue;
            // Counter-clockwise round the outward side; its length is twice the area.
            const glm::vec3 n =
                glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
            for (const uint32_t i : {a, b, c})
                normals[i] += n;
        }
    // A sum of zero cannot be normalized: a vertex no triangle uses, or one whose triangles cancel
    // out, gets straight up instead.
    for (glm::vec3& n : normals)
        n = glm::dot(n, n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
    return normals;
}

glm::vec2 BoxProjection(glm::vec3 position, glm::vec3 normal, glm::vec3 scale, glm::vec3 low)
{
    const glm::vec3 q = (position - low) * scale;
    // Normals scale by the inverse. With scale (4, 1, 1) the normal (0.8, 0.6, 0) becomes (0.2,
    // 0.6, 0), so the face counts as level although x led before. The floor on the scale avoids
    // dividing by zero.
    const glm::vec3 n = normal / glm::max(scale, glm::vec3(1e-6f)); // the normal on the stretched surface
    const glm::vec3 m = glm::abs(n);
    // Seen from outside with y up: +x's right is +z, +z's right is -x.
    if (m.y >= m.x && m.y >= m.z)
        return {q.x, -q.z};
    // On a tie y goes before x, and x before z. On a +x face, a point 2 along z from `low` with a
    // z scale of 3 gets u = 6.
    if (m.x >= m.z)
        return {n.x > 0 ? q.z : -q.z, -q.y};
    return {n.z > 0 ? -q.x : q.x, -q.y};
}

glm::vec3 AxisScale(const glm::mat4& world)
{
    // The lengths of the first three columns: translation does not count, and a mirrored axis
    // comes out positive.
    return {glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
            glm::length(glm::vec3(world[2]))};
}

void MeshVertexLayout()
{
    for (GLuint a = 0; a < 3; ++a)
        glEnableVertexAttribArray(a);
    // The stride is 32 bytes, with the normal at byte 12 and the uv at 24. Each call records the
    // array buffer bound at that moment, so bind the mesh's own first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(6 * sizeof(float)));
}

Cache::~Cache()
{
    // Textures that could not be read share the white pixel's name, which is deleted once, below.
    for (auto& [texture, surface] : textures)
        if (surface.name != white)
            glDeleteTextures(1, &surface.name);
    if (white)
        glDeleteTextures(1, &white);
    for (auto& [mesh, uploaded] : meshes)
        Free(uploaded.buffers);
}

void Cache::Free(MeshBuffers& b)
{
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vbo);
    glDeleteBuffers(1, &b.ebo);
}

void Cache::ForgetDeadMeshes()
{
    // erase returns the entry after the one removed, so the loop steps on only when it keeps an
    // entry.
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second.buffers);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

GLuint Cache::White()
{
    if (!white) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white;
}

GLuint Cache::TextureName(const Texture* texture)
{
    return texture ? Upload(texture).name : White();
}

glm::vec3 Cache::AverageColour(const Texture* texture)
{
    return texture ? Upload(texture).average : glm::vec3(1);
}

const Cache::Surface& Cache::Upload(const Texture* texture)
{
    if (auto it = textures.find(texture); it != textures.end())
        return it->second;
    // The entry is made before the file is read, so a file that fails is remembered as white and
    // not tried again.
    Surface& s = textures[texture];
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file holds, which the loop and the upload below count on.
    unsigned char* pixels = stbi_load(texture->File().c_str(), &w, &h, &n, 4);
    if (!pixels) {
        s.name = White();
        return s;
    }
    glm::dvec3 sum(0);
    for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i)
        sum += glm::dvec3(pixels[4 * i], pixels[4 * i + 1], pixels[4 * i + 2]);
    // Alpha is left out. Two texels with reds of 255 and 0 give 255 / (255 * 2) = 0.5.
    s.average = glm::vec3(sum / (255.0 * w * h));
    glGenTextures(1, &s.name);
    glBindTexture(GL_TEXTURE_2D, s.name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Filtered within and between mip levels; the looks may read them more
    // cheaply through a sampler of their own (Renderer::BuildPrograms).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return s;
}

// The buffers are a snapshot: changes to a live mesh after its first upload do not reach them. The
// reference holds until the mesh's entry is erased.
const MeshBuffers& Cache::Buffers(const std::shared_ptr<Mesh>& shared)
{
    const Mesh& mesh = *shared;
    if (auto it = meshes.find(&mesh); it != meshes.end()) {
        if (!it->second.mesh.expired())
            return it->second.buffers;
        Free(it->second.buffers); // a mesh gone, and a new one made in its place
        meshes.erase(it);
    }
    MeshBuffers b;
    std::vector<float> vertices;
    const std::vector<glm::vec3> normals = Normals(mesh);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 p = mesh.positions[i];
        const glm::vec3 n = normals[i];
        const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    const glm::vec3 low = mesh.BoundsMin(), high = mesh.BoundsMax();
    b.low = low;
    b.high = high;
    b.centre = (low + high) * 0.5f;
    // Half the box's diagonal: a box of 2 by 2 by 1 has a diagonal of 3 and a radius of 1.5.
    b.radius = glm::length(high - low) * 0.5f;
    std::vector<uint32_t> indices;
    for (const auto& sub : mesh.sub_meshes) {
        // Taken before the indices are appended, so sub-meshes of 36 and 12 indices give (0, 36)
        // and (36, 12). An empty one still gets a range, which keeps ranges in step with
        // sub_meshes.
        b.ranges.emplace_back(static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(sub.indices.size()));
        indices.insert(indices.end(), sub.indices.begin(), sub.indices.end());
    }
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &b.ebo);
    // The bound vertex array remembers this element buffer, so it must be bound between the two
    // glBindVertexArray calls.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    MeshVertexLayout();
    glBindVertexArray(0);
    // Only a weak reference is kept, so the cache does not keep the mesh alive. MeshBuffers is
    // copied as plain GL names; Free alone deletes what they name.
    return (meshes[&mesh] = Uploaded{shared, b}).buffers;
}

} // namespace gpu
