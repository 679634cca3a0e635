/*
 * Gives the game POSIX file access that tolerates DOS-style names. resolvePath turns '\\' into '/'
 * and fixes the case of each path component that does not exist as written; readFile,
 * listDirectory and writeFileAtomic all go through that resolution. readFile loads a whole file
 * under a size cap. writeFileAtomic writes a temporary file beside the target, syncs it and
 * renames it over the target. The shared FileFaults counter is consumed by the next
 * writeFileAtomic call, which turns into a failure.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

// A function-local static, so tests and writeFileAtomic share the same counter.
FileFaults& fileFaults() {
  static FileFaults faults;
  return faults;
}

namespace {

bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// Finds name in dir ignoring case; empty when there is none.
std::string findInsensitive(const std::string& dir, const std::string& name) {
  // An empty dir stands for the current directory, which is what resolvePath passes for the first
  // component of a relative path.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    // When several entries differ only in case, the first one readdir reports wins.
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::optional<std::string> resolvePath(const std::string& input) {
  std::string path = input;
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty()) return std::nullopt;
  // A path that exists as written comes back unchanged apart from its separators.
  if (exists(path)) return path;
  // Walk the components, fixing the case of each that does not exist as written.
  std::string out;
  size_t pos = 0;
  if (path[0] == '/') {
    out = "/";
    pos = 1;
  }
  // Example: with only DATA/MAIN.DAT on disk, "data/main.dat" resolves "data" to "DATA/" and then
  // "main.dat" to "MAIN.DAT". The <= lets the last component run, and empty components from "//"
  // or a trailing slash are skipped.
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    std::string comp = path.substr(pos, slash - pos);
    pos = slash + 1;
    if (comp.empty()) continue;
    std::string candidate = out + comp;
    if (!exists(candidate)) {
      std::string real = findInsensitive(out, comp);
      if (real.empty()) return std::nullopt;
      candidate = out + real;
    }
    out = candidate;
    if (slash < path.size()) out += '/';
  }
  return out;
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path, size_t maxBytes) {
  auto real = resolvePath(path);
  if (!real) return std::nullopt;
  FILE* f = std::fopen(real->c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  size_t n;
  bool ok = true;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // The check runs before appending, so a file of exactly maxBytes is accepted and one byte more
    // is refused.
    if (bytes.size() + n > maxBytes) {
      ok = false;
      break;
    }
    bytes.insert(bytes.end(), buf, buf + n);
  }
  // A read error gives nullopt even when some bytes were read.
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  if (!ok) return std::nullopt;
  return bytes;
}

bool writeFileAtomic(const std::string& input, const std::vector<uint8_t>& bytes) {
  std::string path = input;
  for (char& c : path)
    if (c == '\\') c = '/';
  // Write over the file that exists in another case rather than beside it.
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // When the directory does not resolve, dir and name are used as written.
  if (auto realDir = resolvePath(dir.empty() ? "." : dir)) {
    // A bare name keeps dir empty, so the target stays a relative name.
    if (!dir.empty()) dir = *realDir + (realDir->back() == '/' ? "" : "/");
    if (!exists(dir + name)) {
      std::string real = findInsensitive(dir.empty() ? "." : dir, name);
      if (!real.empty()) name = real;
    }
  }
  const std::string target = dir + name;
  const std::string temp = target + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  size_t limit = bytes.size();
  bool injected = false;
  if (fileFaults().failWriteAfterBytes >= 0) {
    limit = std::min(limit, size_t(fileFaults().failWriteAfterBytes));
    injected = true;
    // The fault fires once: resetting it to -1 lets the following writes succeed.
    fileFaults().failWriteAfterBytes = -1;
  }
  size_t done = 0;
  bool ok = true;
  // write may take fewer bytes than asked, so the loop continues from done until limit is reached.
  while (done < limit) {
    ssize_t w = ::write(fd, bytes.data() + done, limit - done);
    if (w <= 0) {
      ok = false;
      break;
    }
    done += size_t(w);
  }
  if (injected) ok = false;
  // The data is synced before the rename, so the new name never points at unwritten bytes.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    // An injected failure stands for a crash mid-write: the partial temporary file
    // may stay behind, but the real file is never touched.
    if (!injected) ::unlink(temp.c_str());
    return false;
  }
  // rename replaces the target in one step; on failure the temporary file is removed and the old
  // file stays.
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::vector<DirEntry> listDirectory(const std::string& dirPath) {
  std::vector<DirEntry> out;
  auto real = resolvePath(dirPath);
  if (!real) return out;
  DIR* d = ::opendir(real->c_str());
  if (!d) return out;
  std::string base = *real;
  // base ends in '/' so that each name can be appended for stat.
  if (base.back() != '/') base += '/';
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // stat follows symbolic links, so a link to a directory counts as a directory, and an entry
    // that stat cannot read counts as a file.
    bool isDir = ::stat((base + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    out.push_back({name, isDir});
  }
  ::closedir(d);
  return out;
}

}  // namespace platform
