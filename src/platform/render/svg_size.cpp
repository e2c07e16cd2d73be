#include "platform/render/svg_size.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace vt {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A leading number of `s` (an optional sign, digits, a fraction, an exponent); advances `s`.
std::optional<double> TakeNumber(std::string_view& s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0.0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  s.remove_prefix(static_cast<size_t>(end - s.data()));
  return v;
}

// A length in pixels at 96 per inch; nullopt for a relative unit (%, em, ex) or junk.
std::optional<double> Length(std::string_view text) {
  std::string_view s = Trim(text);
  std::optional<double> v = TakeNumber(s);
  if (!v) return std::nullopt;
  s = Trim(s);
  if (s.empty() || s == "px") return *v;
  if (s == "pt") return *v * 96.0 / 72.0;
  if (s == "pc") return *v * 16.0;
  if (s == "mm") return *v * 96.0 / 25.4;
  if (s == "cm") return *v * 96.0 / 2.54;
  if (s == "in") return *v * 96.0;
  return std::nullopt;
}

// "min-x min-y width height", separated by spaces and/or commas; false unless all four parse.
bool ViewBoxValues(std::string_view text, double (&v)[4]) {
  std::string_view s = text;
  for (double& x : v) {
    while (!s.empty() && (IsSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
    std::optional<double> n = TakeNumber(s);
    if (!n) return false;
    x = *n;
  }
  return true;
}

bool ViewBox(std::string_view text, double& width, double& height) {
  double v[4];
  if (!ViewBoxValues(text, v)) return false;
  width = v[2];
  height = v[3];
  return true;
}

// Finds the root element's start tag ("<svg" up to its closing '>', outside quoted values),
// skipping the XML declaration, comments, processing instructions and a DOCTYPE before it.
bool FindRootTag(std::string_view text, std::string_view& attributes) {
  size_t at = 0;
  while (true) {
    at = text.find('<', at);
    if (at == std::string_view::npos) return false;
    std::string_view rest = text.substr(at);
    if (rest.starts_with("<!--")) {
      size_t end = text.find("-->", at + 4);
      if (end == std::string_view::npos) return false;
      at = end + 3;
      continue;
    }
    if (rest.starts_with("<?") || rest.starts_with("<!")) {
      size_t end = text.find('>', at + 2);
      if (end == std::string_view::npos) return false;
      at = end + 1;
      continue;
    }
    if (!rest.starts_with("<svg") || rest.size() < 5 ||
        !(IsSpace(rest[4]) || rest[4] == '>' || rest[4] == '/')) {
      return false;  // the first element is not the picture
    }
    char quote = 0;
    for (size_t i = 4; i < rest.size(); ++i) {
      const char c = rest[i];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        attributes = rest.substr(4, i - 4);
        return true;
      }
    }
    return false;
  }
}

// Calls `each(name, value, quote)` for every attribute of a start tag's attribute text (`quote`
// is 0 for an unquoted value); false when the text ends inside one.
template <typename Each>
bool ForEachAttribute(std::string_view attrs, Each each) {
  size_t i = 0;
  while (i < attrs.size()) {
    while (i < attrs.size() && (IsSpace(attrs[i]) || attrs[i] == '/')) ++i;
    const size_t nameStart = i;
    while (i < attrs.size() && !IsSpace(attrs[i]) && attrs[i] != '=' && attrs[i] != '/') ++i;
    const std::string_view key = attrs.substr(nameStart, i - nameStart);
    while (i < attrs.size() && IsSpace(attrs[i])) ++i;
    if (i >= attrs.size() || attrs[i] != '=') {
      if (i == nameStart) ++i;  // a stray character: step over it
      continue;
    }
    ++i;
    while (i < attrs.size() && IsSpace(attrs[i])) ++i;
    if (i >= attrs.size()) return false;
    std::string_view value;
    char quote = 0;
    if (attrs[i] == '"' || attrs[i] == '\'') {
      quote = attrs[i++];
      const size_t end = attrs.find(quote, i);
      if (end == std::string_view::npos) return false;
      value = attrs.substr(i, end - i);
      i = end + 1;
    } else {
      const size_t start = i;
      while (i < attrs.size() && !IsSpace(attrs[i])) ++i;
      value = attrs.substr(start, i - start);
    }
    each(key, value, quote);
  }
  return true;
}

// The value of attribute `name` in a start tag's attribute text, if present (the first one).
std::optional<std::string_view> Attribute(std::string_view attrs, std::string_view name) {
  std::optional<std::string_view> found;
  ForEachAttribute(attrs, [&](std::string_view key, std::string_view value, char) {
    if (!found && key == name) found = value;
  });
  return found;
}

}  // namespace

