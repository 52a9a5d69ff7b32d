// SVG fonts in and out. The reader takes the first <font> of an SVG document
// through a small XML tokenizer of its own (tags, attributes and their
// entities; comments, CDATA sections, processing instructions and the DOCTYPE
// are stepped over), parses the path data of every glyph (all SVG path
// commands; curves and arcs flattened to lines) and scales the glyphs of
// codes 32..127 onto the symbol grid. The writer makes a single-line font
// of a set that this reader reads back to the same set.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "exchange/exchange.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The band capitals fill, bottom to top.
constexpr double kCapitalHeight = 21;
// Curves are flattened within this many grid units of the true curve.
constexpr double kFlatness = 0.5;
// A bound on the lines of one arc: far more than any arc that fits the grid
// needs (a circle across the whole -128..127 square needs about 40), and a limit
// on the work an arc of absurd size can make before it is refused.
constexpr int kMaxPiecesOfArc = 1000;

// --- text --------------------------------------------------------------------------

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The code points of UTF-8 `text`; 0 when it is not valid UTF-8 (overlong
// forms, surrogates and codes above 10FFFF included).
int DecodeUtf8(const std::string& text, std::vector<uint32_t>& codes) {
  codes.clear();
  size_t at = 0;
  while (at < text.size()) {
    auto lead = static_cast<unsigned char>(text[at]);
    int extra = 0;
    uint32_t code = 0;
    uint32_t least = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07, least = 0x10000;
    } else {
      return 0;
    }
    if (text.size() - at <= static_cast<size_t>(extra)) return 0;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[at + k]);
      if ((next & 0xC0) != 0x80) return 0;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    codes.push_back(code);
    at += 1 + extra;
  }
  return 1;
}

bool IsXmlChar(uint32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

std::string Hex(uint32_t code, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(code & 0xFFFFFF));
  return text;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5g", value);
  return text;
}

// --- XML ---------------------------------------------------------------------------

struct XmlAttribute {
  std::string name;
  std::string value;  // entities decoded, white space normalised as XML does
};

enum TagKind { kStartTag, kEndTag, kEmptyTag };

struct XmlTag {
  TagKind kind = kStartTag;
  std::string name;
  std::vector<XmlAttribute> attributes;
  int line = 0;
};

// Where the tokenizer stands: `at` in `text`, on line `line`.
struct XmlCursor {
  const std::string& text;
  size_t at = 0;
  int line = 1;
};

// The line of `pos`, at or after the cursor (at most INT_MAX).
int LineAfter(const XmlCursor& cursor, size_t pos) {
  pos = std::clamp(pos, cursor.at, cursor.text.size());
  auto lines = static_cast<size_t>(
      std::count(cursor.text.begin() + cursor.at, cursor.text.begin() + pos, '\n'));
  size_t room = static_cast<size_t>(INT_MAX - cursor.line);
  return cursor.line + static_cast<int>(std::min(lines, room));
}

void MoveTo(XmlCursor& cursor, size_t pos) {
  cursor.line = LineAfter(cursor, pos);
  cursor.at = std::min(pos, cursor.text.size());
}

bool IsXmlSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

bool IsNameStart(char ch) {
  auto byte = static_cast<unsigned char>(ch);
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_' || ch == ':' ||
         byte >= 0x80;
}

bool IsNameChar(char ch) {
  return IsNameStart(ch) || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.';
}

struct NamedEntity {
  const char* name;
  char value;
};
constexpr NamedEntity kEntities[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};

// An attribute value as written (between its quotes) made its value:
// entity and character references replaced, and literal line ends and tabs
// made spaces as XML normalises them (references to them stay).
int DecodeAttribute(const std::string& raw, std::string& value, std::string& reason) {
  value.clear();
  for (size_t at = 0; at < raw.size(); ++at) {
    char ch = raw[at];
    if (ch == '\r') {
      value += ' ';
      if (at + 1 < raw.size() && raw[at + 1] == '\n') ++at;
      continue;
    }
    if (ch == '\n' || ch == '\t') {
      value += ' ';
      continue;
    }
    if (ch != '&') {
      value += ch;
      continue;
    }
    // The longest reference is "&#x10FFFF;": look no further for its ';'.
    size_t end = at + 1;
    while (end < raw.size() && end - at <= 12 && raw[end] != ';') ++end;
    if (end >= raw.size() || raw[end] != ';') {
      reason = "'&' begins no entity reference (write &amp;)";
      return 0;
    }
    std::string entity = raw.substr(at + 1, end - at - 1);
    at = end;
    if (!entity.empty() && entity[0] == '#') {
      bool hex = entity.size() > 1 && entity[1] == 'x';
      size_t first = hex ? 2 : 1;
      uint32_t code = 0;
      bool good = entity.size() > first;
      for (size_t k = first; good && k < entity.size(); ++k) {
        char digit = entity[k];
        uint32_t d = 0;
        if (digit >= '0' && digit <= '9') {
          d = digit - '0';
        } else if (hex && digit >= 'a' && digit <= 'f') {
          d = digit - 'a' + 10;
        } else if (hex && digit >= 'A' && digit <= 'F') {
          d = digit - 'A' + 10;
        } else {
          good = false;
          break;
        }
        code = code * (hex ? 16 : 10) + d;
        if (code > 0x10FFFF) good = false;
      }
      if (!good || !IsXmlChar(code)) {
        reason = std::string("&") + entity + "; is no character";
        return 0;
      }
      AppendUtf8(value, code);
      continue;
    }
    bool known = false;
    for (const NamedEntity& named : kEntities) {
      if (entity == named.name) {
        value += named.value;
        known = true;
      }
    }
    if (!known) {
      reason = std::string("unknown entity &") + entity + ";";
      return 0;
    }
  }
  return 1;
}

