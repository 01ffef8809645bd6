/*
 * Swaps three of libepoxy's entry pointers for static functions that forward to the saved
 * originals and keep count in the installed spy. A plain function pointer carries no object, so
 * the replacements reach the spy through one static pointer, which must be set for as long as they
 * are in the table. The destructor puts the originals back before clearing it.
 */
#include "support/GLTextureSpy.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace OrvaneTest {

GLTextureSpy* GLTextureSpy::installed_ = nullptr;

namespace {

decltype(epoxy_glGetError) spiedGetError = nullptr;
decltype(epoxy_glGenTextures) spiedGenTextures = nullptr;
decltype(epoxy_glDeleteTextures) spiedDeleteTextures = nullptr;

}  // namespace

struct GLTextureSpyCalls {
  static GLenum GetError() {
    // The real error is fetched even when the answer is replaced, so it does not linger for a
    // later query.
    const GLenum error = spiedGetError();
    GLTextureSpy* spy = GLTextureSpy::installed_;
    if (spy->outOfMemoryAnswers_ == 0) return error;
    --spy->outOfMemoryAnswers_;
    return GL_OUT_OF_MEMORY;
  }

  static void GenTextures(GLsizei count, GLuint* names) {
    spiedGenTextures(count, names);
    for (GLsizei i = 0; i < count; ++i) GLTextureSpy::installed_->live_.insert(names[i]);
  }

  static void DeleteTextures(GLsizei count, const GLuint* names) {
    // Erasing a name that is not in the set, such as 0 or one made before the spy, changes
    // nothing.
    for (GLsizei i = 0; i < count; ++i) GLTextureSpy::installed_->live_.erase(names[i]);
    spiedDeleteTextures(count, names);
  }
};

GLTextureSpy::GLTextureSpy() {
  EXPECT_EQ(installed_, nullptr);
  // The first call through an entry resolves it; only a resolved entry can be put back.
  glGetError();
  // A count of zero makes no texture and reads no names.
  glGenTextures(0, nullptr);
  glDeleteTextures(0, nullptr);
  spiedGetError = epoxy_glGetError;
  spiedGenTextures = epoxy_glGenTextures;
  spiedDeleteTextures = epoxy_glDeleteTextures;
  installed_ = this;
  epoxy_glGetError = &GLTextureSpyCalls::GetError;
  epoxy_glGenTextures = &GLTextureSpyCalls::GenTextures;
  epoxy_glDeleteTextures = &GLTextureSpyCalls::DeleteTextures;
}

GLTextureSpy::~GLTextureSpy() {
  epoxy_glGetError = spiedGetError;
  epoxy_glGenTextures = spiedGenTextures;
  epoxy_glDeleteTextures = spiedDeleteTextures;
  installed_ = nullptr;
}

}  // namespace OrvaneTest
