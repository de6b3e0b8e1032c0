// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/submission.h"

#include <chrono>
#include <exception>
#include <future>
#include <iostream>
#include <memory>

#include "hall/entry_json.h"
#include "hall/sha256.h"

namespace hall {
namespace {

Answer entriesAnswer(int status, const std::vector<StoredEntry>& entries) {
  return Answer{status, "application/json", jsonText(entriesJson(entries))};
}

}  // namespace

Answer lineAnswer(int status, const std::string& line) {
  return Answer{status, "text/plain; charset=utf-8", line + "\n"};
}

Answer storeUnavailableAnswer() {
  return lineAnswer(503, "the store is unavailable: try again later");
}

Answer SubmissionDesk::submit(const std::string& recording, const std::string& address,
                              int64_t now) {
  if (!rateLimit.allow(address)) {
    metrics.refused(Refusal::TooMany);
    return lineAnswer(429, "too many submissions: try again later");
  }
  const std::string sha256 = sha256Hex(recording);
  try {
    // Sending the same recording again is safe: it gets the answer it got, unreplayed.
    if (auto before = store.entriesOf(sha256)) return entriesAnswer(200, *before);
    auto job = std::make_shared<std::packaged_task<Verdict()>>([&recording, this] {
      const auto start = std::chrono::steady_clock::now();
      Verdict verdict = judgeRecording(recording, dataDirectory, limits);
      metrics.replayed(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      return verdict;
    });
    std::future<Verdict> judged = job->get_future();
    if (!pool.submit([job] { (*job)(); })) {
      metrics.refused(Refusal::Busy);
      return lineAnswer(503, "every replay worker is busy: try again later");
    }
    const Verdict verdict = judged.get();
    if (verdict.refusal) {
      metrics.refused(Refusal::DoesNotReplay);
      return lineAnswer(422, *verdict.refusal);
    }
    const Taken taken = store.take(sha256, recording, verdict.entries, now);
    if (taken.isNew) metrics.entriesTaken(taken.entries.size());
    return entriesAnswer(taken.isNew ? 201 : 200, taken.entries);
  } catch (const StoreUnavailable& e) {
    // What failed is for the operator; the client learns only that it may try again.
    std::cerr << "caza-hall: " << e.what() << "\n";
    metrics.refused(Refusal::StoreUnavailable);
    return storeUnavailableAnswer();
  } catch (const std::exception& e) {
    std::cerr << "caza-hall: " << e.what() << "\n";
    metrics.refused(Refusal::Failed);
    return lineAnswer(500, "the hall failed to judge the recording");
  }
}

}  // namespace hall