// The end of the markup declaration that begins at `at` ("<!DOCTYPE ...>"):
// the '>' outside quotes and outside its internal subset in brackets, with
// the comments there stepped over. npos when there is none.
size_t EndOfDeclaration(const std::string& text, size_t at) {
  int depth = 0;
  for (size_t k = at + 2; k < text.size(); ++k) {
    char ch = text[k];
    if (ch == '"' || ch == '\'') {
      k = text.find(ch, k + 1);
      if (k == std::string::npos) return k;
    } else if (text.compare(k, 4, "<!--") == 0) {
      k = text.find("-->", k + 4);
      if (k == std::string::npos) return k;
      k += 2;
    } else if (ch == '[') {
      ++depth;
    } else if (ch == ']') {
      if (depth > 0) --depth;
    } else if (ch == '>' && depth == 0) {
      return k;
    }
  }
  return std::string::npos;
}

// The next start, end or empty-element tag after the cursor. 1 with it in
// `tag`; 0 at the end of the text (`reason` empty) or on malformed markup
// (`reason` set, `line` its line).
int NextTag(XmlCursor& cursor, XmlTag& tag, std::string& reason, int& line) {
  const std::string& text = cursor.text;
  reason.clear();
  while (true) {
    size_t open = text.find('<', cursor.at);
    if (open == std::string::npos) {
      MoveTo(cursor, text.size());
      return 0;
    }
    MoveTo(cursor, open);
    line = cursor.line;
    struct Skipped {
      const char* begin;
      const char* end;
      const char* what;
    };
    static const Skipped kSkipped[] = {{"<!--", "-->", "comment"},
                                       {"<![CDATA[", "]]>", "CDATA section"},
                                       {"<?", "?>", "processing instruction"}};
    bool skipped = false;
    for (const Skipped& kind : kSkipped) {
      if (text.compare(open, std::strlen(kind.begin), kind.begin) != 0) continue;
      size_t close = text.find(kind.end, open + std::strlen(kind.begin));
      if (close == std::string::npos) {
        reason = std::string("unterminated ") + kind.what;
        return 0;
      }
      MoveTo(cursor, close + std::strlen(kind.end));
      skipped = true;
      break;
    }
    if (skipped) continue;
    if (text.compare(open, 2, "<!") == 0) {
      size_t close = EndOfDeclaration(text, open);
      if (close == std::string::npos) {
        reason = "unterminated <! declaration";
        return 0;
      }
      MoveTo(cursor, close + 1);
      continue;
    }
    break;
  }
  size_t at = cursor.at + 1;
  tag = XmlTag();
  tag.line = cursor.line;
  if (at < text.size() && text[at] == '/') {
    tag.kind = kEndTag;
    ++at;
  }
  size_t name_start = at;
  if (at < text.size() && IsNameStart(text[at])) {
    while (at < text.size() && IsNameChar(text[at])) ++at;
  }
  if (at == name_start) {
    reason = "'<' begins no tag (write &lt;)";
    return 0;
  }
  tag.name = text.substr(name_start, at - name_start);
  const std::string unterminated =
      std::string("unterminated tag <") + (tag.kind == kEndTag ? "/" : "") + tag.name + ">";
  // The line of a fault is counted only when there is one.
  auto fail = [&](size_t pos, const std::string& text_of_fault) {
    line = LineAfter(cursor, pos);
    reason = text_of_fault;
    return 0;
  };
  const size_t tag_start = cursor.at;
  while (true) {
    size_t space = at;
    while (at < text.size() && IsXmlSpace(text[at])) ++at;
    if (at >= text.size()) return fail(tag_start, unterminated);
    if (text[at] == '>') break;
    if (tag.kind != kEndTag && text[at] == '/') {
      if (at + 1 >= text.size()) return fail(tag_start, unterminated);
      if (text[at + 1] != '>') return fail(at, "'/' inside tag <" + tag.name + ">");
      tag.kind = kEmptyTag;
      ++at;
      break;
    }
    if (tag.kind == kEndTag) {
      return fail(at, "end tag </" + tag.name + "> with more than its name");
    }
    if (!IsNameStart(text[at])) {
      return fail(at, std::string("unexpected '") + text[at] + "' in tag <" + tag.name + ">");
    }
    if (at == space) {
      return fail(at, "attributes of <" + tag.name + "> without space between them");
    }
    XmlAttribute attribute;
    const size_t attribute_start = at;
    while (at < text.size() && IsNameChar(text[at])) ++at;
    attribute.name = text.substr(attribute_start, at - attribute_start);
    const std::string what = "attribute " + attribute.name + " of <" + tag.name + ">";
    while (at < text.size() && IsXmlSpace(text[at])) ++at;
    if (at >= text.size()) return fail(tag_start, unterminated);
    if (text[at] != '=') return fail(attribute_start, what + " without '='");
    ++at;
    while (at < text.size() && IsXmlSpace(text[at])) ++at;
    if (at >= text.size()) return fail(tag_start, unterminated);
    char quote = text[at];
    if (quote != '"' && quote != '\'') return fail(attribute_start, what + " without quotes");
    size_t close = text.find(quote, at + 1);
    if (close == std::string::npos) {
      return fail(attribute_start, "unterminated value of " + what);
    }
    std::string raw = text.substr(at + 1, close - at - 1);
    if (raw.find('<') != std::string::npos) {
      return fail(attribute_start, "'<' in " + what + " (write &lt;)");
    }
    std::string why;
    if (!DecodeAttribute(raw, attribute.value, why)) {
      return fail(attribute_start, what + ": " + why);
    }
    tag.attributes.push_back(std::move(attribute));
    at = close + 1;
  }
  // Each attribute once: sorted names side by side.
  std::vector<const std::string*> names;
  for (const XmlAttribute& attribute : tag.attributes) names.push_back(&attribute.name);
  std::sort(names.begin(), names.end(),
            [](const std::string* a, const std::string* b) { return *a < *b; });
  for (size_t k = 1; k < names.size(); ++k) {
    if (*names[k] == *names[k - 1]) {
      return fail(tag_start, "attribute " + *names[k] + " twice in <" + tag.name + ">");
    }
  }
  MoveTo(cursor, at + 1);
  return 1;
}

