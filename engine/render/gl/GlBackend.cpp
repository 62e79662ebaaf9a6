/*
 * Turns render views into OpenGL draw calls, keeping a GPU copy of each mesh, texture and render
 * target it meets, keyed by the asset's instance id. A copy holds the version it was built from,
 * so the lookup functions rebuild it only when the asset reports another one. Initialize has to
 * succeed before anything is drawn. A frame then runs BeginFrame, any views and overlays, and
 * EndFrame, which now and then frees copies whose asset has expired. GL state persists between
 * calls, so each drawing method sets the blending, depth and scissor state it depends on.
 */
#include "engine/render/gl/GlBackend.h"

// Has to come before the SDL headers: with it defined they declare the newer GL functions as
// ordinary prototypes, which the calls below link against directly.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>
#include <SDL_opengl_glext.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderCommands.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Locations 0 to 3 advance per vertex and 4 to 10 per instance; they must match the attribute
// numbers in MeshFor and DrawBatches. The four iModel vectors are the columns of the model matrix,
// since mat4 is built from columns. In iUV, xy scales and zw shifts: uv (1, 1) with iUV (0.5, 0.5,
// 0.5, 0) reads the texture at (1, 0.5).
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
layout(location = 10) in vec4 iUV;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vEmission;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
    // The inverse transpose keeps normals upright under non-uniform scale (a flattened roof's slopes).
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUV = aUV * iUV.xy + iUV.zw;
    vColor = aColor * iColor;
    vEmission = iEmission.rgb;
}
)";

// The normal is normalized again because the inverse transpose and the interpolation both change
// its length. uToLight must already have unit length, which DrawView sees to. With ambient 0.2,
// light 0.8 and a surface 60 degrees off the light, the factor is 0.2 + 0.8 * 0.5 = 0.6. Emission
// is added after the lighting, so it shows in full on an unlit side.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vEmission;
uniform sampler2D uTexture;
uniform int uUnlit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUV) * vColor;
    vec3 rgb = base.rgb;
    if (uUnlit == 0) {
        float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
        rgb *= uAmbient + uLightColor * diffuse;
    }
    fragColor = vec4(rgb + vEmission, base.a);
}
)";

// Quad vertices come without a model matrix: their positions are already in the space that
// uViewProjection maps from, world space for a view and overlay units for the overlay.
const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)";

const char* kQuadFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUV) * vColor; }
)";

// 3 + 3 + 2 + 4 floats, 48 bytes a vertex. The offsets 0, 3, 6 and 8 in MeshFor follow from this
// layout and have to change with it.
constexpr int kMeshFloats = 12;  // position, normal, uv, colour

// Returns 0 on failure, a name GL never gives to a shader, with the start of the driver's log in
// `error`. On success `error` is left as it was, and the caller owns the shader.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program from both sources and returns 0 on failure, releasing whatever had been made up
// to that point. On success the caller owns the program.
GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The shaders are still attached, so this only marks them; GL frees them together with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Writes to the program in use, so glUseProgram must come first. No transpose is asked for, so
// m[0] to m[3] is taken as the first column and a translation sits in elements 12 to 14.
void Upload(const Matrix4x4& m, GLint location) {
    float v[16];
    for (int i = 0; i < 16; ++i) v[i] = m[i];
    glUniformMatrix4fv(location, 1, GL_FALSE, v);
}

// The weak pointer lets Sweep see that the mesh is gone without this cache keeping it alive.
// `version` is the mesh version the buffers were filled from.
struct GpuMesh {
    std::weak_ptr<Mesh> asset;
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::uint64_t version = 0;
    bool hasColors = false;
    // All submeshes share one index buffer. Two submeshes of 6 and 3 indices are stored as (0, 6)
    // and (6, 3).
    std::vector<std::pair<GLuint, GLsizei>> subMeshes;  // first index, count
};

struct GpuTexture {
    std::weak_ptr<Texture2D> asset;
    GLuint id = 0;
    // Starts at the largest value, which a count rising from 0 does not reach in practice, so a
    // new entry never looks up to date.
    std::uint64_t updates = ~std::uint64_t{0};
    int width = 0, height = 0;
};

