#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <span>
#include <string>

namespace eng::gl {

// Each program is written once, in the common subset of GLSL 3.30 core and
// GLSL ES 3.00; the version line (and default precision) is put in front
// when it is compiled, so the same text serves desktop and phones.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;

// Every program the renderer builds, so the test suite can hold each one to
// the GLSL ES 3.00 rules with the reference compiler, as a phone's driver would.
struct ProgramSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};
std::span<const ProgramSource> AllPrograms();
// What is put in front of every source in an OpenGL ES 3.0 context.
const char* EsHeader();

// Zero, with the compiler's log in `error`, when it fails.
GLuint BuildProgram(const char* vertex, const char* fragment, const char* name, std::string& error);

// A linear-filtered RGBA8 texture from tightly packed rows; the scene and the
// canvas differ only in how uvs past the edge wrap and in mipmaps.
GLuint MakeTexture(int width, int height, const uint8_t* rgba, GLint wrap, bool mipmaps);

}  // namespace eng::gl
