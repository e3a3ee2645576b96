/*
 * Runs a request through the browser's fetch and hands the answer to a caller that polls. Send
 * starts it and keeps its table id in id_; the promise callbacks fill the entry and set done last;
 * Poll then copies error and body out, judges the status and drops the entry. Ids start at 1, so 0
 * can mean idle.
 */
#include "FetchRequester.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace brinewick::web {
namespace {

// The requests live in a table of the page's, by id, until the game takes their answer.
EM_JS(int, JsFetchStart, (const char* url, const char* type, const char* body, int timeoutMs, int maxBytes), {
  const table = Module.brinewickFetches || (Module.brinewickFetches = { next: 1, open: {} });
  const id = table.next++;
  const entry = table.open[id] = { done: false, status: 0, body: "", error: "", abort: new AbortController() };
  const init = { signal: entry.abort.signal, cache: "no-store", credentials: "same-origin" };
  const contentType = UTF8ToString(type);
  if (contentType) {
    // A content type makes the request a POST; with an empty one it stays a GET and the body is
    // not sent.
    init.method = "POST";
    init.headers = { "Content-Type": contentType };
    init.body = UTF8ToString(body);
  }
  let timedOut = false;
  const timer = setTimeout(() => { timedOut = true; entry.abort.abort(); }, timeoutMs);
  fetch(UTF8ToString(url), init)
    .then((reply) => reply.text().then((text) => {
      entry.status = reply.status;
      if (lengthBytesUTF8(text) > maxBytes) entry.error = "reply larger than " + maxBytes + " bytes";
      else entry.body = text;
    }))
    .catch((err) => { entry.error = timedOut ? "no answer within " + timeoutMs + " ms" : String(err); })
    .finally(() => { clearTimeout(timer); entry.done = true; });
  return id;
});

// -1 while it runs, else the HTTP status (0: no reply).
EM_JS(int, JsFetchStatus, (int id), {
  const entry = Module.brinewickFetches.open[id];
  return !entry ? 0 : entry.done ? entry.status : -1;
});

EM_JS(char*, JsFetchText, (int id, int error), {
  const entry = Module.brinewickFetches.open[id];
  return allocateUTF8(entry ? (error ? entry.error : entry.body) : "request lost");
});

// Aborts a request still running. Its callbacks hold the entry itself, so they can still write to
// it once the table has let go of it.
EM_JS(void, JsFetchDrop, (int id), {
  const table = Module.brinewickFetches;
  const entry = table && table.open[id];
  if (!entry) return;
  if (!entry.done) entry.abort.abort();
  delete table.open[id];
});

std::string Taken(char* raw) {
  std::string text = raw ? raw : "";
  std::free(raw);
  return text;
}

}  // namespace

void FetchRequester::Send(const svc::FetchRequest& request) {
  Cancel();
  // Clamped to 2^30 so that the size_t fits the int parameter.
  const int maxBytes = int(std::min<size_t>(request.maxBodyBytes, 1u << 30));
  id_ = JsFetchStart(request.url.c_str(), request.contentType.c_str(), request.postBody.c_str(),
                     int(std::max(1L, request.timeoutMs)), maxBytes);
}

// Empty while idle or still running; an answer comes out once. A 404 keeps its body but gets the
// error "HTTP status 404"; a 200 over the size limit keeps its own error and has an empty body.
std::optional<svc::FetchResult> FetchRequester::Poll() {
  if (id_ == 0) return std::nullopt;
  const int status = JsFetchStatus(id_);
  if (status < 0) return std::nullopt;
  svc::FetchResult result;
  result.status = status;
  result.error = Taken(JsFetchText(id_, 1));
  result.body = Taken(JsFetchText(id_, 0));
  if (result.error.empty() && status == 0) result.error = "no reply";
  if (result.error.empty() && (status < 200 || status > 299)) result.error = "HTTP status " + std::to_string(status);
  result.ok = result.error.empty();
  Cancel();
  return result;
}

void FetchRequester::Cancel() {
  if (id_ != 0) JsFetchDrop(id_);
  id_ = 0;
}

}  // namespace brinewick::web