// One framebuffer with its colour texture and a combined depth and stencil buffer. The three names
// are made together, so a nonzero fbo means that the other two exist as well.
struct GpuTarget {
    std::weak_ptr<RenderTexture> asset;
    GLuint fbo = 0, color = 0, depth = 0;
    std::uint64_t version = 0;
};

}  // namespace

// Owns every GL name the backend creates. Its methods share the context's bindings, so a lookup
// that has to upload can change what is bound; callers bind what they need after it.
struct GlBackend::State {
    GLuint meshProgram = 0, quadProgram = 0;
    GLint meshViewProjection = -1, meshTexture = -1, meshUnlit = -1, meshToLight = -1, meshLightColor = -1,
          meshAmbient = -1;
    GLint quadViewProjection = -1, quadTexture = -1;
    GLuint instanceBuffer = 0;
    GLuint quadVao = 0, quadVbo = 0, quadEbo = 0;
    GLuint white = 0;
    std::unordered_map<InstanceId, GpuMesh> meshes;
    std::unordered_map<InstanceId, GpuTexture> textures;
    std::unordered_map<InstanceId, GpuTarget> targets;
    int screenWidth = 1, screenHeight = 1;
    int frame = 0;
    // Kept as a member so that its memory is reused from one list and frame to the next.
    std::vector<float> instanceData;
    // Where TextureFor counts its uploads. It points at the caller's stats while a view or overlay
    // is being drawn, and uploads go uncounted when it is null.
    RenderStats* stats = nullptr;

