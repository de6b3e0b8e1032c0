// SPDX-License-Identifier: GPL-3.0-or-later
// The built page's files (build/web/site) as the hall serves them: a path asked for leads
// to a regular file inside the site's folder or to nothing, whatever links or ".." it
// holds; a precompressed copy beside a file (FILE.br, FILE.gz) is chosen where the request
// accepts its encoding.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hall {

struct SiteFile {
  std::filesystem::path file;  // its real path, inside the site
  std::string type;            // its Content-Type
  std::string encoding;        // "br", "gzip", or empty for the file itself
};

// Whether a request's target (as sent, before decoding) asks for a path a browser asks for a
// file with: from a "/", at most 1024 bytes, each % followed by two hex digits, and no part
// that decodes to ".", ".." or to anything holding a slash, a backslash or a NUL.
bool wellFormedSitePath(std::string_view target);

// The bytes of a file found, opened without waiting (a file swapped for a pipe meanwhile is
// refused, not waited on); nullopt where it is no longer a regular file.
std::optional<std::string> readSiteFile(const SiteFile& file);

class SiteFolder {
 public:
  // Throws std::runtime_error where `folder` is no folder.
  explicit SiteFolder(const std::filesystem::path& folder);

  // The file for `path` (decoded, from its first "/", "" or ending in "/" for the folder's
  // index.html) as a request accepting `acceptEncoding` gets it; nullopt where there is no
  // such file inside the site.
  std::optional<SiteFile> find(std::string_view path, std::string_view acceptEncoding) const;

 private:
  std::filesystem::path root_;  // the folder's real path
};

}  // namespace hall