const std::string* Attribute(const XmlTag& tag, const char* name) {
  for (const XmlAttribute& attribute : tag.attributes) {
    if (attribute.name == name) return &attribute.value;
  }
  return nullptr;
}

// --- numbers ---------------------------------------------------------------------

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

bool BeginsNumber(const std::string& text, size_t at) {
  return at < text.size() &&
         (IsDigit(text[at]) || text[at] == '.' || text[at] == '-' || text[at] == '+');
}

// A number in SVG's form at `at` (sign, digits with or without a point,
// ".5", an exponent: "1e+03"), ending where the next one may begin ("1-2",
// "0.5.5"). 1 with `at` after it.
int ReadNumber(const std::string& text, size_t& at, double& value, std::string& reason) {
  size_t start = at;
  size_t k = at;
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
  size_t digits = 0;
  while (k < text.size() && IsDigit(text[k])) ++k, ++digits;
  if (k < text.size() && text[k] == '.') {
    ++k;
    while (k < text.size() && IsDigit(text[k])) ++k, ++digits;
  }
  if (digits == 0) {
    size_t shown = std::min<size_t>(k + 1, text.size()) - start;
    reason = std::string("bad number '") + text.substr(start, std::min<size_t>(shown, 12)) + "'";
    return 0;
  }
  // An exponent only when digits follow the 'e': "1e" leaves the 'e'.
  if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
    size_t e = k + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < text.size() && IsDigit(text[e])) {
      k = e;
      while (k < text.size() && IsDigit(text[k])) ++k;
    }
  }
  size_t first = text[start] == '+' ? start + 1 : start;
  const char* end = text.data() + k;
  auto [stop, status] = std::from_chars(text.data() + first, end, value);
  if (status != std::errc() || stop != end || !std::isfinite(value)) {
    reason =
        std::string("bad number '") + text.substr(start, std::min<size_t>(k - start, 24)) + "'";
    return 0;
  }
  at = k;
  return 1;
}

// A whole attribute value as one number (white space around it allowed).
int ReadAttributeNumber(const std::string& text, double& value) {
  size_t at = 0;
  while (at < text.size() && IsXmlSpace(text[at])) ++at;
  std::string reason;
  if (!ReadNumber(text, at, value, reason)) return 0;
  while (at < text.size() && IsXmlSpace(text[at])) ++at;
  return at == text.size();
}

// --- path data -----------------------------------------------------------------

struct Point {
  double x = 0, y = 0;
};

bool operator==(const Point& a, const Point& b) {
  return a.x == b.x && a.y == b.y;
}

enum PieceKind { kMovePiece, kLinePiece, kCubicPiece, kArcPiece };

// One piece of a path in font units, from the end of the one before.
struct Piece {
  PieceKind kind = kLinePiece;
  Point to;
  Point c1, c2;  // a cubic's control points
  // An arc around (cx, cy) with radii rx, ry turned by phi (its cosine and
  // sine), from angle theta through delta (radians).
  double cx = 0, cy = 0, rx = 0, ry = 0, cos_phi = 1, sin_phi = 0, theta = 0, delta = 0;
};
using Path = std::vector<Piece>;

Point ArcPoint(const Piece& arc, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  return {arc.cx + arc.rx * arc.cos_phi * c - arc.ry * arc.sin_phi * s,
          arc.cy + arc.rx * arc.sin_phi * c + arc.ry * arc.cos_phi * s};
}

// The elliptical arc from `from` to `to` as SVG's arc implementation notes
// put it: endpoints to centre, radii scaled up when they cannot reach, a
// zero radius a line, equal endpoints no arc at all.
void AddArc(Path& path, Point from, Point to, double rx, double ry, double degrees, bool large,
            bool sweep) {
  if (from == to) return;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  Piece piece;
  piece.to = to;
  if (rx == 0 || ry == 0) {
    path.push_back(piece);
    return;
  }
  double phi = std::fmod(degrees, 360.0) * kPi / 180;
  double cos_phi = std::cos(phi), sin_phi = std::sin(phi);
  double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
  double x1 = cos_phi * dx + sin_phi * dy;
  double y1 = -sin_phi * dx + cos_phi * dy;
  double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double factor = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0;
  if (large == sweep) factor = -factor;
  double cx1 = factor * rx * y1 / ry;
  double cy1 = -factor * ry * x1 / rx;
  piece.kind = kArcPiece;
  piece.cx = cos_phi * cx1 - sin_phi * cy1 + (from.x + to.x) / 2;
  piece.cy = sin_phi * cx1 + cos_phi * cy1 + (from.y + to.y) / 2;
  piece.rx = rx;
  piece.ry = ry;
  piece.cos_phi = cos_phi;
  piece.sin_phi = sin_phi;
  double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
  double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
  piece.theta = std::atan2(uy, ux);
  double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  if (!sweep && delta > 0) delta -= 2 * kPi;
  if (sweep && delta < 0) delta += 2 * kPi;
  piece.delta = delta;
  path.push_back(piece);
}