    // The GL context must still be current here. Names that were never created are 0, which the
    // delete calls ignore, so this also works after an Initialize that stopped halfway.
    ~State() {
        for (auto& [id, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
        for (auto& [id, t] : targets) {
            glDeleteFramebuffers(1, &t.fbo);
            glDeleteTextures(1, &t.color);
            glDeleteRenderbuffers(1, &t.depth);
        }
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &quadVao);
        glDeleteBuffers(1, &quadVbo);
        glDeleteBuffers(1, &quadEbo);
        glDeleteProgram(meshProgram);
        glDeleteProgram(quadProgram);
    }

    // Returns the GPU copy of a mesh, refilling its buffers when the version differs. The mesh
    // must not be null. The pointer stays valid while other meshes are added, because
    // unordered_map does not move its elements, but not past a Sweep that erases the entry. After
    // a refill no vertex array is bound and GL_ARRAY_BUFFER is the instance buffer.
    GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh) {
        GpuMesh& g = meshes[mesh->GetInstanceID()];
        if (g.vao != 0 && g.version == mesh->version()) return &g;
        if (g.vao == 0) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
        }
        g.asset = mesh;
        g.version = mesh->version();
        const auto& p = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& uv = mesh->uv();
        const auto& c = mesh->colors();
        // Colours count only when there is one for every vertex; otherwise the whole mesh is
        // white. Normals and uvs are filled in vertex by vertex instead, with up and (0, 0) where
        // the lists run short.
        g.hasColors = c.size() == p.size();
        std::vector<float> data(p.size() * kMeshFloats);
        for (std::size_t i = 0; i < p.size(); ++i) {
            float* d = &data[i * kMeshFloats];
            d[0] = p[i].x, d[1] = p[i].y, d[2] = p[i].z;
            Vector3 nn = i < n.size() ? n[i] : Vector3::up();
            d[3] = nn.x, d[4] = nn.y, d[5] = nn.z;
            Vector2 t = i < uv.size() ? uv[i] : Vector2();
            d[6] = t.x, d[7] = t.y;
            Color cc = g.hasColors ? c[i] : Color::white();
            d[8] = cc.r, d[9] = cc.g, d[10] = cc.b, d[11] = cc.a;
        }
        std::vector<GLuint> indices;
        g.subMeshes.clear();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const auto& tris = mesh->GetTriangles(s);
            g.subMeshes.emplace_back(static_cast<GLuint>(indices.size()), static_cast<GLsizei>(tris.size()));
            for (int i : tris) indices.push_back(static_cast<GLuint>(i));
        }
        // The vertex array records the attribute pointers and the element buffer binding, so it
        // has to be bound before those are set. That is why DrawBatches later needs only the
        // vertex array to find the indices.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = kMeshFloats * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // A divisor of 1 moves attributes 4 to 10 on once per instance rather than per vertex.
        // Their pointers are left to DrawBatches, since the offset differs for each batch.
        for (GLuint a = 4; a <= 10; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        return &g;
    }

    // Returns the GL texture for an asset, or the white one for null, so that an untextured draw
    // keeps its plain vertex colour. An upload binds the texture on whichever unit is active, so
    // the callers select unit 0 first.
    GLuint TextureFor(const std::shared_ptr<Texture2D>& texture) {
        if (!texture) return white;
        GpuTexture& g = textures[texture->GetInstanceID()];
        if (g.id != 0 && g.updates == texture->updateCount()) return g.id;
        if (g.id == 0) glGenTextures(1, &g.id);
        g.asset = texture;
        g.updates = texture->updateCount();
        glBindTexture(GL_TEXTURE_2D, g.id);
        std::vector<Color32> pixels = texture->GetPixels32();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // glTexImage2D reads width * height pixels whatever the vector holds, so a list of another
        // length is not handed over.
        if (pixels.size() == static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height())) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data());
        }
        g.width = texture->width();
        g.height = texture->height();
        // Only level 0 is uploaded, so neither filter uses mipmaps and Trilinear is drawn like
        // Bilinear. The minifying filter has to be set: GL's default expects mipmaps, and without
        // them the texture would be incomplete.
        GLint filter = texture->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        // Mirror and MirrorOnce both end up as GL_MIRRORED_REPEAT.
        GLint wrap = texture->wrapMode() == TextureWrapMode::Clamp      ? GL_CLAMP_TO_EDGE
                     : texture->wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT
                                                                      : GL_MIRRORED_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (stats) ++stats->textureUploads;
        return g.id;
    }

    // Returns the framebuffer for a render texture, giving its attachments new storage when the
    // version differs. `owner` supplies the weak pointer that Sweep checks; an entry that never
    // got one counts as expired. A rebuild leaves this framebuffer bound.
    GpuTarget* TargetFor(const RenderTexture* rt, const std::shared_ptr<RenderTexture>* owner) {
        GpuTarget& g = targets[rt->GetInstanceID()];
        if (g.fbo != 0 && g.version == rt->version()) return &g;
        if (g.fbo == 0) {
            glGenFramebuffers(1, &g.fbo);
            glGenTextures(1, &g.color);
            glGenRenderbuffers(1, &g.depth);
        }
        if (owner) g.asset = *owner;
        g.version = rt->version();
        glBindTexture(GL_TEXTURE_2D, g.color);
        // The null pointer allocates storage without filling it, so after a rebuild the contents
        // are undefined until something clears or draws them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt->width(), rt->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, rt->width(), rt->height());
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depth);
        // An incomplete framebuffer is reported, but the entry is still returned and kept, so the
        // message comes once per version rather than every frame.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Debug::LogError("GlBackend: the render texture's framebuffer is incomplete");
        }
        return &g;
    }

    // Frees what belongs to assets that are gone.
    void Sweep() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.asset.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ebo);
                // erase returns the next entry, so the iterator moves on by itself here and by ++
                // only when the entry is kept.
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.asset.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = targets.begin(); it != targets.end();) {
            if (it->second.asset.expired()) {
                glDeleteFramebuffers(1, &it->second.fbo);
                glDeleteTextures(1, &it->second.color);
                glDeleteRenderbuffers(1, &it->second.depth);
                it = targets.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Draws each batch with one instanced call. The mesh program must be in use with its view and
    // light uniforms set; blending, depth and culling are the caller's, which lets DrawView use
    // this for both its opaque and its transparent list. Batches are drawn in list order.
    void DrawBatches(const std::vector<MeshBatch>& batches, RenderStats& s) {
        if (batches.empty()) return;
        // All instances of the list in one buffer; each batch points into it.
        constexpr int floats = 28;
        // Counting first lets the staging vector be sized once and the whole list go to the GPU in
        // a single upload.
        std::size_t total = 0;
        for (const MeshBatch& b : batches) total += b.instances.size();
        instanceData.resize(total * floats);
        std::size_t k = 0;
        for (const MeshBatch& b : batches) {
            for (const MeshInstance& i : b.instances) {
                // 16 floats of matrix, then 4 each for colour, emission and uv transform: 28
                // floats, or 112 bytes, an instance. The order has to match attributes 4 to 10.
                float* d = &instanceData[k++ * floats];
                for (int e = 0; e < 16; ++e) d[e] = i.model[e];
                d[16] = i.color.r, d[17] = i.color.g, d[18] = i.color.b, d[19] = i.color.a;
                d[20] = i.emission.r, d[21] = i.emission.g, d[22] = i.emission.b, d[23] = i.emission.a;
                d[24] = i.uvScaleOffset.x, d[25] = i.uvScaleOffset.y, d[26] = i.uvScaleOffset.z, d[27] = i.uvScaleOffset.w;
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                     GL_STREAM_DRAW);
        std::size_t first = 0;
        for (const MeshBatch& b : batches) {
            GpuMesh* g = MeshFor(b.mesh);
            const std::size_t count = b.instances.size();
            if (b.subMesh < 0 || static_cast<std::size_t>(b.subMesh) >= g->subMeshes.size() || count == 0) {
                // A skipped batch still has its instances in the buffer, so `first` must pass over
                // them or every later batch would read the wrong ones.
                first += count;
                continue;
            }
            glBindVertexArray(g->vao);
            if (!g->hasColors) {
                // Whether an attribute array is enabled is stored in the vertex array, but the
                // constant that replaces it belongs to the context, so the white is set again for
                // each such mesh.
                glDisableVertexAttribArray(3);
                glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
            } else {
                glEnableVertexAttribArray(3);
            }
            // glVertexAttribPointer takes the buffer bound at the time of the call, and MeshFor
            // may have bound a vertex buffer in between.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            const GLsizei stride = floats * sizeof(float);
            // Byte offset of the batch's first instance. With 3 instances before it, base is 3 *
            // 112 = 336, and the colour in attribute 8 begins at 336 + 64 = 400.
            const std::size_t base = first * floats * sizeof(float);
            for (GLuint a = 0; a < 7; ++a) {
                glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
            }
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
            glUniform1i(meshUnlit, b.unlit ? 1 : 0);
            auto [start, indexCount] = g->subMeshes[static_cast<std::size_t>(b.subMesh)];
            // The start is given in bytes: a submesh beginning at index 6 is read from byte 24.
            glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(static_cast<std::size_t>(start) * sizeof(GLuint)),
                                    static_cast<GLsizei>(count));
            ++s.drawCalls;
            first += count;
        }
        glBindVertexArray(0);
    }

    // Uploads the geometry once, then issues one call per QuadDraw in list order, each with its
    // own texture and scissor. Blending, depth state and an enabled scissor test are the caller's.
    // viewportClip bounds the draws in target pixels; null stands for the whole screen.
    void DrawQuads(const QuadGeometry& q, const Matrix4x4& viewProjection, const Rect* viewportClip, RenderStats& s) {
        if (q.empty()) return;
        glUseProgram(quadProgram);
        Upload(viewProjection, quadViewProjection);
        glUniform1i(quadTexture, 0);
        glBindVertexArray(quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.vertices.size() * sizeof(QuadVertex)), q.vertices.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.indices.size() * sizeof(std::uint32_t)),
                     q.indices.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        for (const QuadDraw& d : q.draws) {
            if (d.indexCount == 0) continue;
            Rect clip = viewportClip ? *viewportClip : Rect(0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
            if (d.clip) {
                // The overlap of both rectangles: 0 to 100 cut with 60 to 150 leaves 60 to 100.
                // Rectangles that don't meet give a width or height of zero or less, and the draw
                // is skipped, as glScissor rejects negative sizes.
                clip = Rect::MinMaxRect(std::max(clip.xMin(), d.clipRect.xMin()), std::max(clip.yMin(), d.clipRect.yMin()),
                                        std::min(clip.xMax(), d.clipRect.xMax()), std::min(clip.yMax(), d.clipRect.yMax()));
                if (clip.width <= 0.0f || clip.height <= 0.0f) continue;
            }
            // Adding 0.5 before the cast rounds to the nearest pixel, so 10.6 becomes 11 where the
            // cast alone gives 10.
            glScissor(static_cast<GLint>(clip.x + 0.5f), static_cast<GLint>(clip.y + 0.5f),
                      static_cast<GLsizei>(std::max(0.0f, clip.width) + 0.5f),
                      static_cast<GLsizei>(std::max(0.0f, clip.height) + 0.5f));
            glBindTexture(GL_TEXTURE_2D, TextureFor(d.texture));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(d.firstIndex) * sizeof(std::uint32_t)));
            ++s.drawCalls;
        }
        glBindVertexArray(0);
    }
};

