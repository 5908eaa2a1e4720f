/*
 * Holds the GLSL for five programs and the helpers that turn sources and pixels into GL objects.
 * The shader bodies carry no version line: Compile puts Header's text in front, chosen for the
 * kind of context in use. BuildProgram compiles two such bodies and links them, handing back 0 and
 * a message on failure. The shaders form pairs tied by matching in/out names and fixed attribute
 * locations, so a change to one side has to be made on the other and in the code that sets up the
 * vertex arrays.
 */
#include "engine/render/gl_shaders.h"

#include <vector>

#include "engine/render/mipmaps.h"

namespace eng::gl {

// The version directive has to come before any other code, and each line needs its newline because
// a shader body follows directly. ES fragment shaders have no default precision for float, nor
// does sampler2DShadow in either stage, so both are declared.
const char* EsHeader() {
    return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
}

namespace {

// The same bodies serve both; only the first lines differ.
const char* Header() {
    // Asks the current context, so one must be bound before a program is built.
    return epoxy_is_desktop_gl()
               ? "#version 330 core\nprecision highp float;\nprecision highp sampler2DShadow;\n"
               : EsHeader();
}

GLuint Compile(GLenum type, const char* body, const char* name, std::string& error) {
    const GLuint shader = glCreateShader(type);
    // GL joins the two strings into one source; the null length array means both end at their
    // terminating zero.
    const char* parts[2] = {Header(), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminator and is 0 when there is no log. Keeping at
        // least one zeroed char makes `text.data()` a valid empty string then.
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader: " + text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The caller owns the returned program. `error` is written only on failure, and the shaders made
// so far are freed on each failing path.
GLuint BuildProgram(const char* vertex, const char* fragment, const char* name, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL keeps it until the program goes, so no shader
    // names need to be tracked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        // Longer logs are cut to 1023 characters and the terminator.
        char text[1024] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        error = std::string(name) + " program: " + text;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The caller owns the returned name, which is left bound to the active texture unit. With
// `mipmaps` set, `rgba` must point at width * height * 4 readable bytes, because the pixels are
// copied to build the smaller levels.
GLuint MakeTexture(int width, int height, const uint8_t* rgba, GLint wrap, bool mipmaps) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (mipmaps) {
        // Not glGenerateMipmap: see HalveImage.
        Image level{width, height,
                    std::vector<uint8_t>(rgba, rgba + static_cast<size_t>(width) * height * 4)};
        // The mipmap filter needs a full chain down to 1x1, or the texture is incomplete: 8x2
        // needs 4x1, 2x1 and 1x1 as levels 1 to 3. The loop therefore runs until both sides are 1,
        // and each level is made from the one before it.
        for (GLint i = 1; level.width > 1 || level.height > 1; ++i) {
            level = HalveImage(level);
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.rgba.data());
        }
    }
    return tex;
}

// Tiling applies to `vUv` only: a uv of 0.5 with tiling 4 and offset 0.25 becomes 2.25, while the
// decal keeps the mesh's own 0.5. The model matrix must be invertible, so a zero scale on an axis
// breaks the normals. `vNormal` goes out unnormalised; the fragment stage normalises it after
// interpolation.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per instance: the model matrix by columns, the material colour, the uv transform.
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUvTransform;  // xy tiling, zw offset
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;  // metres: the shadow lookup moves off the surface, no acne on curves
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vDecalUv;
out vec4 vColor;
out vec4 vLight;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The inverse transpose keeps normals square to surfaces under uneven scale.
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv * iUvTransform.xy + iUvTransform.zw;
    vDecalUv = aUv;
    vColor = aColor * iColor;
    vLight = uLightViewProjection * vec4(world.xyz + normalize(vNormal) * uNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// `uSunDirection` points from the sun towards the scene, hence the minus signs. Points outside the
// shadow map count as lit. The depth bias grows from 0.5 to 2 times `uShadowTexel` as the surface
// turns edge-on to the sun. Back faces flip their normal, so thin sheets light from both sides.
// The shoulder takes 0.1 to about 0.12 and 1.0 to about 0.90. Fog needs uFogRange.y above
// uFogRange.x, as their difference is a divisor; a quarter of the way in, it is about 0.16 strong.
// Cutout surfaces write alpha 1, so blending cannot thin what survived the discard.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vDecalUv;
in vec4 vColor;
in vec4 vLight;
uniform sampler2D uMainTex;
uniform sampler2D uDecalTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;
uniform float uShadowStrength;  // 0 when this surface receives no shadow
uniform float uShadowTexel;
uniform int uShadowTaps;        // 1: one hard lookup; otherwise a soft 3x3
uniform float uCutout;          // 1: texels under half alpha are cut away
out vec4 fragColor;

float SunVisibility(float slope) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = uShadowTexel * (0.5 + 1.5 * slope);
    // One tap, or 3x3 taps of a filtered comparison: soft edges at nine
    // lookups. A loop bound, not a branch: a driver that runs both sides of
    // a branch (a software one does) would pay for ten lookups, or for the
    // nine on the low tier.
    int r = uShadowTaps <= 1 ? 0 : 1;
    float lit = 0.0;
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.2, p.z - bias));
    float side = float(2 * r + 1);
    return lit / (side * side);
}

void main() {
    vec4 base = texture(uMainTex, vUv);
    vec4 decal = texture(uDecalTex, vDecalUv);
    // The paint colour (in vColor) tints the surface; mud over it keeps its own colour.
    vec3 albedo = mix(base.rgb * vColor.rgb, decal.rgb, decal.a);
    float alpha = base.a * vColor.a;
    if (uCutout > 0.5 && alpha < 0.5) discard;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float facing = dot(n, -uSunDirection);
    float sun = max(facing, 0.0);
    if (uShadowStrength > 0.0 && sun > 0.0) {
        float visible = SunVisibility(1.0 - clamp(facing, 0.0, 1.0));
        sun *= mix(1.0, visible, uShadowStrength);
    }
    // Light from the whole sky is paler than its zenith.
    vec3 skyLight = mix(uSkyColor, uFogColor, 0.5);
    vec3 ambient = mix(uGroundColor, skyLight, n.y * 0.5 + 0.5) * uAmbient;
    vec3 color = albedo * (ambient + uSunColor * sun);
    // A soft shoulder: sunlit pale surfaces keep their texture instead of
    // clipping to white, and faces in shade open up a little.
    color = 1.3 * color * (1.0 + color / 2.56) / (1.0 + color);
    float distance = length(vWorld - uCameraPosition);
    float fog = clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog));
    fragColor = vec4(color, uCutout > 0.5 ? 1.0 : alpha);
}
)";

