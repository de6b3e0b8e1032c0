// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/site_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>

namespace hall {
namespace {

// The types of what the site holds; anything else is sent as bytes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> types{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".png", "image/png"},
    {".webmanifest", "application/manifest+json"},
    {".json", "application/json"},
    {".svg", "image/svg+xml"},
}};

// The encodings of the copies, best first.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> encodings{{
    {"br", ".br"},
    {"gzip", ".gz"},
}};

// The longest path asked for: no file of the site has one near it.
constexpr size_t longestPath = 1024;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Whether Accept-Encoding names `encoding` with a weight above 0 ("br;q=0" refuses br).
bool accepts(std::string_view acceptEncoding, std::string_view encoding) {
  // Each pass takes the item before the next comma; the last item has none, and taking it empties
  // the text and ends the loop.
  while (!acceptEncoding.empty()) {
    const size_t comma = acceptEncoding.find(',');
    std::string_view item = acceptEncoding.substr(0, comma);
    acceptEncoding.remove_prefix(comma == std::string_view::npos ? acceptEncoding.size()
                                                                 : comma + 1);
    const size_t semicolon = item.find(';');
    const std::string_view name = trimmed(item.substr(0, semicolon));
    const std::string_view weight =
        semicolon == std::string_view::npos ? "" : trimmed(item.substr(semicolon + 1));
    // "q=0" and "q=0.000" leave nothing but dots and zeros after the third character and refuse;
    // "q=0.5" leaves a 5 and accepts. The starts_with test comes first because substr(3) would
    // throw on a shorter weight.
    const bool refused = weight.starts_with("q=0") &&
                         weight.substr(3).find_first_not_of(".0") == std::string_view::npos;
    if (name == encoding && !refused) return true;
  }
  return false;
}

// The real path of `file` (every link followed), empty where there is none.
std::filesystem::path realPath(const std::filesystem::path& file) {
  // Given a null buffer, realpath allocates the result with malloc, so it is released with free.
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(file.c_str(), nullptr),
                                                         &std::free);
  return real ? std::filesystem::path(real.get()) : std::filesystem::path();
}

// A regular file's time of last writing; nullopt for anything else.
std::optional<int64_t> regularFileTime(const std::filesystem::path& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // Seconds and nanoseconds are joined in one number, so that two files written within the same
  // second still compare in order.
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One part of a path, decoded; nullopt where a % is not followed by two hex digits.
std::optional<std::string> decodedPart(std::string_view part) {
  std::string decoded;
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] != '%') {
      decoded += part[i];
      continue;
    }
    // Both digits must lie within the part: "%41" gives 4 * 16 + 1 = 65, the letter A, while "%4"
    // at the end gives -1 and is refused.
    const int high = i + 2 < part.size() ? hexDigit(part[i + 1]) : -1;
    const int low = i + 2 < part.size() ? hexDigit(part[i + 2]) : -1;
    if (high < 0 || low < 0) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    // Steps over the two digits, so decoding happens once: "%2541" becomes "%41", not "A".
    i += 2;
  }
  return decoded;
}

}  // namespace

// The path is split at its slashes before each part is decoded, so an encoded slash shows up
// inside a part: "/a%2Fb" is refused, and so is "/%2e%2e/a", whose first part decodes to "..". An
// empty part is accepted.
bool wellFormedSitePath(std::string_view target) {
  const std::string_view path = target.substr(0, target.find_first_of("?#"));
  if (!path.starts_with('/') || path.size() > longestPath) return false;
  std::string_view rest = path.substr(1);
  while (true) {
    const size_t slash = rest.find('/');
    const auto part = decodedPart(rest.substr(0, slash));
    // The length 3 is given so that the NUL belongs to the set; without it the literal would end
    // there.
    if (!part || *part == "." || *part == ".." ||
        part->find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
      return false;
    if (slash == std::string_view::npos) return true;
    rest.remove_prefix(slash + 1);
  }
}

std::optional<std::string> readSiteFile(const SiteFile& file) {
  // O_NONBLOCK keeps the open from waiting on a named pipe, which the type check then turns away.
  // O_NOFOLLOW fails if the last name is a link; find() returns paths with their links already
  // resolved.
  const int fd = open(file.file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> bytes;
  // The open descriptor is examined, not the path, so the file checked is the very one read even
  // if the name is replaced meanwhile.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.emplace();
    // The size only reserves room; the loop reads until nothing more comes, so a file that has
    // grown since is not cut at its old size.
    bytes->reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
      bytes->append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

// The root is kept as a real path because find() compares real paths against it.
SiteFolder::SiteFolder(const std::filesystem::path& folder) : root_(realPath(folder)) {
  if (root_.empty() || !std::filesystem::is_directory(root_))
    throw std::runtime_error("--site " + folder.string() + ": no such folder");
}

// Takes a path already decoded, since nothing here decodes a %. It builds the file name part by
// part under the root, picks an encoded copy if one is fit to send, and only then resolves links
// and checks that the result is a regular file inside the root.
std::optional<SiteFile> SiteFolder::find(std::string_view path,
                                         std::string_view acceptEncoding) const {
  if (path.size() > longestPath) return std::nullopt;
  // Each part a name: none "." or "..", none with a backslash or a NUL.
  std::filesystem::path file = root_;
  std::string_view rest = path;
  std::string last;
  while (true) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part == "." || part == ".." ||
        part.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
      return std::nullopt;
    last = std::string(part);
    if (slash == std::string_view::npos) break;
    // Empty parts are passed over: "/a//b" names the same file as "a/b".
    if (!part.empty()) file /= part;
    rest.remove_prefix(slash + 1);
  }
  // A path that is empty or ends in a slash asks for the folder's page: "docs/" gives
  // docs/index.html.
  file /= last.empty() ? "index.html" : last;

  const std::string name = file.filename().string();
  SiteFile found{{}, "application/octet-stream", ""};
  // The type comes from the name asked for, before a copy is chosen, so app.js sent from app.js.br
  // is still JavaScript.
  for (const auto& [extension, type] : types) {
    if (name.ends_with(extension)) found.type = type;
  }
  // A copy older than its file is stale: the file itself is sent.
  const auto original = regularFileTime(file);
  std::filesystem::path chosen = file;
  for (const auto& [encoding, suffix] : encodings) {
    if (!accepts(acceptEncoding, encoding)) continue;
    std::filesystem::path copy = file;
    copy += suffix;
    const auto copyTime = regularFileTime(copy);
    // Equal times count as fresh. The encodings are tried in the table's order, so br wins over
    // gzip when both are accepted and fresh, whatever order the client listed them in.
    if (copyTime && original && *copyTime >= *original) {
      chosen = copy;
      found.encoding = encoding;
      break;
    }
  }
  const std::filesystem::path real = realPath(chosen);
  // The closing slash keeps out neighbours that share the beginning of the name: with the root
  // /srv/site, /srv/site-old/a does not match. As links are resolved by now, one that leads out of
  // the root is refused too.
  const std::string inside = root_.string() + "/";
  if (real.empty() || !real.string().starts_with(inside) || !regularFileTime(real))
    return std::nullopt;
  found.file = real;
  return found;
}

}  // namespace hall