GlBackend::GlBackend() : state_(std::make_unique<State>()) {}
GlBackend::~GlBackend() = default;

// Call this once, with the context current, before any drawing. It stops at the first failure and
// leaves what it has made to State's destructor.
bool GlBackend::Initialize(std::string& error) {
    State& s = *state_;
    s.meshProgram = Link(kMeshVertex, kMeshFragment, error);
    if (!s.meshProgram) return false;
    s.quadProgram = Link(kQuadVertex, kQuadFragment, error);
    if (!s.quadProgram) return false;
    s.meshViewProjection = glGetUniformLocation(s.meshProgram, "uViewProjection");
    s.meshTexture = glGetUniformLocation(s.meshProgram, "uTexture");
    s.meshUnlit = glGetUniformLocation(s.meshProgram, "uUnlit");
    s.meshToLight = glGetUniformLocation(s.meshProgram, "uToLight");
    s.meshLightColor = glGetUniformLocation(s.meshProgram, "uLightColor");
    s.meshAmbient = glGetUniformLocation(s.meshProgram, "uAmbient");
    s.quadViewProjection = glGetUniformLocation(s.quadProgram, "uViewProjection");
    s.quadTexture = glGetUniformLocation(s.quadProgram, "uTexture");
    glGenBuffers(1, &s.instanceBuffer);

    glGenVertexArrays(1, &s.quadVao);
    glGenBuffers(1, &s.quadVbo);
    glGenBuffers(1, &s.quadEbo);
    // While this vertex array is bound it records the element buffer and the attribute layout, so
    // DrawQuads only has to refill the buffers.
    glBindVertexArray(s.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.quadVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.quadEbo);
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    // Quad colours are four bytes. GL_TRUE scales them to 0 to 1, so 255 reaches the shader as
    // 1.0; without it the shader would see 255.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The texture has a single level, so the mipmapped default filter would leave it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while setting up";
        return false;
    }
    return true;
}

