// check_layers SOURCE_DIR: fails when a file includes a header of a layer it
// may not use, or when program code includes the host's file API.
//
// The allowed uses are the folder table of SOURCE_DIR/README.md, the one
// place they are written down: each row names a folder (`pc/`) and, in its
// last column, the folders it may use, each in backquotes; "every folder"
// lifts the rule, a dash allows nothing. A file belongs to the row of the
// folder it is in. Every include names its folder ("pc/host.h"), so an
// include's layer is found the same way.
//
// Only the machine (pc/) and the presenters (frontend/) talk to the host's
// file system; the program's layers go through the machine's DOS services,
// so they may not include the POSIX headers of the file API.
//
// Exit code 0 when every include is allowed, 1 when some are not (each
// printed as FILE:LINE: ...), 2 when the table cannot be read.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
  std::string name;  // "pc"
  bool unrestricted = false;
  std::set<std::string> may_use;
};

const char* const kHostFileHeaders[] = {
    "unistd.h",   "fcntl.h",    "dirent.h",      "sys/stat.h", "sys/types.h",
    "sys/file.h", "sys/mman.h", "sys/statvfs.h", "glob.h",     "ftw.h",
};
// The layers that may talk to the host themselves.
const char* const kHostLayers[] = {"pc", "frontend"};

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  size_t pos = line.find('|');
  while (pos != std::string::npos) {
    size_t next = line.find('|', pos + 1);
    if (next == std::string::npos) break;
    cells.push_back(Trim(line.substr(pos + 1, next - pos - 1)));
    pos = next;
  }
  return cells;
}

// The backquoted names of a cell, without a final "/".
std::vector<std::string> QuotedNames(const std::string& cell) {
  std::vector<std::string> names;
  size_t pos = 0;
  while ((pos = cell.find('`', pos)) != std::string::npos) {
    size_t end = cell.find('`', pos + 1);
    if (end == std::string::npos) break;
    std::string name = cell.substr(pos + 1, end - pos - 1);
    while (!name.empty() && name.back() == '/') name.pop_back();
    if (!name.empty()) names.push_back(name);
    pos = end + 1;
  }
  return names;
}

// The folder table: the first table whose header's first cell is "folder"
// and whose last is "may use".
int ReadTable(const fs::path& readme, std::map<std::string, Layer>& layers) {
  std::ifstream in(readme);
  if (!in) {
    std::fprintf(stderr, "check_layers: cannot read %s\n", readme.c_str());
    return 0;
  }
  bool in_table = false;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells = Cells(line);
    if (!in_table) {
      in_table = cells.size() >= 2 && cells.front() == "folder" && cells.back() == "may use";
      continue;
    }
    if (cells.empty()) break;
    if (cells.front().find_first_not_of("-: ") == std::string::npos) continue;  // |---|---|
    std::vector<std::string> names = QuotedNames(cells.front());
    if (names.size() != 1) {
      std::fprintf(stderr, "check_layers: %s: a row without one folder: %s\n", readme.c_str(),
                   line.c_str());
      return 0;
    }
    if (names[0].find('/') != std::string::npos) {
      std::fprintf(stderr, "check_layers: %s: a row names a folder of the top, not %s\n",
                   readme.c_str(), names[0].c_str());
      return 0;
    }
    Layer layer;
    layer.name = names[0];
    layer.unrestricted = cells.back().find("every folder") != std::string::npos;
    for (const std::string& used : QuotedNames(cells.back())) layer.may_use.insert(used);
    layers[layer.name] = layer;
  }
  if (layers.empty()) {
    std::fprintf(stderr, "check_layers: %s has no folder table with a \"may use\" column\n",
                 readme.c_str());
    return 0;
  }
  for (const auto& [name, layer] : layers) {
    for (const std::string& used : layer.may_use) {
      if (!layers.count(used)) {
        std::fprintf(stderr, "check_layers: %s: %s may use `%s`, which has no row\n",
                     readme.c_str(), name.c_str(), used.c_str());
        return 0;
      }
    }
  }
  return 1;
}

// The row a path (relative to the source folder) belongs to: the folder it
// begins with; "" for none.
std::string LayerOf(const std::string& path, const std::map<std::string, Layer>& layers) {
  size_t slash = path.find('/');
  if (slash == std::string::npos) return "";
  std::string folder = path.substr(0, slash);
  return layers.count(folder) ? folder : "";
}

bool IsSource(const fs::path& path) {
  std::string ext = path.extension().string();
  return ext == ".cpp" || ext == ".h" || ext == ".inc";
}

bool IsHostLayer(const std::string& layer) {
  return std::find(std::begin(kHostLayers), std::end(kHostLayers), layer) != std::end(kHostLayers);
}

bool IsHostFileHeader(const std::string& header) {
  for (const char* name : kHostFileHeaders) {
    if (header == name) return true;
  }
  return false;
}

// The header named by an #include line and whether it is a system header;
// false when the line is no include.
bool IncludeOf(const std::string& line, std::string& header, bool& system) {
  std::string text = Trim(line);
  if (text.empty() || text[0] != '#') return false;
  text = Trim(text.substr(1));
  if (text.compare(0, 7, "include") != 0) return false;
  text = Trim(text.substr(7));
  if (text.empty() || (text[0] != '"' && text[0] != '<')) return false;
  char close = text[0] == '"' ? '"' : '>';
  size_t end = text.find(close, 1);
  if (end == std::string::npos) return false;
  header = text.substr(1, end - 1);
  system = close == '>';
  return true;
}

std::string Allowed(const Layer& layer) {
  if (layer.may_use.empty()) return "nothing else";
  std::string text;
  for (const std::string& used : layer.may_use) text += (text.empty() ? "" : ", ") + used;
  return text;
}

int CheckFile(const fs::path& root, const fs::path& file, const Layer& layer,
              const std::map<std::string, Layer>& layers) {
  std::string relative = fs::relative(file, root).generic_string();
  std::ifstream in(file);
  int faults = 0;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::string header;
    bool system = false;
    if (!IncludeOf(line, header, system)) continue;
    if (system) {
      if (!IsHostLayer(layer.name) && IsHostFileHeader(header)) {
        std::printf("%s:%d: includes <%s>: the file system is reached through pc/dos.h\n",
                    relative.c_str(), number, header.c_str());
        ++faults;
      }
      continue;
    }
    std::string used = LayerOf(header, layers);
    if (used == layer.name) continue;
    if (used.empty()) {
      std::printf("%s:%d: includes \"%s\", which names no folder of the table\n", relative.c_str(),
                  number, header.c_str());
      ++faults;
    } else if (!layer.may_use.count(used)) {
      std::printf("%s:%d: includes \"%s\": %s may not use %s (it may use %s)\n", relative.c_str(),
                  number, header.c_str(), layer.name.c_str(), used.c_str(), Allowed(layer).c_str());
      ++faults;
    }
  }
  return faults;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: check_layers SOURCE_DIR\n");
    return 2;
  }
  fs::path root = argv[1];
  std::map<std::string, Layer> layers;
  if (!ReadTable(root / "README.md", layers)) return 2;
  std::vector<fs::path> files;
  for (const auto& [name, layer] : layers) {
    if (layer.unrestricted) continue;
    fs::path folder = root / name;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  int faults = 0;
  for (const fs::path& file : files) {
    std::string layer = LayerOf(fs::relative(file, root).generic_string(), layers);
    faults += CheckFile(root, file, layers.at(layer), layers);
  }
  if (faults > 0) {
    std::printf("%d include%s against the folder table of README.md\n", faults,
                faults == 1 ? "" : "s");
    return 1;
  }
  return 0;
}
