/*
 * Builds OBJ text from a private copy of a mesh and can save it to disk. ExportToObj calls
 * ExportToObjFile, which calls ToObjText, where the Write functions append to one static buffer in
 * turn. ToObjText empties that buffer first and returns a copy of it, so the latest text stays in
 * memory until the next export.
 */
#include "gears/export_obj.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include "platform/core/log.h"

namespace vantrel {

namespace {

void AppendNumber(std::string& out, float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  // 32 characters hold any float in shortest form, so this exit is a precaution; it adds neither
  // space nor number.
  if (ec != std::errc()) return;
  out.push_back(' ');
  out.append(buf, end);
}

}  // namespace

std::string& ExportObj::commonStringBuilder() {
  static std::string text;
  return text;
}

void ExportObj::ClearStringBuilder() {
  std::string& text = commonStringBuilder();
  text.clear();
  text.shrink_to_fit();
}

void ExportObj::SeparateSharedVertices(vt::Mesh& mesh) {
  std::vector<vt::Vec3> vertices;
  std::vector<vt::Vec2> uv;
  // Texture coordinates are carried over only when there is exactly one per vertex; otherwise the
  // result has none.
  const bool keepUv = mesh.uv.size() == mesh.vertices.size();
  vertices.reserve(mesh.triangles.size());
  for (int i : mesh.triangles) {
    const size_t k = static_cast<size_t>(i);
    // A negative index becomes a huge size_t, so this one bounds test catches it too and uses a
    // zero vertex instead.
    vertices.push_back(k < mesh.vertices.size() ? mesh.vertices[k] : vt::Vec3{});
    if (keepUv) uv.push_back(k < mesh.uv.size() ? mesh.uv[k] : vt::Vec2{});
  }
  std::vector<int> triangles(vertices.size());
  // Each corner now owns its vertex, so the indices just count up: a quad with 4 vertices and 6
  // indices ends with 6 vertices and indices 0 to 5.
  for (size_t i = 0; i < triangles.size(); ++i) triangles[i] = static_cast<int>(i);
  mesh.vertices = std::move(vertices);
  mesh.triangles = std::move(triangles);
  mesh.uv = std::move(uv);
  // Colours and normals were listed per old vertex and no longer match; normals are recomputed,
  // colours dropped.
  mesh.colors.clear();
  mesh.normals.clear();
  mesh.RecalculateNormals();
}

void ExportObj::WriteName(const std::string& name) {
  std::string& text = commonStringBuilder();
  text += "g ";
  text += name;
  text += '\n';
}

void ExportObj::WriteVertices(const std::vector<vt::Vec3>& vertices) {
  std::string& text = commonStringBuilder();
  for (const vt::Vec3& v : vertices) {
    text += 'v';
    AppendNumber(text, v.x);
    AppendNumber(text, v.y);
    AppendNumber(text, v.z);
    text += '\n';
  }
}

void ExportObj::WriteTriangles(const std::vector<int>& triangles) {
  std::string& text = commonStringBuilder();
  // One or two leftover indices at the end do not make a triangle and are ignored.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    text += 'f';
    for (size_t k = 0; k < 3; ++k) {
      // OBJ counts from 1, so corners 0, 1, 2 become "f 1/1/1 2/2/2 3/3/3". One index serves all
      // three lists, so normals and texture coordinates must run parallel to the vertices.
      const std::string index = std::to_string(triangles[t + k] + 1);
      text += ' ';
      text += index;
      text += '/';
      text += index;
      text += '/';
      text += index;
    }
    text += '\n';
  }
}

void ExportObj::WriteNormals(const std::vector<vt::Vec3>& normals) {
  std::string& text = commonStringBuilder();
  for (const vt::Vec3& n : normals) {
    text += "vn";
    AppendNumber(text, n.x);
    AppendNumber(text, n.y);
    AppendNumber(text, n.z);
    text += '\n';
  }
}

void ExportObj::WriteUVs(const std::vector<vt::Vec2>& uvs) {
  std::string& text = commonStringBuilder();
  for (const vt::Vec2& uv : uvs) {
    text += "vt";
    AppendNumber(text, uv.x);
    AppendNumber(text, uv.y);
    text += '\n';
  }
}

std::string ExportObj::ToObjText(const vt::Mesh& mesh, const std::string& name, bool separateSharedVertices) {
  vt::Mesh copy = mesh;
  if (separateSharedVertices) SeparateSharedVertices(copy);
  ClearStringBuilder();
  WriteName(name);
  WriteVertices(copy.vertices);
  WriteTriangles(copy.triangles);
  WriteNormals(copy.normals);
  WriteUVs(copy.uv);
  return commonStringBuilder();
}

bool ExportObj::ExportToObjFile(const vt::Mesh& mesh, const std::string& name, bool separateSharedVertices,
                                const std::filesystem::path& file) {
  const std::string text = ToObjText(mesh, name, separateSharedVertices);
  // Binary mode keeps each line end a single newline on every platform. The target folder must
  // already exist.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes buffered bytes, so a late write error still shows in the state returned below.
  out.close();
  return static_cast<bool>(out);
}

bool ExportObj::ExportToObj(const vt::Mesh& mesh, const std::string& name, bool separateSharedVertices) {
  const std::string relative = "Assets/" + name + ".obj";
  std::error_code ec;
  // This overload reports through ec instead of throwing; if the folder cannot be made, opening
  // the file fails and the result is false.
  std::filesystem::create_directories("Assets", ec);
  if (!ExportToObjFile(mesh, name, separateSharedVertices, relative)) return false;
  vt::Log::Info("The .obj file saved: " + relative);
  return true;
}

}  // namespace vantrel