// Sizes are raised to at least 1 and kept for the overlay, for quad clipping and for reading the
// screen back.
void GlBackend::BeginFrame(int screenWidth, int screenHeight) {
    state_->screenWidth = std::max(1, screenWidth);
    state_->screenHeight = std::max(1, screenHeight);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Outside every camera's rect the screen is black.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, state_->screenWidth, state_->screenHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlBackend::EndFrame() {
    State& s = *state_;
    // Sweeping walks all three caches, so it is done on every 120th frame only; the first time is
    // at the end of frame 120.
    if (++s.frame % 120 == 0) s.Sweep();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one camera into its render texture, or into the screen when it has none. Opaque meshes
// come first and fill the depth buffer, then blended meshes and quads are tested against it.
void GlBackend::DrawView(const RenderView& view, RenderStats& stats) {
    State& s = *state_;
    s.stats = &stats;
    if (view.target) {
        GpuTarget* t = s.TargetFor(view.target.get(), &view.target);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const Rect& r = view.pixelRect;
    GLint x = static_cast<GLint>(r.x + 0.5f), y = static_cast<GLint>(r.y + 0.5f);
    GLsizei w = static_cast<GLsizei>(r.width + 0.5f), h = static_cast<GLsizei>(r.height + 0.5f);
    // A rectangle that rounds to nothing, such as a width of 0.4, ends the view before anything is
    // cleared or drawn.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // The viewport does not limit glClear; the scissor does, and so keeps this camera from wiping
    // the parts of the target that belong to others.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    GLbitfield clear = 0;
    if (view.clearFlags == CameraClearFlags::Skybox || view.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
    // The depth mask applies to glClear too: with writes off, the depth buffer would keep its old
    // values.
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);

    // The view matrix stands on the right, so it acts on a point before the projection does.
    const Matrix4x4 viewProjection = view.projection * view.view;
    glUseProgram(s.meshProgram);
    Upload(viewProjection, s.meshViewProjection);
    glUniform1i(s.meshTexture, 0);
    // The light direction points away from the light, while the shader wants the unit vector
    // towards it.
    Vector3 toLight = (-view.lightDirection).normalized();
    glUniform3f(s.meshToLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(s.meshLightColor, view.lightColor.r, view.lightColor.g, view.lightColor.b);
    glUniform3f(s.meshAmbient, view.ambient.r, view.ambient.g, view.ambient.b);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    s.DrawBatches(view.opaque, stats);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: alpha 0.5 over an empty
    // pixel gives 0.5, where GL_SRC_ALPHA would give 0.25. Over an opaque pixel it is 0.5 + 0.5 =
    // 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones, but don't write depth and so can't hide
    // each other; the order of the lists decides what lies on top.
    glDepthMask(GL_FALSE);
    s.DrawBatches(view.transparent, stats);

    // Quads are drawn from both sides, whichever way their corners wind.
    glDisable(GL_CULL_FACE);
    Rect viewport(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    s.DrawQuads(view.quads, viewProjection, &viewport, stats);
    // Writes go back on so that the depth clear in the next BeginFrame takes effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    s.stats = nullptr;
}

// Draws screen-space quads over the finished screen, without a depth test, so later quads cover
// earlier ones.
void GlBackend::DrawOverlay(const OverlayView& overlay, RenderStats& stats) {
    State& s = *state_;
    if (overlay.quads.empty()) return;
    s.stats = &stats;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.screenWidth, s.screenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    // Maps overlay units onto the full screen with the origin at the bottom left. With an overlay
    // 800 wide on a screen of 1600 pixels, x = 400 lands on pixel 800.
    Matrix4x4 pixels = Matrix4x4::Ortho(0.0f, static_cast<float>(overlay.width), 0.0f, static_cast<float>(overlay.height),
                                        -10000.0f, 10000.0f);
    s.DrawQuads(overlay.quads, pixels, nullptr, stats);
    glDisable(GL_SCISSOR_TEST);
    s.stats = nullptr;
}

// Copies a rectangle into `out`, bottom row first. A rectangle that is empty or reaches outside
// the source gives false and leaves `out` untouched.
bool GlBackend::ReadPixels(const RenderTexture* source, int x, int y, int width, int height, std::vector<Color32>& out) {
    State& s = *state_;
    int w = s.screenWidth, h = s.screenHeight;
    if (source) {
        auto it = s.targets.find(source->GetInstanceID());
        // An entry of another version still has the storage from before the change, so it is
        // treated like a target without one.
        if (it == s.targets.end() || it->second.version != source->version()) {
            // Never drawn into: nothing but transparent black to read.
            if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > source->width() || y + height > source->height()) {
                return false;
            }
            out.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32(0, 0, 0, 0));
            return true;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, it->second.fbo);
        w = source->width();
        h = source->height();
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > w || y + height > h) return false;
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Rows are packed without padding, matching the plain width * height layout of `out`.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
