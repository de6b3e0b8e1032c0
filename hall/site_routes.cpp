// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/site_routes.h"

#include <httplib.h>

#include <algorithm>
#include <memory>

namespace hall {

void routeSite(httplib::Server& server, const SiteFolder& site, const std::string& prefix) {
  const auto serve = [&site, prefix](const httplib::Request& req, httplib::Response& res) {
    if (!wellFormedSitePath(req.target)) {
      res.status = 400;
      res.set_content("no such path\n", "text/plain; charset=utf-8");
      return;
    }
    const auto found = site.find(std::string_view(req.path).substr(prefix.size()),
                                 req.get_header_value("Accept-Encoding"));
    const auto bytes = found ? readSiteFile(*found) : std::nullopt;
    res.set_header("Vary", "Accept-Encoding");
    if (!bytes) {
      res.status = 404;
      res.set_content("no such page\n", "text/plain; charset=utf-8");
      return;
    }
    if (!found->encoding.empty()) res.set_header("Content-Encoding", found->encoding);
    // Given by a provider, the bytes go as they are: the library compresses a body it is
    // given whole, which would compress a copy compressed already.
    auto body = std::make_shared<std::string>(std::move(*bytes));
    res.set_content_provider(body->size(), found->type.c_str(),
                             [body](size_t offset, size_t length, httplib::DataSink& sink) {
                               return sink.write(body->data() + offset,
                                                 std::min(length, body->size() - offset));
                             });
  };
  // The path is a pattern: the prefix is the hall's own, with no character a pattern reads.
  server.Get(prefix + ".*", serve);
  if (prefix.size() > 1) {
    server.Get(
        prefix.substr(0, prefix.size() - 1),
        [prefix](const httplib::Request&, httplib::Response& res) { res.set_redirect(prefix); });
  }
}

}  // namespace hall
