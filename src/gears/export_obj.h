// ExportObj: writes a mesh (a gear, flat or solid) as Wavefront OBJ text — a group line, the
// vertices, the faces (1-based, each index written as v/vt/vn), then the normals and the texture
// coordinates. Numbers are written in their shortest exact form with a '.' decimal point, so
// the file reads the same in every locale.
#pragma once

#include <filesystem>
#include <string>

#include "platform/render/mesh.h"

namespace vantrel {

class ExportObj {
 public:
  // Writes "Assets/<name>.obj" under the working folder (the folder is made when missing),
  // replacing any such file, and logs "The .obj file saved: Assets/<name>.obj". False, with
  // nothing logged, when the file cannot be written. The mesh is not changed.
  static bool ExportToObj(const vt::Mesh& mesh, const std::string& name, bool separateSharedVertices);
  // The same text written to `file` (no log line).
  static bool ExportToObjFile(const vt::Mesh& mesh, const std::string& name, bool separateSharedVertices,
                              const std::filesystem::path& file);
  // The OBJ text itself.
  static std::string ToObjText(const vt::Mesh& mesh, const std::string& name, bool separateSharedVertices);

  ExportObj() = delete;

 private:
  static void SeparateSharedVertices(vt::Mesh& mesh);
  static void ClearStringBuilder();
  static void WriteName(const std::string& name);
  static void WriteVertices(const std::vector<vt::Vec3>& vertices);
  static void WriteTriangles(const std::vector<int>& triangles);
  static void WriteNormals(const std::vector<vt::Vec3>& normals);
  static void WriteUVs(const std::vector<vt::Vec2>& uvs);
  // The one shared text buffer, emptied at the start of every export (main thread only).
  static std::string& commonStringBuilder();
};

}  // namespace vantrel
