// SPDX-License-Identifier: GPL-3.0-or-later
// The hall's transport through libcurl: http and https only, https checked against the
// system's certificates, no redirect followed, bounded in time and in the answer's size.
#include <curl/curl.h>

#include <memory>

#include "host/hall_client/hall_transport.h"
#include "host/machine/messages.h"

namespace host {
namespace {

// A hall replays the recording before it answers: some seconds on a busy one.
constexpr long connectSeconds = 10;
constexpr long wholeRequestSeconds = 60;

// What one transfer has gathered so far: receive fills it during curl_easy_perform, and post reads
// it afterwards.
struct Received {
  std::string body;
  bool tooLarge = false;
};

// libcurl may hand over the body in many pieces, so the limit is checked against the running total
// before each is added. A body of exactly hallReplyLimit bytes still passes.
size_t receive(char* data, size_t size, size_t count, void* to) {
  auto& received = *static_cast<Received*>(to);
  const size_t n = size * count;
  if (received.body.size() + n > hallReplyLimit) {
    received.tooLarge = true;
    return 0;  // ends the transfer
  }
  received.body.append(data, n);
  return n;
}

// A result other than 0 makes libcurl abort the transfer, so setting the stop flag ends a send
// already under way.
int progress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

class CurlTransport : public HallTransport {
 public:
  HallReply post(const std::string& address, const std::string& body,
                 const std::atomic<bool>& stop) override {
    HallReply reply;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
      reply.fault = tr("the network library could not start");
      return reply;
    }
    curl_slist* lines = nullptr;
    // "Expect:" without a value takes out the header libcurl may add to larger posts, which would
    // hold the body back until the server agrees to it.
    for (const char* line :
         {"Content-Type: text/plain; charset=utf-8", "Accept: application/json", "Expect:"}) {
      // A failed append returns null and leaves the list as it was, so the old head is kept and
      // still freed.
      if (curl_slist* more = curl_slist_append(lines, line)) lines = more;
    }
    const std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(lines, curl_slist_free_all);
    Received received;
    char error[CURL_ERROR_SIZE] = "";
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, address.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, as the send runs on a thread of the
    // courier's.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, connectSeconds);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, wholeRequestSeconds);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so the body must outlive the transfer. Its size is given
    // apart, so a zero byte does not cut it short.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_USERAGENT, "caza");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &received);
    // Without this libcurl never calls progress, and a stop would go unnoticed.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stop));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    const CURLcode done = curl_easy_perform(h);
    // Looked at first: receive's early end also makes curl_easy_perform fail, with a vaguer
    // reason.
    if (received.tooLarge) {
      reply.fault = tr("the hall's answer is larger than any hall's");
    } else if (done != CURLE_OK) {
      reply.fault = *error ? error : curl_easy_strerror(done);
    } else {
      // An HTTP error such as 422 arrives here too, with its body, for hallOutcome to judge.
      long status = 0;
      curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
      reply.status = static_cast<int>(status);
      reply.body = std::move(received.body);
    }
    return reply;
  }
};

}  // namespace

std::unique_ptr<HallTransport> makeHallTransport() {
  // Once for the program, before any thread sends.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!ready) return nullptr;
  return std::make_unique<CurlTransport>();
}

}  // namespace host