// Uses the same locations for position and model matrix as the lit shader, so the same vertex
// layout can feed both. The light matrix must also match the one given to the lit pass, or lookups
// land on the wrong texels.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// Depth is written without the shader's help, so the colour is only a constant.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// One triangle over the whole viewport; the view ray of each pixel picks the
// sky's colour, so no dome mesh is needed.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The pixel is unprojected at the near and far planes and the difference gives its view ray. Below
// the horizon the colour reaches full fog at `up` -0.25. The sun is two lobes: five degrees away
// the power of 900 has fallen to about 0.03, a tight disc, while the power of 24 is still about
// 0.91, a wide glow. The vertex stage puts the triangle on the far plane, so a depth test over a
// buffer cleared to 1 must let equal values pass.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uFogColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float up = dir.y;
    vec3 color = up > 0.0 ? mix(uHorizonColor, uSkyColor, pow(up, 0.55)) : mix(uHorizonColor, uFogColor, clamp(-up * 4.0, 0.0, 1.0));
    float toSun = max(dot(dir, -uSunDirection), 0.0);
    color += uSunColor * (pow(toSun, 900.0) * 1.5 + pow(toSun, 24.0) * 0.18);
    fragColor = vec4(color, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. Locations 1 and 2 are uv and
// colour here, unlike the lit layout. The fragment stage measures distance from uv (0.5, 0.5):
// opacity is full up to 0.32, half at 0.41 and gone at 0.5.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Particles are round puffs; lines pass the quad's centre as every uv, so
// they stay solid edge to edge.
const char* const kBillboardFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uLight;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
    float r = length(vUv - vec2(0.5));
    float alpha = vColor.a * (1.0 - smoothstep(0.32, 0.5, r));
    if (alpha < 0.01) discard;
    float distance = length(vWorld - uCameraPosition);
    float fog = clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb * uLight, uFogColor, fog), alpha);
}
)";

// Turns pixels counted from the top left into clip space, flipping y. On an 800x600 screen (0, 0)
// becomes (-1, 1) and (400, 150) becomes (0, 0.5). The locations must match the pointers set in
// GlCanvas::Init.
const char* const kCanvasVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One product serves images, plain colours through the white texel, and coverage textures, whose
// swizzle supplies white with alpha.
const char* const kCanvasFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// The array is static because a span owns nothing and would otherwise dangle on return. A new
// program appears here only once it is added by hand.
std::span<const ProgramSource> AllPrograms() {
    static const ProgramSource programs[] = {
        {"lit", kLitVertex, kLitFragment},          {"shadow", kShadowVertex, kShadowFragment},
        {"sky", kSkyVertex, kSkyFragment},          {"billboard", kBillboardVertex, kBillboardFragment},
        {"canvas", kCanvasVertex, kCanvasFragment},
    };
    return programs;
}

}  // namespace eng::gl
