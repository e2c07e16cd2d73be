/*
 * Resolves resource paths to files, parses them and caches the results by file path, so resource
 * paths that resolve to one file share an entry. Loading is recursive: LoadFile runs a parser, and
 * the parser calls LoadFile for each prefab it includes, passing the same LoadStack down so that
 * cycles are seen. LoadFile only returns its error; the public calls log it, so a failure deep in
 * a chain of prefabs gives one line.
 */
#include "platform/content/template_library.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/content/detail/template_instantiator.h"
#include "platform/content/detail/template_parser.h"
#include "platform/content/resource_path.h"
#include "platform/core/log.h"

namespace vt {

namespace {

// Pops the load stack on every way out of LoadFile.
class StackEntry {
 public:
  // Both lists must grow and shrink together, since ParseInclude uses a position found in `files`
  // to index `resources`.
  StackEntry(detail::LoadStack& stack, std::string resource, std::string file) : stack_(stack) {
    stack_.resources.push_back(std::move(resource));
    stack_.files.push_back(std::move(file));
  }
  ~StackEntry() {
    stack_.resources.pop_back();
    stack_.files.pop_back();
  }
  StackEntry(const StackEntry&) = delete;
  StackEntry& operator=(const StackEntry&) = delete;

 private:
  detail::LoadStack& stack_;
};

}  // namespace

TemplateLibrary::TemplateLibrary(std::filesystem::path contentRoot, const TypeRegistry& registry)
    : root_(std::move(contentRoot)), registry_(&registry) {
  std::string error;
  sortingLayers_ = SortingLayers::Load(root_, error);
  if (!error.empty()) Log::Error(error);
}

std::filesystem::path TemplateLibrary::ResourceFile(std::string_view resourcePath, std::string_view extension) const {
  return ResourceFilePath(root_, resourcePath, extension);
}

TemplateLibrary::LoadResult TemplateLibrary::LoadFile(std::string_view resourcePath, detail::LoadStack& stack) {
  LoadResult result;
  std::filesystem::path file = ResourceFile(resourcePath);
  if (file.empty()) {
    result.error = "template \"" + std::string(resourcePath) + "\": malformed resource path (expected \"Folder/Name\")";
    return result;
  }
  result.file = file.generic_string();
  // The cache is asked before the disk, so a file edited or deleted after loading keeps its old
  // contents here until Release drops the entry.
  if (auto it = cache_.find(result.file); it != cache_.end()) {
    result.tmpl = it->second;
    return result;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    // Lets ParseInclude word this case itself and name the object that asked for the prefab.
    result.missing = true;
    result.error = "template " + result.file + ": no such file";
    return result;
  }
  // On failure file_size returns the largest value, which would read as too large; the `ec` test
  // leaves that case to the read below.
  if (std::filesystem::file_size(file, ec) > detail::kMaxTemplateBytes && !ec) {
    result.error = "template " + result.file + ": larger than " + std::to_string(detail::kMaxTemplateBytes) + " bytes";
    return result;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file passes here and is then refused by the parser as invalid JSON.
  if (!in.is_open() || in.bad()) {
    result.error = "template " + result.file + ": cannot read the file";
    return result;
  }
  StackEntry entry(stack, std::string(resourcePath), result.file);
  detail::TemplateParser parser(*this, stack, result.file);
  std::shared_ptr<Template> parsed = parser.Parse(text, result.error);
  if (parsed == nullptr) return result;  // failures are not cached: a fixed file loads next time
  result.tmpl = parsed;
  cache_[result.file] = std::move(parsed);
  return result;
}

std::shared_ptr<const Template> TemplateLibrary::Load(std::string_view resourcePath) {
  detail::LoadStack stack;
  LoadResult r = LoadFile(resourcePath, stack);
  if (r.tmpl == nullptr) Log::Error(r.error);
  return r.tmpl;
}

std::shared_ptr<const Template> TemplateLibrary::Parse(std::string_view text, std::string sourceName) {
  detail::LoadStack stack;
  detail::TemplateParser parser(*this, stack, std::move(sourceName));
  std::string error;
  std::shared_ptr<Template> parsed = parser.Parse(text, error);
  if (parsed == nullptr) Log::Error(error);
  return parsed;
}

GameObject* TemplateLibrary::Instantiate(Scene& scene, std::string_view resourcePath, Transform* parent) {
  detail::LoadStack stack;
  // `r` shares ownership during the call, so a Release made from an Awake cannot drop the template
  // in use.
  LoadResult r = LoadFile(resourcePath, stack);
  if (r.tmpl == nullptr) {
    Log::Error(r.error);
    return nullptr;
  }
  return Instantiate(scene, *r.tmpl, parent);
}

GameObject* TemplateLibrary::Instantiate(Scene& scene, const Template& parsed, Transform* parent) const {
  std::string error;
  GameObject* root = detail::InstantiateTemplate(parsed, *registry_, scene, parent, this, error);
  if (root == nullptr) Log::Error(error);
  return root;
}

std::vector<std::shared_ptr<const Template>> TemplateLibrary::Cached() const {
  std::vector<std::shared_ptr<const Template>> all;
  all.reserve(cache_.size());
  for (const auto& [file, tmpl] : cache_) all.push_back(tmpl);
  return all;
}

size_t TemplateLibrary::Release() {
  size_t dropped = 0;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A count of 1 is the cache's own share. A level holds copies of its prefabs' nodes, not the
    // prefabs, so a prefab can be dropped while the level stays. The rule is tested before it is
    // called because calling an empty std::function throws.
    if (it->second.use_count() == 1 && !(keep_ && keep_(it->first))) {
      it = cache_.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  return dropped;
}

}  // namespace vt