SvgSize ProbeSvgSize(std::string_view text) {
  SvgSize out;
  text = text.substr(0, kSvgProbeBytes);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte-order mark
  std::string_view attrs;
  if (!FindRootTag(text, attrs)) {
    out.error = "no <svg> root element at the start of the file";
    return out;
  }
  double boxWidth = 0.0;
  double boxHeight = 0.0;
  const std::optional<std::string_view> box = Attribute(attrs, "viewBox");
  const bool hasBox = box && ViewBox(*box, boxWidth, boxHeight);
  std::optional<double> width;
  std::optional<double> height;
  if (auto w = Attribute(attrs, "width")) width = Length(*w);
  if (auto h = Attribute(attrs, "height")) height = Length(*h);
  if (!width && hasBox) width = boxWidth;
  if (!height && hasBox) height = boxHeight;
  if (!width || !height) {
    out.error = "declares no width and height (nor a view box)";
    return out;
  }
  if (!(*width > 0.0) || !(*height > 0.0)) {
    out.error = "declares an empty size";
    return out;
  }
  if (*width > kMaxSvgDeclaredSide || *height > kMaxSvgDeclaredSide) {
    char text[96];
    std::snprintf(text, sizeof text, "declares %.0f x %.0f pixels, more than %.0f on a side", *width, *height,
                  static_cast<double>(kMaxSvgDeclaredSide));
    out.error = text;
    return out;
  }
  out.width = static_cast<float>(*width);
  out.height = static_cast<float>(*height);
  return out;
}

std::string NarrowSvgView(std::string_view text, double x, double y, double width, double height) {
  std::string_view body = text;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  std::string_view attrs;
  if (!FindRootTag(body.substr(0, kSvgProbeBytes), attrs)) return {};
  double box[4];
  const std::optional<std::string_view> boxText = Attribute(attrs, "viewBox");
  if (!boxText || !ViewBoxValues(*boxText, box) || !(box[2] > 0.0) || !(box[3] > 0.0)) return {};
  std::optional<double> fullWidth = box[2];
  std::optional<double> fullHeight = box[3];
  if (auto w = Attribute(attrs, "width")) fullWidth = Length(*w);
  if (auto h = Attribute(attrs, "height")) fullHeight = Length(*h);
  if (!fullWidth || !fullHeight || !(*fullWidth > 0.0) || !(*fullHeight > 0.0)) return {};
  // The view box must fill the declared size exactly, or the picture is fitted inside it with
  // margins that the narrowed one would not have.
  if (std::fabs(box[2] / box[3] - *fullWidth / *fullHeight) > 1e-6 * (*fullWidth / *fullHeight)) return {};
  // A part may reach past the picture by a millionth: sizes read in single and in double
  // precision differ by that much.
  if (!(width > 0.0) || !(height > 0.0) || x < 0.0 || y < 0.0 || x + width > *fullWidth * (1.0 + 1e-6) ||
      y + height > *fullHeight * (1.0 + 1e-6)) {
    return {};
  }
  const double unitsX = box[2] / *fullWidth;  // view box units per pixel
  const double unitsY = box[3] / *fullHeight;
  char root[256];
  std::snprintf(root, sizeof root, "<svg width=\"%.17g\" height=\"%.17g\" viewBox=\"%.17g %.17g %.17g %.17g\"", width,
                height, box[0] + x * unitsX, box[1] + y * unitsY, width * unitsX, height * unitsY);
  std::string out(body.substr(0, static_cast<size_t>(attrs.data() - body.data()) - 4));  // up to "<svg"
  out += root;
  const bool whole = ForEachAttribute(attrs, [&out](std::string_view key, std::string_view value, char quote) {
    if (key == "width" || key == "height" || key == "viewBox") return;
    const char q = quote != 0 ? quote : '"';
    out.append(" ").append(key).append("=").append(1, q).append(value).append(1, q);
  });
  if (!whole) return {};
  if (!attrs.empty() && attrs.back() == '/') out += '/';
  out += body.substr(static_cast<size_t>(attrs.data() + attrs.size() - body.data()));  // from the tag's '>'
  return out;
}

}  // namespace vt