void AddCubic(Path& path, Point c1, Point c2, Point to) {
  Piece piece;
  piece.kind = kCubicPiece;
  piece.c1 = c1;
  piece.c2 = c2;
  piece.to = to;
  path.push_back(piece);
}

int ArgumentCount(char upper) {
  switch (upper) {
    case 'H':
    case 'V':
      return 1;
    case 'M':
    case 'L':
    case 'T':
      return 2;
    case 'S':
    case 'Q':
      return 4;
    case 'C':
      return 6;
    case 'A':
      return 7;
  }
  return 0;
}

void SkipSpace(const std::string& d, size_t& at) {
  while (at < d.size() && IsXmlSpace(d[at])) ++at;
}

// Path data (SVG 1.1's grammar) as pieces in font units: M, L, H, V, C, S,
// Q, T, A and Z, absolute and relative, with their arguments repeated. Z is
// a line back to the subpath's start: a single-line font draws it.
int ParsePath(const std::string& d, Path& path, std::string& reason) {
  path.clear();
  Point current, start, cubic_control, quad_control;
  char previous = 0;  // the last command done, upper case, for S and T
  char command = 0;
  size_t at = 0;
  std::string why;
  auto fail = [&](const std::string& text) {
    reason = text + " at character " + std::to_string(at + 1);
    return 0;
  };
  while (true) {
    SkipSpace(d, at);
    if (at >= d.size()) break;
    char letter = d[at];
    if (BeginsNumber(d, at)) {
      if (command == 0) return fail("path data begins with M or m");
      return fail(std::string("a number after ") + command);
    }
    if (!std::strchr("MmLlHhVvCcSsQqTtAaZz", letter) || letter == 0) {
      auto byte = static_cast<unsigned char>(letter);
      if (byte < 33 || byte > 126) return fail("unknown path command, byte 0x" + Hex(byte, 2));
      return fail(std::string("unknown path command '") + letter + "'");
    }
    if (command == 0 && letter != 'M' && letter != 'm') {
      return fail("path data begins with M or m");
    }
    command = letter;
    ++at;
    bool relative = command >= 'a';
    char upper = relative ? static_cast<char>(command - 32) : command;
    if (upper == 'Z') {
      Piece line;
      line.to = start;
      path.push_back(line);
      current = start;
      previous = 'Z';
      continue;
    }
    int count = ArgumentCount(upper);
    for (int set = 0;; ++set) {
      double a[7] = {};
      for (int k = 0; k < count; ++k) {
        if (k > 0) {
          SkipSpace(d, at);
          if (at < d.size() && d[at] == ',') ++at;
        }
        SkipSpace(d, at);
        bool flag = upper == 'A' && (k == 3 || k == 4);
        if (flag) {
          if (at >= d.size() || (d[at] != '0' && d[at] != '1')) {
            return fail(std::string("arc flags are 0 or 1 in ") + command);
          }
          a[k] = d[at++] - '0';
          continue;
        }
        if (!BeginsNumber(d, at)) {
          return fail(std::string(1, command) + " needs " + std::to_string(count) + " numbers");
        }
        if (!ReadNumber(d, at, a[k], why)) return fail(why);
      }
      Point base = relative ? current : Point{};
      Point to;
      switch (upper) {
        case 'M':
        case 'L':
        case 'T':
          to = {base.x + a[0], base.y + a[1]};
          break;
        case 'H':
          to = {base.x + a[0], current.y};
          break;
        case 'V':
          to = {current.x, (relative ? current.y : 0) + a[0]};
          break;
        case 'S':
        case 'Q':
          to = {base.x + a[2], base.y + a[3]};
          break;
        case 'C':
          to = {base.x + a[4], base.y + a[5]};
          break;
        case 'A':
          to = {base.x + a[5], base.y + a[6]};
          break;
      }
      if (!std::isfinite(to.x) || !std::isfinite(to.y)) return fail("a point too far out");
      char done = upper;
      if (upper == 'M' && set == 0) {
        Piece move;
        move.kind = kMovePiece;
        move.to = to;
        path.push_back(move);
        start = to;
      } else if (upper == 'M' || upper == 'L' || upper == 'H' || upper == 'V') {
        Piece line;
        line.to = to;
        path.push_back(line);
        done = 'L';
      } else if (upper == 'C' || upper == 'S') {
        Point c1 = current;
        if (upper == 'C') {
          c1 = {base.x + a[0], base.y + a[1]};
        } else if (previous == 'C' || previous == 'S') {
          c1 = {2 * current.x - cubic_control.x, 2 * current.y - cubic_control.y};
        }
        Point c2 = upper == 'C' ? Point{base.x + a[2], base.y + a[3]}
                                : Point{base.x + a[0], base.y + a[1]};
        AddCubic(path, c1, c2, to);
        cubic_control = c2;
      } else if (upper == 'Q' || upper == 'T') {
        Point q = current;
        if (upper == 'Q') {
          q = {base.x + a[0], base.y + a[1]};
        } else if (previous == 'Q' || previous == 'T') {
          q = {2 * current.x - quad_control.x, 2 * current.y - quad_control.y};
        }
        // A quadratic is the cubic with its controls 2/3 of the way to q.
        AddCubic(path,
                 {current.x + 2 * (q.x - current.x) / 3, current.y + 2 * (q.y - current.y) / 3},
                 {to.x + 2 * (q.x - to.x) / 3, to.y + 2 * (q.y - to.y) / 3}, to);
        quad_control = q;
      } else {
        AddArc(path, current, to, a[0], a[1], a[2], a[3] != 0, a[4] != 0);
        const Piece& arc = path.back();
        if (arc.kind == kArcPiece &&
            !(std::isfinite(arc.cx) && std::isfinite(arc.cy) && std::isfinite(arc.rx) &&
              std::isfinite(arc.ry) && std::isfinite(arc.delta))) {
          return fail("an arc too large");
        }
      }
      const Piece& last = path.empty() ? Piece() : path.back();
      if (!std::isfinite(last.c1.x) || !std::isfinite(last.c1.y) || !std::isfinite(last.c2.x) ||
          !std::isfinite(last.c2.y)) {
        return fail("a control point too far out");
      }
      current = to;
      previous = done;
      // Another set of arguments follows, after white space or a comma.
      SkipSpace(d, at);
      bool comma = at < d.size() && d[at] == ',';
      if (comma) {
        ++at;
        SkipSpace(d, at);
      }
      if (BeginsNumber(d, at)) continue;
      if (comma) return fail("a comma before no number");
      break;
    }
  }
  return 1;
}

double SegmentDistance(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double length = dx * dx + dy * dy;
  double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

Point Middle(Point a, Point b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// A cubic as lines, halved until each half is flat: a cubic lies in the
// hull of its four points, so when both controls are within `tolerance` of
// the chord, so is the whole curve (and the chord of the curve). The depth
// bounds the work on a curve of absurd size.
template <class Emit>
int FlattenCubic(Point p0, Point c1, Point c2, Point p3, double tolerance, int depth, Emit& emit) {
  if (depth >= 10 ||
      (SegmentDistance(c1, p0, p3) <= tolerance && SegmentDistance(c2, p0, p3) <= tolerance)) {
    return emit(p3, true);
  }
  Point a = Middle(p0, c1), b = Middle(c1, c2), c = Middle(c2, p3);
  Point ab = Middle(a, b), bc = Middle(b, c);
  Point mid = Middle(ab, bc);
  return FlattenCubic(p0, a, ab, mid, tolerance, depth + 1, emit) &&
         FlattenCubic(mid, bc, c, p3, tolerance, depth + 1, emit);
}

// The points of `path` flattened to lines within `tolerance` (font units):
// emit(point, draw) for every move and every line's end, the last point of
// a curve its exact end. 0 as soon as emit returns 0.
template <class Emit>
int Flatten(const Path& path, double tolerance, Emit emit) {
  Point current;
  for (const Piece& piece : path) {
    if (piece.kind == kCubicPiece) {
      if (!FlattenCubic(current, piece.c1, piece.c2, piece.to, tolerance, 0, emit)) return 0;
    } else if (piece.kind == kArcPiece) {
      // A chord over an angle step a is within R (1 - cos(a/2)) of the arc.
      double radius = std::max(piece.rx, piece.ry);
      double step = tolerance >= radius ? kPi : 2 * std::acos(1 - tolerance / radius);
      double needed = std::ceil(std::fabs(piece.delta) / step);
      int pieces =
          needed < kMaxPiecesOfArc ? std::max(1, static_cast<int>(needed)) : kMaxPiecesOfArc;
      for (int k = 1; k < pieces; ++k) {
        if (!emit(ArcPoint(piece, piece.theta + piece.delta * k / pieces), true)) return 0;
      }
      if (!emit(piece.to, true)) return 0;
    } else if (!emit(piece.to, piece.kind == kLinePiece)) {
      return 0;
    }
    current = piece.to;
  }
  return 1;
}

// The highest point of `path` above the baseline, measured on the path
// flattened finely for its size; 0 when it has no points.
int TopOf(const Path& path, double& top) {
  if (path.empty()) return 0;
  double size = 0;
  for (const Piece& piece : path) {
    for (double value : {piece.to.x, piece.to.y, piece.c1.x, piece.c1.y, piece.c2.x, piece.c2.y,
                         piece.rx, piece.ry}) {
      size = std::max(size, std::fabs(value));
    }
  }
  top = -HUGE_VAL;
  Flatten(path, std::max(1e-9, size / 4000), [&](Point p, bool) {
    top = std::max(top, p.y);
    return 1;
  });
  return 1;
}

// --- glyphs --------------------------------------------------------------------

bool IsShown(uint32_t code) {
  return code >= 32 && code != 127 && !(code >= 0x80 && code <= 0x9F);
}

// "glyph 'é' (U+00E9)", "glyph U+0009", "glyph named 'fi'": how messages
// name a glyph.
std::string GlyphLabel(const std::string* unicode, const std::vector<uint32_t>& codes,
                       const std::string* glyph_name) {
  if (!unicode || codes.empty()) {
    if (glyph_name && !glyph_name->empty()) return "glyph named '" + *glyph_name + "'";
    return "glyph without unicode or glyph-name";
  }
  bool shown = true;
  std::string numbers;
  for (uint32_t code : codes) {
    shown = shown && IsShown(code);
    if (!numbers.empty()) numbers += ' ';
    numbers += "U+" + Hex(code, 4);
  }
  if (!shown) return "glyph " + numbers;
  return "glyph '" + *unicode + "' (" + numbers + ")";
}

// A glyph to be made a symbol once the scale is known.
// Where a font of ours keeps each glyph's left width; other programs see
// only the glyph, its cell starting at x = 0.
constexpr const char kOwnNamespace[] = "urn:x-glymorph:symbol-set";
constexpr const char kLeftAttribute[] = "glymorph:left";

struct Candidate {
  int code = 0;
  int line = 0;
  std::string label;
  double advance = 0;
  Path path;
  // Our own fonts keep a symbol's left width (kLeftAttribute), so that a
  // set whose origins lie inside their cells comes back as it was.
  bool has_left = false;
  int left = 0;
};

// The font-face's numbers: units-per-em, ascent, cap-height; `have` says
// which were given.
struct FontFace {
  double value[3] = {1000, 0, 0};
  bool have[3] = {};
};
constexpr const char* kFaceNumbers[3] = {"units-per-em", "ascent", "cap-height"};

// The scale, grid units per font unit:
// - A font that declares units-per-em, ascent and cap-height all equal
//   says its capitals fill its em: that height is the band. WriteSvgFont
//   writes 21 for all three, so its fonts read at scale 1, exactly.
// - Otherwise (Inkscape's fonts: units-per-em 1000, ascent 800, cap-height
//   500, while their capitals stand about 610 to 735 high) the capitals measure the
//   band: the median of the tops of the capitals A-Z present. The median is
//   the height most capitals share (every capital of the Hershey fonts is
//   662 high, 21 Hershey units of 31.5), and one swash capital or a missing
//   one does not move it.
// - A font without capitals falls back on cap-height, then ascent, then
//   units-per-em.
double ScaleOf(const FontFace& face, const std::vector<Candidate>& glyphs) {
  const double* value = face.value;
  const bool* have = face.have;
  if (have[0] && have[1] && have[2] && value[0] == value[1] && value[1] == value[2] &&
      value[0] > 0) {
    return kCapitalHeight / value[0];
  }
  std::vector<double> tops;
  for (const Candidate& glyph : glyphs) {
    double top = 0;
    if (glyph.code >= 'A' && glyph.code <= 'Z' && TopOf(glyph.path, top) && top > 0) {
      tops.push_back(top);
    }
  }
  if (!tops.empty()) {
    std::sort(tops.begin(), tops.end());
    size_t middle = tops.size() / 2;
    double median = tops.size() % 2 ? tops[middle] : (tops[middle - 1] + tops[middle]) / 2;
    return kCapitalHeight / median;
  }
  if (have[2] && value[2] > 0) return kCapitalHeight / value[2];
  if (have[1] && value[1] > 0) return kCapitalHeight / value[1];
  return kCapitalHeight / value[0];
}

// A value of font units on the grid; 0 when it falls outside -128..127.
int ToGrid(double units, double scale, int& grid) {
  double value = units * scale;
  if (!(value > -128.5 && value < 127.5)) return 0;
  grid = static_cast<int>(std::lround(value));
  return grid >= -128 && grid <= 127;
}

// The records of `path` at `scale`: points rounded to the grid; a draw to
// the point the pen stands on dropped, and so is a move there after a move
// (a move there after a draw stays: a stroke that begins where the last
// one ended); a stroke that shrank to its start kept as a move and a draw
// of no length, so that its dot is still plotted.
int RecordsOf(const Path& path, double scale, std::vector<SymbolRecord>& records,
              std::string& reason) {
  records.clear();
  int pen_x = 0, pen_y = 0;
  bool has_pen = false;
  bool stroke_drew = false;   // the stroke has drawing commands
  bool stroke_shown = false;  // one of them left a record
  auto end_stroke = [&]() {
    if (stroke_drew && !stroke_shown) {
      records.push_back({static_cast<int8_t>(pen_x), static_cast<int8_t>(pen_y), OP_DRAW});
    }
  };
  int done = Flatten(path, kFlatness / scale, [&](Point p, bool draw) {
    int x = 0, y = 0;
    if (!ToGrid(p.x, scale, x) || !ToGrid(p.y, scale, y)) {
      reason = "point (" + Number(p.x * scale) + ", " + Number(p.y * scale) +
               ") lies outside -128..127 (" + Number(p.x) + ", " + Number(p.y) +
               " in font units, scaled by " + Number(scale) + ")";
      return 0;
    }
    bool same = has_pen && x == pen_x && y == pen_y;
    if (draw) {
      stroke_drew = true;
      if (same) return 1;
      stroke_shown = true;
    } else {
      end_stroke();
      if (same && records.back().op == OP_MOVE) return 1;
      stroke_drew = stroke_shown = false;
    }
    // A path begins with a move: a draw always has a pen position.
    records.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y), draw ? OP_DRAW : OP_MOVE});
    pen_x = x, pen_y = y, has_pen = true;
    if (records.size() > static_cast<size_t>(kMaxRecords)) {
      reason = "more than " + std::to_string(kMaxRecords) + " records";
      return 0;
    }
    return 1;
  });
  if (!done) return 0;
  end_stroke();
  if (records.size() > static_cast<size_t>(kMaxRecords)) {
    reason = "more than " + std::to_string(kMaxRecords) + " records";
    return 0;
  }
  return 1;
}

// --- writing -----------------------------------------------------------------------

// Text for an attribute value in double quotes: &, <, > and " as
// references, and control characters as character references so that they
// survive XML's normalising of attribute values.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    auto byte = static_cast<unsigned char>(ch);
    if (ch == '&') {
      out += "&amp;";
    } else if (ch == '<') {
      out += "&lt;";
    } else if (ch == '>') {
      out += "&gt;";
    } else if (ch == '"') {
      out += "&#x22;";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "&#x" + Hex(byte, 2) + ";";
    } else {
      out += ch;
    }
  }
  return out;
}

// An XML name for the font's id: letters, digits, '-', '_' and '.' kept,
// every other byte '_', and a '_' first when it would begin otherwise.
std::string IdOf(const std::string& name) {
  std::string id;
  for (char ch : name) {
    bool keep = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || IsDigit(ch) || ch == '-' ||
                ch == '_' || ch == '.';
    id += keep ? ch : '_';
  }
  if (id.empty() || !IsNameStart(id[0])) id.insert(0, "_");
  return id;
}

std::string CodeLabel(int code) {
  if (code > 32 && code < 127) return std::string("'") + static_cast<char>(code) + "'";
  return std::to_string(code);
}

}  // namespace

int ReadSvgFont(const std::string& text, const char* name, GlyphSet& glyphs,
                std::vector<std::string>& skipped, std::string& error) {
  glyphs.clear();
  skipped.clear();
  error.clear();
  const std::string file = name ? name : "";
  auto fail = [&](int line, const std::string& reason) {
    error = file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + reason;
    glyphs.clear();
    skipped.clear();
    return 0;
  };
  XmlCursor cursor{text};
  std::vector<std::string> open;  // the elements open at the cursor
  std::vector<int> open_lines;
  int font_depth = -1;  // open.size() inside the font, -1 before it
  int font_line = 0;
  bool font_closed = false;
  bool have_face = false;
  double default_advance = 0;
  FontFace face;
  std::vector<Candidate> candidates;
  bool seen[128] = {};
  while (true) {
    XmlTag tag;
    std::string reason;
    int line = 0;
    if (!NextTag(cursor, tag, reason, line)) {
      if (!reason.empty()) return fail(line, reason);
      break;
    }
    if (tag.kind == kEndTag) {
      if (open.empty()) return fail(tag.line, "</" + tag.name + "> closes no element");
      if (open.back() != tag.name) {
        return fail(tag.line, "</" + tag.name + "> where <" + open.back() + "> of line " +
                                  std::to_string(open_lines.back()) + " is open");
      }
      open.pop_back();
      open_lines.pop_back();
      if (font_depth >= 0 && static_cast<int>(open.size()) < font_depth) {
        font_closed = true;
        break;
      }
      continue;
    }
    int depth = static_cast<int>(open.size());
    if (font_depth < 0 && tag.name == "font") {
      font_depth = depth + 1;
      font_line = tag.line;
      if (const std::string* advance = Attribute(tag, "horiz-adv-x")) {
        if (!ReadAttributeNumber(*advance, default_advance) || default_advance < 0) {
          return fail(tag.line, "<font> horiz-adv-x \"" + *advance + "\" is no advance");
        }
      }
      if (tag.kind == kEmptyTag) {
        font_closed = true;
        break;
      }
    } else if (font_depth >= 0 && depth == font_depth && tag.name == "font-face" && !have_face) {
      have_face = true;
      for (int k = 0; k < 3; ++k) {
        const std::string* value = Attribute(tag, kFaceNumbers[k]);
        if (!value) continue;
        if (!ReadAttributeNumber(*value, face.value[k])) {
          return fail(tag.line, std::string("<font-face> ") + kFaceNumbers[k] + " \"" + *value +
                                    "\" is no number");
        }
        face.have[k] = true;
      }
      if (face.have[0] && face.value[0] <= 0) {
        return fail(tag.line, "<font-face> units-per-em is not above 0");
      }
    } else if (font_depth >= 0 && depth == font_depth && tag.name == "glyph") {
      const std::string* unicode = Attribute(tag, "unicode");
      const std::string* glyph_name = Attribute(tag, "glyph-name");
      std::vector<uint32_t> codes;
      if (unicode && !DecodeUtf8(*unicode, codes)) {
        return fail(tag.line, "<glyph> unicode is not UTF-8");
      }
      Candidate glyph;
      glyph.line = tag.line;
      glyph.label = GlyphLabel(unicode, codes, glyph_name);
      // Every glyph's path is read, kept or not: a file with a malformed
      // one is a bad file.
      if (const std::string* d = Attribute(tag, "d")) {
        if (!ParsePath(*d, glyph.path, reason)) {
          return fail(tag.line, glyph.label + ": path data: " + reason);
        }
      }
      if (const std::string* left = Attribute(tag, kLeftAttribute)) {
        double value = 0;
        if (!ReadAttributeNumber(*left, value) || value != std::floor(value) || value < -128 ||
            value > 127) {
          return fail(tag.line,
                      glyph.label + ": " + kLeftAttribute + " \"" + *left + "\" is no left width");
        }
        glyph.has_left = true;
        glyph.left = static_cast<int>(value);
      }
      glyph.advance = default_advance;
      if (const std::string* advance = Attribute(tag, "horiz-adv-x")) {
        if (!ReadAttributeNumber(*advance, glyph.advance) || glyph.advance < 0) {
          return fail(tag.line, glyph.label + ": horiz-adv-x \"" + *advance + "\" is no advance");
        }
      }
      std::string why;
      if (!unicode || codes.empty()) {
        why = "no unicode";
      } else if (codes.size() > 1) {
        why = "more than one character";
      } else if (codes[0] < kFirstSymbol || codes[0] > kLastSymbol) {
        why = "code outside 32..127";
      } else if (seen[codes[0]]) {
        why = "code repeated, the first one kept";
      }
      std::string where = "line " + std::to_string(tag.line) + ": ";
      if (!why.empty()) {
        skipped.push_back(where + glyph.label + ": " + why);
      } else {
        glyph.code = static_cast<int>(codes[0]);
        seen[glyph.code] = true;
        candidates.push_back(std::move(glyph));
      }
    }
    if (tag.kind == kStartTag) {
      open.push_back(tag.name);
      open_lines.push_back(tag.line);
    }
  }
  if (font_depth < 0) return fail(0, "no <font> element");
  if (!font_closed) return fail(font_line, "<font> is not closed");
  if (candidates.empty()) return fail(font_line, "no glyph of a code 32..127 in <font>");
  double scale = ScaleOf(face, candidates);
  GlyphSet made;
  for (const Candidate& candidate : candidates) {
    Glyph glyph;
    glyph.code = candidate.code;
    std::string reason;
    if (!ToGrid(candidate.advance, scale, glyph.right)) {
      return fail(candidate.line, candidate.label + ": horiz-adv-x " + Number(candidate.advance) +
                                      " scaled by " + Number(scale) + " lies outside -128..127");
    }
    if (!RecordsOf(candidate.path, scale, glyph.records, reason)) {
      return fail(candidate.line, candidate.label + ": " + reason);
    }
    // In grid units only: a left width means nothing at another scale.
    if (candidate.has_left && scale == 1) {
      glyph.left = candidate.left;
      glyph.right += candidate.left;
      bool fits = glyph.right >= -128 && glyph.right <= 127;
      for (SymbolRecord& record : glyph.records) {
        int x = record.x + candidate.left;
        fits = fits && x >= -128 && x <= 127;
        record.x = static_cast<int8_t>(fits ? x : 0);
      }
      if (!fits) {
        return fail(candidate.line, candidate.label + ": moved by its " + kLeftAttribute +
                                        " it lies outside -128..127");
      }
    }
    made.push_back(std::move(glyph));
  }
  std::sort(made.begin(), made.end(),
            [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
  glyphs = std::move(made);
  return 1;
}

int WriteSvgFont(const GlyphSet& glyphs, const std::string& font_name, std::string& text,
                 std::string& error) {
  text.clear();
  error.clear();
  std::vector<uint32_t> name_codes;
  if (!DecodeUtf8(font_name, name_codes)) {
    error = "font name \"" + font_name + "\" is not UTF-8";
    return 0;
  }
  for (uint32_t code : name_codes) {
    if (!IsXmlChar(code)) {
      error = "font name has the control character U+" + Hex(code, 4);
      return 0;
    }
  }
  int previous = -1;
  int low = 0;
  int default_advance = -1;
  int widest = 0;
  for (const Glyph& glyph : glyphs) {
    std::string label = "glyph " + CodeLabel(glyph.code);
    if (glyph.code < kFirstSymbol || glyph.code > kLastSymbol) {
      error = label + ": codes are 32..127";
      return 0;
    }
    if (glyph.code <= previous) {
      error = label + ": codes must ascend, each once";
      return 0;
    }
    if (glyph.right < glyph.left) {
      error = label + ": right width below the left one";
      return 0;
    }
    if (glyph.records.size() > static_cast<size_t>(kMaxRecords)) {
      error = label + ": more than 127 records";
      return 0;
    }
    for (const SymbolRecord& record : glyph.records) {
      if (record.op != OP_MOVE && record.op != OP_DRAW) {
        error = label + ": a record of op-code " + std::to_string(record.op);
        return 0;
      }
      low = std::min(low, static_cast<int>(record.y));
    }
    previous = glyph.code;
    if (glyph.code == ' ') default_advance = glyph.right - glyph.left;
    widest = std::max(widest, glyph.right - glyph.left);
  }
  // Characters the font lacks take the space's advance, or without a space
  // the widest one.
  if (default_advance < 0) default_advance = widest;
  const std::string advance = std::to_string(default_advance);
  const std::string family = Escaped(font_name);
  text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:glymorph=\"";
  text += kOwnNamespace;
  text += "\" version=\"1.1\"><defs>\n";
  text += "<font id=\"" + IdOf(font_name) + "\" horiz-adv-x=\"" + advance + "\">\n";
  // Grid units: units-per-em, ascent and cap-height all 21 tell the reader
  // the scale is 1 (see ScaleOf); descent is the set's lowest point.
  text += "<font-face font-family=\"" + family +
          "\" units-per-em=\"21\" ascent=\"21\" cap-height=\"21\" descent=\"" +
          std::to_string(low) + "\"/>\n";
  text += "<missing-glyph horiz-adv-x=\"" + advance + "\"/>\n";
  for (const Glyph& glyph : glyphs) {
    std::string character(1, static_cast<char>(glyph.code));
    bool plain = (glyph.code >= 'a' && glyph.code <= 'z') ||
                 (glyph.code >= 'A' && glyph.code <= 'Z') || IsDigit(static_cast<char>(glyph.code));
    // uniXXXX for the others: glyph names are listed comma-separated in
    // kerning pairs, so "," or " " could not be one.
    std::string glyph_name = plain ? character : "uni" + Hex(glyph.code, 4);
    text += "<glyph unicode=\"" + Escaped(character) + "\" glyph-name=\"" + Escaped(glyph_name) +
            "\" horiz-adv-x=\"" + std::to_string(glyph.right - glyph.left) + "\"";
    if (glyph.left != 0)
      text += std::string(" ") + kLeftAttribute + "=\"" + std::to_string(glyph.left) + "\"";
    if (!glyph.records.empty()) {
      std::string d;
      // A first record that draws starts its line at the symbol's origin.
      if (glyph.records[0].op == OP_DRAW) d = "M" + std::to_string(-glyph.left) + " 0";
      for (const SymbolRecord& record : glyph.records) {
        if (!d.empty()) d += ' ';
        d += record.op == OP_MOVE ? 'M' : 'L';
        d += std::to_string(record.x - glyph.left) + " " + std::to_string(record.y);
      }
      text += " d=\"" + d + "\"";
    }
    text += "/>\n";
  }
  text += "</font></defs></svg>\n";
  return 1;
}
